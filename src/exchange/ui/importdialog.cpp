/*
 * Chooses a source format and event type, asks for files and imports them into the library passed
 * to Run. The rgType button ids follow TImportItem, and the class buttons are looked up by mcPairs
 * and mcIndividuals. Button1Click builds the open prompt for the chosen type and remembers its
 * folder, then takes one of three paths: Build SOLS writes square files, the Tavrin type copies
 * one movement file into the library and closes the dialog, and every other type goes through
 * ImportFiles, which shows a summary and leaves the dialog open for more.
 */
#include "exchange/ui/importdialog.h"

#include "exchange/importer.h"
#include "gui/dialogplacement.h"
#include "gui/errorbox.h"
#include "gui/prompt.h"
#include "gui/widgets.h"
#include "store/encoding.h"
#include "store/indexfile.h"
#include "store/mvtfile.h"
#include "store/settingkeys.h"
#include "store/settings.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace tavrin {

namespace {

// The order matches the rgType captions, since these values are used as button ids.
enum TImportItem { iQor, iScorebridge, iAcbl, iTavrin, iVantrecks, iGrecoLatin, iBicyclic, iBuildSols, iCyclicJson };

// Filters are caption and pattern pairs joined by '|'; for Qor and ACBL the second pair is the
// individuals one, which filterIndex 2 selects.
constexpr const char *kQorFilter = "Pairs files(*.txt)|*.txt|Individuals files(*.idv)|*.idv|All files(*.*)|*.*";
constexpr const char *kScorebridgeFilter = "Movement files(*)|*|All files(*.*)|*.*";
constexpr const char *kAcblFilter = "Pairs files(*.mov)|*.mov|Individuals files(*.ind)|*.ind|All files(*.*)|*.*";
constexpr const char *kMovementFileFilter = "Pairs files(*.mvt)|*.mvt|All files(*.*)|*.*";
constexpr const char *kTextFilter = "Movement files(*.txt)|*.txt|All files(*.*)|*.*";
constexpr const char *kJsonFilter = "Cyclic Howells(*.json)|*.json|All files(*.*)|*.*";

// The rgBiCycle items in order.
constexpr TBicycleVariant kBicycleVariants[] = {TBicycleVariant::Standard, TBicycleVariant::StanzaOne,
                                                TBicycleVariant::StanzaTwo, TBicycleVariant::InterwovenOne,
                                                TBicycleVariant::InterwovenTwo};

} // namespace

TfrmImport::TfrmImport(TSettings &settings, QWidget *parent)
    : TScriptableDialog(parent)
    , m_settings(settings)
{
    setObjectName(QStringLiteral("frmImport"));
    setWindowTitle(QLatin1String(kImportCaption));

    QGroupBox *types = RadioGroup(this, QStringLiteral("File type"), "rgType",
                                  {"Qor Scorer", "Scorebridge", "ACBLScor", "Tavrin", "Vantrecks", "Greco-latin",
                                   "Bicyclic", "Build SOLS", "Cyclic Howells (JSON)"},
                                  m_types);
    m_types->button(iQor)->setChecked(true);
    rgClass = RadioGroup(this, QStringLiteral("Event type"), "rgClass", {"Pairs", "Individuals"}, m_classes);
    m_classes->button(mcPairs)->setChecked(true);
    cbConv = CheckBox(this, QStringLiteral("Convert pairs to individual"), "cbConv");
    cbTeams = CheckBox(this, QStringLiteral("Convert pairs to teams"), "cbTeams");
    rgBiCycle = RadioGroup(this, QStringLiteral("Bicycle output"), "rgBiCycle",
                           {"Standard", "Two session stanza 1", "Two session stanza 2", "Interwoven 1", "Interwoven 2"},
                           m_bicycles);
    // Button 3 is "Interwoven 1", the kBicycleVariants entry used unless another is chosen.
    m_bicycles->button(3)->setChecked(true);

    auto *importButton = new QPushButton(QStringLiteral("&Import file(s)"), this);
    importButton->setObjectName(QStringLiteral("Button1"));
    importButton->setDefault(true);
    auto *close = PlainButton(this, QStringLiteral("&Close"), "Button2");

    auto *side = new QVBoxLayout;
    side->addWidget(rgClass);
    side->addWidget(cbConv);
    side->addWidget(cbTeams);
    side->addWidget(rgBiCycle);
    side->addStretch();
    auto *choices = new QHBoxLayout;
    choices->addWidget(types);
    choices->addLayout(side);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(choices);
    layout->addLayout(ButtonRow({importButton, close}));

    connect(m_types, &QButtonGroup::idClicked, this, &TfrmImport::rgTypeClick);
    connect(importButton, &QPushButton::clicked, this, &TfrmImport::Button1Click);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    // Applies the Qor defaults: class group enabled with Pairs checked, bicycle choice hidden.
    rgTypeClick();
    RestoreDialogPlacement(*this, m_settings);
}

