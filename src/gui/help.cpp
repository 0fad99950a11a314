/*
 * Finds help pages under the installation's help folder and shows them in a separate window
 * holding a text browser. The window is not modal and deletes itself when closed. When no page is
 * found, a warning goes through the prompt layer: it names the folder that was searched, or says
 * the installation folder was not found.
 */
#include "gui/help.h"

#include "gui/prompt.h"
#include "store/paths.h"

#include <QDialog>
#include <QFileInfo>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

namespace tavrin {

namespace {

QString HelpFolder()
{
    const std::string install = InstallPath();
    if (install.empty())
        return {};
    return QString::fromStdString(ResolveCase(JoinPath(install, "help")));
}

} // namespace

QString HelpPage(int topic)
{
    const QString folder = HelpFolder();
    if (folder.isEmpty())
        return {};
    // Tries the topic's own page first, then the contents page, resolving the case of each name.
    // For example, topic 12 looks for 12.html and then index.html.
    for (const QString &name : {QString::number(topic) + QStringLiteral(".html"), QStringLiteral("index.html")}) {
        const QString page = QString::fromStdString(ResolveCase(JoinPath(folder.toStdString(), name.toStdString())));
        if (QFileInfo(page).isFile())
            return page;
    }
    return {};
}

void ShowHelpTopic(QWidget *parent, int topic)
{
    const QString page = HelpPage(topic);
    if (page.isEmpty()) {
        const QString folder = HelpFolder();
        Prompt().ShowMessage(parent,
                             folder.isEmpty() ? QStringLiteral("Help is not installed: the installation folder was not found")
                                              : QStringLiteral("Help is not installed: no help pages in ") + folder,
                             TMessageKind::Warning);
        return;
    }
    auto *window = new QDialog(parent, Qt::Window);
    window->setObjectName(QStringLiteral("frmHelp"));
    // The window is freed when it is closed; parent ownership alone would keep it alive until the
    // parent was destroyed.
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setWindowTitle(QStringLiteral("Help"));
    auto *browser = new QTextBrowser(window);
    browser->setOpenExternalLinks(true);
    browser->setSource(QUrl::fromLocalFile(page));
    auto *layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(browser);
    window->resize(720, 560);
    window->show();
}

} // namespace tavrin
