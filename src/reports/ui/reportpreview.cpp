/*
 * Shows a paged report one page at a time as a pixmap inside a scroll area, with page buttons and
 * a zoom list. Every page or zoom change goes through render, which rewrites the page label,
 * enables the buttons that can still move, and paints the current page again at a scale taken from
 * the screen's DPI and the zoom. The report is held by reference, not copied.
 */
#include "reports/ui/reportpreview.h"

#include "reports/paint/reportpainter.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace tavrin {

namespace {

QToolButton *PageButton(QWidget *parent, const char *name, const QString &text)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setText(text);
    return button;
}

} // namespace

TfrmPreview::TfrmPreview(const TPagedReport &report, const QString &caption, QWidget *parent)
    : TScriptableDialog(parent, Qt::Window), m_report(report)
{
    setObjectName(QStringLiteral("frmPreview"));
    setWindowTitle(caption);
    auto *layout = new QVBoxLayout(this);
    auto *bar = new QHBoxLayout;
    btnFirst = PageButton(this, "btnFirst", QStringLiteral("|<"));
    btnPrior = PageButton(this, "btnPrior", QStringLiteral("<"));
    btnNext = PageButton(this, "btnNext", QStringLiteral(">"));
    btnLast = PageButton(this, "btnLast", QStringLiteral(">|"));
    lblPageNumber = new QLabel(this);
    lblPageNumber->setObjectName(QStringLiteral("lblPageNumber"));
    cbZoom = new QComboBox(this);
    cbZoom->setObjectName(QStringLiteral("cbZoom"));
    // Each entry keeps its percent as item data, which setZoom looks up with findData.
    for (int percent : {25, 50, 75, 100, 150, 200})
        cbZoom->addItem(QStringLiteral("%1 %").arg(percent), percent);
    auto *close = new QPushButton(QStringLiteral("&Close"), this);
    close->setObjectName(QStringLiteral("btnClose"));
    for (QWidget *widget : std::initializer_list<QWidget *>{btnFirst, btnPrior, lblPageNumber, btnNext, btnLast})
        bar->addWidget(widget);
    bar->addSpacing(16);
    bar->addWidget(new QLabel(QStringLiteral("Zoom"), this));
    bar->addWidget(cbZoom);
    bar->addStretch(1);
    bar->addWidget(close);
    layout->addLayout(bar);

    scrollArea = new QScrollArea(this);
    scrollArea->setObjectName(QStringLiteral("scrollArea"));
    scrollArea->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    scrollArea->setBackgroundRole(QPalette::Dark);
    lblPage = new QLabel;
    lblPage->setObjectName(QStringLiteral("lblPage"));
    scrollArea->setWidget(lblPage);
    layout->addWidget(scrollArea, 1);

    connect(btnFirst, &QToolButton::clicked, this, [this] { showPage(0); });
    connect(btnPrior, &QToolButton::clicked, this, [this] { showPage(m_page - 1); });
    connect(btnNext, &QToolButton::clicked, this, [this] { showPage(m_page + 1); });
    // showPage clamps, so with no pages this goes to page 0.
    connect(btnLast, &QToolButton::clicked, this, [this] { showPage(static_cast<int>(m_report.pages.size()) - 1); });
    connect(cbZoom, &QComboBox::activated, this, [this](int index) { setZoom(cbZoom->itemData(index).toInt()); });
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    // Starts at 100%, matching the default m_zoom; setCurrentIndex does not emit activated.
    cbZoom->setCurrentIndex(cbZoom->findData(100));
    render();
}

void TfrmPreview::showPage(int page)
{
    const int last = static_cast<int>(m_report.pages.size()) - 1;
    // With 5 pages showPage(7) shows page index 4; with no pages it stays at 0.
    m_page = std::clamp(page, 0, std::max(0, last));
    render();
}

void TfrmPreview::setZoom(int percent)
{
    // A percent outside the list, such as 120, is still used but leaves the list showing its last
    // choice.
    m_zoom = std::clamp(percent, 10, 400);
    const int index = cbZoom->findData(m_zoom);
    if (index >= 0)
        cbZoom->setCurrentIndex(index);
    render();
}

void TfrmPreview::render()
{
    const int count = static_cast<int>(m_report.pages.size());
    lblPageNumber->setText(QStringLiteral("Page %1 of %2").arg(m_page + 1).arg(count));
    btnFirst->setEnabled(m_page > 0);
    btnPrior->setEnabled(m_page > 0);
    // With no pages the label reads "Page 1 of 0" and every button is disabled.
    btnNext->setEnabled(m_page + 1 < count);
    btnLast->setEnabled(m_page + 1 < count);
    // Screen DPI over layout DPI gives screen size at 100%; 200% doubles it.
    const double scale = logicalDpiX() / double(kLayoutDpi) * m_zoom / 100.0;
    lblPage->setPixmap(QPixmap::fromImage(RenderReportPage(m_report, m_page, scale)));
    // Resizing the label to the new pixmap lets the scroll area scroll over the whole page.
    lblPage->adjustSize();
}

} // namespace tavrin
