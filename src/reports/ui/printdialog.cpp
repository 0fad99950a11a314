/*
 * Picks a report type and where its layout comes from, then hands each command to the launch
 * callback as a TPrintRequest. The request carries the mode, type and report name, plus a path for
 * a file choice. The File menu offers the standard default and up to five recent report files of
 * the selected report. The menu is rebuilt from the settings on show, on a type change and
 * whenever it opens. The recent item equal to the stored current file is checked and its path
 * shown in the status bar; otherwise the standard default is.
 */
#include "reports/ui/printdialog.h"

#include "gui/widgets.h"
#include "reports/guidedata.h"
#include "reports/reportfile.h"
#include "store/paths.h"
#include "store/settings.h"

#include <QActionGroup>
#include <QButtonGroup>
#include <QFileInfo>
#include <QGroupBox>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QVBoxLayout>

namespace tavrin {

namespace {

constexpr const char *kStandardDefault = "Standard default";
// A recent item's caption is "&k " and the path.
constexpr int kCaptionPrefix = 3;

} // namespace

TfrmPrintDialog::TfrmPrintDialog(TSettings &settings, std::string appPath, int movementClass, QWidget *parent)
    : TScriptableDialog(parent), m_settings(settings), m_appPath(std::move(appPath)), m_class(movementClass)
{
    setObjectName(QStringLiteral("frmPrintDialog"));
    setWindowTitle(QStringLiteral("Print dialogue"));
    auto *layout = new QVBoxLayout(this);
    auto *bar = new QMenuBar(this);
    m_fileMenu = bar->addMenu(QStringLiteral("&File"));
    m_fileMenu->setObjectName(QStringLiteral("File1"));
    QAction *open = m_fileMenu->addAction(QStringLiteral("&Open report"));
    open->setObjectName(QStringLiteral("Openreport1"));
    QAction *design = m_fileMenu->addAction(QStringLiteral("&Design report"));
    design->setObjectName(QStringLiteral("Designreport1"));
    m_fileMenu->addSeparator();
    Standarddefault1 = m_fileMenu->addAction(QLatin1String(kStandardDefault));
    Standarddefault1->setObjectName(QStringLiteral("Standarddefault1"));
    Standarddefault1->setCheckable(true);
    layout->setMenuBar(bar);

    auto *group = RadioGroup(this, QStringLiteral("Report type"), "rgReportType",
                             {"&Table guide card", "Personal &guide card", "&Director instructions"}, m_types);
    m_types->button(0)->setChecked(true);
    layout->addWidget(group);
    auto *preview = PlainButton(this, QStringLiteral("P&rint preview"), "btnPreview");
    preview->setDefault(true);
    auto *print = PlainButton(this, QStringLiteral("&Print"), "btnPrint");
    auto *pdf = PlainButton(this, QStringLiteral("Pr&int to PDF"), "btnPdf");
    auto *cancel = PlainButton(this, QStringLiteral("&Cancel"), "btnCancel");
    layout->addLayout(ButtonRow({preview, print, pdf, cancel}));
    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setSizeGripEnabled(false);
    layout->addWidget(StatusBar1);

    connect(preview, &QPushButton::clicked, this, [this] { launchMode(pmPreview); });
    connect(print, &QPushButton::clicked, this, [this] { launchMode(pmPrint); });
    connect(pdf, &QPushButton::clicked, this, [this] { launchMode(pmPdf); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(open, &QAction::triggered, this, [this] {
        // Opening a report can change the recent list, so the menu is rebuilt after launch
        // returns.
        launchMode(pmOpen);
        rebuildMenu();
    });
    connect(design, &QAction::triggered, this, [this] { launchMode(pmDesign); });
    connect(Standarddefault1, &QAction::triggered, this, &TfrmPrintDialog::standardDefaultClick);
    connect(m_types, &QButtonGroup::idClicked, this, &TfrmPrintDialog::rebuildMenu);
    connect(m_fileMenu, &QMenu::aboutToShow, this, &TfrmPrintDialog::rebuildMenu);
    rebuildMenu();
    resize(460, 220);
}

int TfrmPrintDialog::reportType() const
{
    // With no button checked, checkedId is -1, which falls back to the table guide card.
    return std::max(0, m_types->checkedId());
}

std::string TfrmPrintDialog::reportName() const
{
    return ReportNameFor(reportType(), m_class);
}

QString TfrmPrintDialog::status() const
{
    return StatusBar1->currentMessage();
}

void TfrmPrintDialog::showEvent(QShowEvent *event)
{
    TScriptableDialog::showEvent(event);
    rebuildMenu();
}

void TfrmPrintDialog::rebuildMenu()
{
    // Everything is reset first so that no stale check or status survives the rebuild.
    Standarddefault1->setChecked(false);
    for (QAction *item : m_recent) {
        m_fileMenu->removeAction(item);
        // deleteLater rather than delete, because rebuildMenu runs from inside a recent action's
        // own triggered handler in recentClick.
        item->deleteLater();
    }
    m_recent.clear();
    StatusBar1->clearMessage();
    const std::string name = reportName();
    // The stored current file lives under the report name's key in the profile section. An empty
    // value matches no recent path, since empty paths are skipped below.
    const std::string current = m_settings.ReadString(kProfileSection, name, "");
    const std::vector<std::string> files = RecentReportFiles(m_settings, name);
    // The group makes the standard default and the recent items exclusive, like radio buttons.
    auto *radios = new QActionGroup(m_fileMenu);
    radios->addAction(Standarddefault1);
    for (int position = 1; position <= 5; ++position) {
        const std::string &path = files[static_cast<std::size_t>(position - 1)];
        // A file that is gone is left out; the others keep their numbers.
        if (path.empty() || !QFileInfo(QString::fromStdString(path)).isFile())
            continue;
        // Position 2 with path /r/a.rpt gives the caption "&2 /r/a.rpt", so the position doubles
        // as the mnemonic.
        QAction *item = m_fileMenu->addAction(QStringLiteral("&%1 ").arg(position) + FromUtf8(path));
        item->setObjectName(QStringLiteral("Recent%1").arg(position));
        item->setCheckable(true);
        radios->addAction(item);
        connect(item, &QAction::triggered, this, [this, item] { recentClick(item); });
        m_recent.push_back(item);
        if (path == current) {
            item->setChecked(true);
            StatusBar1->showMessage(FromUtf8(path));
        }
    }
    // No recent file matched the stored current one, so the standard default is shown as the one
    // in use.
    if (StatusBar1->currentMessage().isEmpty()) {
        Standarddefault1->setChecked(true);
        StatusBar1->showMessage(QLatin1String(kStandardDefault));
    }
}

void TfrmPrintDialog::launchMode(int mode)
{
    TPrintRequest request;
    request.mode = mode;
    request.reportType = reportType();
    request.reportName = reportName();
    // Designing from the standard default starts from the stored settings, not a report file.
    if (mode == pmDesign && Standarddefault1->isChecked())
        m_settings.WriteString(kProfileSection, request.reportName, "");
    // Without a launch callback the commands do nothing.
    if (launch)
        launch(request);
}

void TfrmPrintDialog::standardDefaultClick()
{
    TPrintRequest request;
    request.mode = pmReportFile;
    request.reportType = reportType();
    request.reportName = reportName();
    request.reportPath = "   " + JoinPath(ReportsFolder(m_appPath), ShippedReportFileName(reportType(), m_class));
    if (launch)
        launch(request);
    // The rebuild may check a recent item equal to the stored current file, so every recent item
    // is unchecked and the standard default checked afterwards, with the status set to match.
    rebuildMenu();
    for (QAction *recent : m_recent)
        recent->setChecked(false);
    Standarddefault1->setChecked(true);
    StatusBar1->showMessage(QLatin1String(kStandardDefault));
}

void TfrmPrintDialog::recentClick(QAction *item)
{
    TPrintRequest request;
    request.mode = pmReportFile;
    request.reportType = reportType();
    request.reportName = reportName();
    request.reportPath = item->text().toStdString();
    // The caption without its "&k " prefix: "&2 /r/a.rpt" gives /r/a.rpt.
    const QString path = item->text().mid(kCaptionPrefix);
    if (launch)
        launch(request);
    // The rebuild replaces every recent action, so the clicked item is found again by its path and
    // checked.
    rebuildMenu();
    for (QAction *recent : m_recent)
        if (recent->text().mid(kCaptionPrefix) == path)
            recent->setChecked(true);
    StatusBar1->showMessage(path);
}

} // namespace tavrin
