/*
 * Checks the installed help: HelpPage gives index.html for topic 0 and its own numbered page for
 * topic 1090. Every href in every page of that folder is then followed to a file that must open.
 * When a link names an anchor, the target must hold an element with that id.
 */
#include "gui/help.h"
#include "mainwindowfixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace tavrin;
using namespace tavrin::test;

// The installed pages answer the menu's contents and the finder's topic, and every link of every
// page leads to a page that is there, to an anchor it holds.
TEST(HelpPages, TheContentsAndTheFinderTopicAreInstalledAndNoLinkIsBroken)
{
    // Starts the shared offscreen application before any page is looked up.
    Application();
    const QString contents = HelpPage(0);
    ASSERT_TRUE(contents.endsWith(QLatin1String("/index.html"))) << contents.toStdString();
    EXPECT_TRUE(HelpPage(1090).endsWith(QLatin1String("/1090.html")));

    const QDir folder = QFileInfo(contents).dir();
    // Capture 1 is the file part, which stops at a quote, # or colon, so links with a scheme never
    // match. Capture 3 is the anchor. For href="a.html#b" the captures are a.html and b; for
    // href="#b" capture 1 is empty.
    const QRegularExpression link(QStringLiteral("href=\"([^\"#:]*)(#([^\"]*))?\""));
    const QStringList pages = folder.entryList({QStringLiteral("*.html")});
    EXPECT_GE(pages.size(), 7);
    for (const QString &page : pages) {
        QFile file(folder.filePath(page));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(file.readAll());
        EXPECT_TRUE(text.contains(QLatin1String("<title>"))) << page.toStdString();
        for (auto match = link.globalMatch(text); match.hasNext();) {
            const QRegularExpressionMatch found = match.next();
            // An empty file part is an anchor in the same page, so the page itself is opened and
            // searched.
            const QString target = found.captured(1).isEmpty() ? page : found.captured(1);
            QFile linked(folder.filePath(target));
            ASSERT_TRUE(linked.open(QIODevice::ReadOnly)) << page.toStdString() << " -> " << target.toStdString();
            if (!found.captured(3).isEmpty()) {
                EXPECT_TRUE(QString::fromUtf8(linked.readAll()).contains(QStringLiteral("id=\"%1\"").arg(found.captured(3))))
                    << page.toStdString() << " -> " << found.captured(0).toStdString();
            }
        }
    }
}