TfrmImport::~TfrmImport()
{
    ReportErrors(nullptr, [this] { SaveDialogPlacement(*this, m_settings); });
}

int TfrmImport::Run(const Library &library, std::uint8_t movementClass)
{
    m_library = library;
    // A copy number from an earlier run is cleared so CopiedFileNo only reports one made in this
    // run.
    m_copiedFileNo.reset();
    // While the Tavrin type leaves the class group disabled, the main window's event type is not
    // applied.
    if (rgClass->isEnabled())
        m_classes->button(movementClass == mcIndividuals ? mcIndividuals : mcPairs)->setChecked(true);
    const int result = exec();
    // The library, with its index pointer and close callback, is dropped once the dialog closes.
    m_library = Library();
    return result;
}

std::uint8_t TfrmImport::MovementClass() const
{
    // With no class button checked, as after choosing the Tavrin type, the class reads as pairs.
    return m_classes->checkedId() == mcIndividuals ? mcIndividuals : mcPairs;
}

void TfrmImport::rgTypeClick()
{
    const int item = m_types->checkedId();
    const bool copy = item == iTavrin;
    // A movement file carries its own class.
    m_classes->setExclusive(!copy);
    for (QAbstractButton *button : m_classes->buttons())
        button->setChecked(!copy && button == m_classes->button(mcPairs));
    m_classes->setExclusive(true);
    rgClass->setEnabled(!copy);
    rgBiCycle->setVisible(item == iBicyclic);
}

void TfrmImport::Button1Click()
{
    const int item = m_types->checkedId();
    if (!m_library.index)
        return;
    const bool individuals = MovementClass() == mcIndividuals;
    TFileDialogOptions open;
    open.caption = QLatin1String(kImportCaption);
    open.folder = QString::fromStdString(m_settings.ReadString(kProfileSection, keys::kTextFiles, ""));
    // Only one movement file can be copied in at a time; other types take several files.
    open.multiple = item != iTavrin;
    switch (item) {
    case iQor:
        open.filter = QLatin1String(kQorFilter);
        // The idv extension is proposed only for individuals that are not being converted to
        // individuals from pairs.
        open.defaultExtension = QLatin1String(individuals && !cbConv->isChecked() ? "idv" : "txt");
        open.filterIndex = individuals ? 2 : 1;
        break;
    case iScorebridge:
        open.filter = QLatin1String(kScorebridgeFilter);
        break;
    case iAcbl:
        open.filter = QLatin1String(kAcblFilter);
        open.defaultExtension = QLatin1String(individuals ? "ind" : "mov");
        open.filterIndex = individuals ? 2 : 1;
        break;
    case iTavrin:
        open.filter = QLatin1String(kMovementFileFilter);
        break;
    case iCyclicJson:
        open.filter = QLatin1String(kJsonFilter);
        open.defaultExtension = QStringLiteral("json");
        break;
    default:
        open.filter = QLatin1String(kTextFilter);
        open.defaultExtension = QStringLiteral("txt");
        break;
    }
    const QStringList paths = Prompt().OpenFiles(this, open);
    if (paths.isEmpty())
        return;
    ReportErrors(this, [&] {
        // The folder of the first chosen file is remembered; a failure here is reported without
        // stopping the import.
        m_settings.WriteString(kProfileSection, keys::kTextFiles, QFileInfo(paths.front()).absolutePath().toStdString());
    });
    if (item == iBuildSols) {
        BuildSquares(paths);
        return;
    }
    if (item != iTavrin) {
        ImportFiles(paths);
        return;
    }
    // When a close callback is given and it keeps the open movement, nothing is copied.
    if (m_library.closeMovement && !m_library.closeMovement())
        return;
    ReportErrors(this, [&] {
        const TImportLibrary target{m_library.appPath, m_library.library, *m_library.index};
        m_copiedFileNo = ImportMovementCopy(paths.front().toStdString(), target);
        // The index is saved and the dialog accepted only after the copy succeeds; a throw skips
        // both.
        m_library.index->Save();
        accept();
    });
}

