/*
 * Lets the user pick an export format for the movement passed to Run and write that movement out.
 * The type buttons are built from ExportItems, one per item with ids in its order, and the
 * stationary pairs group is shown only while the last item is checked. Button1Click proposes a
 * folder and name from the saved export path, the header, the short name and the extension, asks
 * for a file, then exports the movement's stored file with the chosen item and grid choice.
 * Placement is restored on construction and saved on destruction.
 */
#include "exchange/ui/exportdialog.h"

#include "exchange/exportchoice.h"
#include "gui/dialogplacement.h"
#include "gui/errorbox.h"
#include "gui/prompt.h"
#include "gui/widgets.h"
#include "store/movementfile.h"
#include "store/settingkeys.h"
#include "store/settings.h"

#include <QButtonGroup>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace tavrin {

TfrmExport::TfrmExport(TSettings &settings, QWidget *parent)
    : TScriptableDialog(parent)
    , m_settings(settings)
{
    setObjectName(QStringLiteral("frmExport"));
    setWindowTitle(QLatin1String(kExportCaption));

    auto *types = new QGroupBox(QStringLiteral("Export file type"), this);
    types->setObjectName(QStringLiteral("rgType"));
    m_types = new QButtonGroup(this);
    auto *typeLayout = new QVBoxLayout(types);
    // Button ids follow the order of ExportItems, so Button1Click can look the chosen item up by
    // its id with at().
    int id = 0;
    for (const TExportItem &item : ExportItems()) {
        auto *button = new QRadioButton(QLatin1String(item.caption), types);
        m_types->addButton(button, id++);
        typeLayout->addWidget(button);
    }
    // The first type starts checked, and the grid choice below starts at "Two".
    m_types->button(0)->setChecked(true);
    rgGrid = RadioGroup(this, QStringLiteral("Stationary pairs"), "rgGrid", {"None", "Two", "Four"}, m_grids);
    m_grids->button(1)->setChecked(true);

    auto *exportButton = new QPushButton(QStringLiteral("&Export file"), this);
    exportButton->setObjectName(QStringLiteral("Button1"));
    exportButton->setDefault(true);
    auto *cancel = PlainButton(this, QStringLiteral("&Cancel"), "Button2");

    auto *choices = new QHBoxLayout;
    choices->addWidget(types);
    choices->addWidget(rgGrid, 0, Qt::AlignTop);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(choices);
    layout->addStretch();
    layout->addLayout(ButtonRow({exportButton, cancel}));

    connect(m_types, &QButtonGroup::idClicked, this, &TfrmExport::rgTypeClick);
    connect(exportButton, &QPushButton::clicked, this, &TfrmExport::Button1Click);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // Sets the grid group's visibility for the first item before the dialog is shown.
    rgTypeClick();
    RestoreDialogPlacement(*this, m_settings);
}

TfrmExport::~TfrmExport()
{
    ReportErrors(nullptr, [this] { SaveDialogPlacement(*this, m_settings); });
}

int TfrmExport::Run(const TMovementFile &movement)
{
    m_movement = &movement;
    const int result = exec();
    // m_movement points at the caller's movement only while exec runs; Button1Click does nothing
    // outside it.
    m_movement = nullptr;
    return result;
}

void TfrmExport::rgTypeClick()
{
    // Only the last export item shows the stationary pairs choice.
    rgGrid->setVisible(m_types->checkedId() == static_cast<int>(ExportItems().size()) - 1);
}

void TfrmExport::Button1Click()
{
    if (!m_movement)
        return;
    ReportErrors(this, [this] {
        const int item = m_types->checkedId();
        const TMovementRecord &header = *m_movement->GetHeader();
        const std::string extension = ExportExtension(item, header.MovementClass);
        const std::string exportPath = m_settings.ReadString(kProfileSection, keys::kExportPath, "");
        TFileDialogOptions save;
        save.caption = QLatin1String(kExportCaption);
        save.folder = QString::fromStdString(exportPath);
        save.fileName = QString::fromStdString(
            ProposedExportName(exportPath, header.Tables, header.Rounds, m_movement->GetShortName(), extension));
        save.filter = QString::fromStdString(ExportFilter(extension));
        save.defaultExtension = QString::fromStdString(extension);
        const QString path = Prompt().SaveFile(this, save);
        // An empty path means the save prompt was cancelled; the dialog stays open.
        if (path.isEmpty())
            return;
        const TExportItem &chosen = ExportItems().at(static_cast<std::size_t>(item));
        ExportStoredMovement(m_movement->FileName(), chosen.copy, ExportCode(item, m_grids->checkedId()),
                             path.toStdString());
        // The folder is remembered only for items that are not copies.
        if (!chosen.copy)
            m_settings.WriteString(kProfileSection, keys::kExportPath, QFileInfo(path).absolutePath().toStdString());
        // A throw inside the lambda skips accept, so a failed export leaves the dialog open.
        accept();
    });
}

} // namespace tavrin