void TfrmImport::ImportFiles(const QStringList &paths)
{
    const int item = m_types->checkedId();
    TImportOptions options;
    // Any item not listed reads as Qor; Tavrin and Build SOLS never reach here.
    options.format = item == iScorebridge ? TImportFormat::Scorebridge
                     : item == iAcbl      ? TImportFormat::Acbl
                     : item == iVantrecks ? TImportFormat::Vantrecks
                     : item == iCyclicJson ? TImportFormat::CyclicJson
                     : item == iGrecoLatin ? TImportFormat::GrecoLatin
                     : item == iBicyclic   ? TImportFormat::Bicyclic
                                           : TImportFormat::Qor;
    options.individuals = MovementClass() == mcIndividuals;
    options.convertToIndividuals = cbConv->isChecked();
    options.teams = cbTeams->isChecked();
    // checkedId is -1 when no bicycle button is checked, so it is raised to 0, the Standard
    // variant.
    options.bicycle = kBicycleVariants[std::max(0, m_bicycles->checkedId())];
    if (options.format == TImportFormat::CyclicJson) {
        const std::optional<QString> reference =
            Prompt().Input(this, QLatin1String(kImportCaption), QStringLiteral("Reference of the movements"), QString());
        // Cancelling the reference prompt abandons the whole import.
        if (!reference)
            return;
        options.reference = ToWindows1252(*reference);
    }
    std::vector<std::string> files;
    for (const QString &path : paths)
        files.push_back(path.toStdString());
    ReportErrors(this, [&] {
        TWaitCursor wait;
        const TImportOutcome outcome =
            tavrin::ImportFiles(files, options, {m_library.appPath, m_library.library, *m_library.index});
        // For Qor, the class buttons follow the class of the movements made, which MovementClass
        // then returns.
        if (options.format == TImportFormat::Qor && !outcome.made.empty())
            m_classes->button(outcome.movementClass)->setChecked(true);
        // The summary is shown as a warning when any file was refused.
        Prompt().ShowMessage(this, TextLines(outcome.Summary()),
                             outcome.refused.empty() ? TMessageKind::Information : TMessageKind::Warning);
    });
}

// Square files are written beside their inputs; no movement is made and no index is saved.
void TfrmImport::BuildSquares(const QStringList &paths)
{
    std::vector<std::string> files;
    for (const QString &path : paths)
        files.push_back(path.toStdString());
    ReportErrors(this, [&] {
        const TSolsOutcome outcome = BuildSolsFiles(files);
        Prompt().ShowMessage(this, TextLines(outcome.Summary()),
                             outcome.refused.empty() ? TMessageKind::Information : TMessageKind::Warning);
    });
}

} // namespace tavrin
