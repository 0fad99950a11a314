/*
 * Edits the description template of each movement type. A combo lists the type names of the
 * workbench's movement class, and a text pane shows the template file of the chosen type.
 * showEvent fills the combo and calls LoadTemplate, which records the shown type in m_loaded, and
 * SaveTemplate writes the pane back under that name. m_changed tracks unsaved edits and m_declined
 * remembers a No, so AskToSave (called on combo focus and on a type change) asks once per round of
 * edits, and done asks before closing. The width of the left group is stored in settings when the
 * dialog is destroyed and is restored each time it is shown.
 */
#include "app/ui/descriptioneditor.h"

#include "app/referenceeditors.h"
#include "app/workbench.h"
#include "gui/dialogplacement.h"
#include "gui/errorbox.h"
#include "gui/prompt.h"
#include "gui/widgets.h"
#include "store/encoding.h"
#include "store/settingkeys.h"

#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSplitter>
#include <QVBoxLayout>

namespace tavrin {

namespace {

// This is the left group's width in pixels when settings hold none. The window starts 140 pixels
// wider than this to make room for the button panel.
constexpr int kDefaultWidth = 641;

} // namespace

TfrmDescription::TfrmDescription(TWorkbench &workbench, QWidget *parent)
    : TScriptableDialog(parent)
    , m_workbench(workbench)
{
    setObjectName(QStringLiteral("frmDescription"));
    setWindowTitle(QLatin1String(kCaption));
    m_splitter = new QSplitter(Qt::Horizontal, this);
    // The splitter handle cannot squeeze either pane down to nothing.
    m_splitter->setChildrenCollapsible(false);
    GroupBox1 = new QGroupBox(m_splitter);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    cbMovementType = new QComboBox(GroupBox1);
    cbMovementType->setObjectName(QStringLiteral("cbMovementType"));
    // The dialog filters the combo's events so that eventFilter can ask about saving as soon as
    // the combo gains focus.
    cbMovementType->installEventFilter(this);
    moDescription = new QPlainTextEdit(GroupBox1);
    moDescription->setObjectName(QStringLiteral("moDescription"));
    // With no wrapping, each line on screen is one line of the template.
    moDescription->setLineWrapMode(QPlainTextEdit::NoWrap);
    QFont fixed = moDescription->font();
    fixed.setFamily(QStringLiteral("monospace"));
    fixed.setStyleHint(QFont::TypeWriter);
    moDescription->setFont(fixed);
    auto *typeLabel = new QLabel(QStringLiteral("Movement type"), GroupBox1);
    typeLabel->setBuddy(cbMovementType);
    auto *descriptionLabel = new QLabel(QStringLiteral("Description"), GroupBox1);
    descriptionLabel->setBuddy(moDescription);
    auto *left = new QVBoxLayout(GroupBox1);
    left->addWidget(typeLabel);
    left->addWidget(cbMovementType);
    left->addWidget(descriptionLabel);
    left->addWidget(moDescription, 1);

    auto *panel = new QWidget(m_splitter);
    auto *save = PlainButton(panel, QStringLiteral("Save"), "btnSave");
    auto *restore = PlainButton(panel, QStringLiteral("Restore"), "btnRestore");
    auto *close = PlainButton(panel, QStringLiteral("Close"), "btnClose");
    auto *right = new QVBoxLayout(panel);
    right->addWidget(save);
    right->addWidget(restore);
    right->addStretch(1);
    right->addWidget(close);
    // When the window is resized, the extra space goes to the text side and the button panel keeps
    // its width.
    m_splitter->setStretchFactor(0, 1);
    m_splitter->setStretchFactor(1, 0);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_splitter);
    resize(kDefaultWidth + 140, 460);

    // Any edit, even one that restores the loaded text, marks the pane changed. It also clears an
    // earlier No, so the next AskToSave asks again.
    connect(moDescription, &QPlainTextEdit::textChanged, this, [this] {
        m_changed = true;
        m_declined = false;
    });
    // currentIndexChanged fires after the index has moved. m_loaded still names the previous type,
    // so a save started from TypeChosen writes the old type's template.
    connect(cbMovementType, &QComboBox::currentIndexChanged, this, &TfrmDescription::TypeChosen);
    connect(save, &QPushButton::clicked, this, [this] { SaveTemplate(); });
    connect(restore, &QPushButton::clicked, this, &TfrmDescription::LoadTemplate);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    // The placement is restored after resize, so saved geometry wins over the default size.
    RestoreDialogPlacement(*this, m_workbench.Settings());
}

TfrmDescription::~TfrmDescription()
{
    ReportErrors(nullptr, [this] {
        // GroupBox1 is the left pane of the splitter, so its width is the splitter position that
        // showEvent restores.
        m_workbench.Settings().WriteInteger(kProfileSection, keys::kDescriptionWidth, GroupBox1->width());
        SaveDialogPlacement(*this, m_workbench.Settings());
    });
}

void TfrmDescription::showEvent(QShowEvent *event)
{
    TScriptableDialog::showEvent(event);
    const int width = m_workbench.Settings().ReadInteger(kProfileSection, keys::kDescriptionWidth, kDefaultWidth);
    // The right pane gets the rest of the splitter's width, at least 1. For example, a splitter
    // 781 wide with a stored 641 gets sizes 641 and 140.
    m_splitter->setSizes({width, std::max(1, m_splitter->width() - width)});
    std::vector<std::string> names;
    // If the type list cannot be loaded, the error is shown and names stays empty, which leaves
    // the combo empty.
    ReportErrors(this, [&] {
        names = TTypeListEditor::Load(m_workbench.AppPath()).Names(m_workbench.MovementClass());
    });
    {
        // While signals are blocked, clearing and refilling the combo does not call TypeChosen.
        // LoadTemplate then runs once, below.
        const QSignalBlocker blocker(cbMovementType);
        cbMovementType->clear();
        for (const std::string &name : names)
            cbMovementType->addItem(FromWindows1252(name));
        // An empty list selects row -1, so currentText is empty and LoadTemplate clears the pane.
        cbMovementType->setCurrentIndex(names.empty() ? -1 : 0);
    }
    LoadTemplate();
}

void TfrmDescription::LoadTemplate()
{
    // The combo's text is taken at load time; later saves write under this name even after the
    // combo has moved on.
    m_loaded = ToWindows1252(cbMovementType->currentText());
    std::vector<std::string> lines;
    if (!m_loaded.empty())
        ReportErrors(this, [&] { lines = ReadDescriptionTemplate(m_workbench.AppPath(), m_loaded); });
    {
        // Without the blocker, setPlainText would fire textChanged and mark freshly loaded text as
        // edited.
        const QSignalBlocker blocker(moDescription);
        moDescription->setPlainText(TextLines(lines));
    }
    m_changed = false;
    m_declined = false;
}

bool TfrmDescription::SaveTemplate()
{
    // With no type loaded there is nothing to write under, and this counts as success so closing
    // goes on.
    if (m_loaded.empty())
        return true;
    std::vector<std::string> lines;
    const QString text = moDescription->toPlainText();
    // Splitting an empty string yields one empty element, so an empty pane is written as no lines
    // at all rather than one blank line.
    if (!text.isEmpty()) {
        for (const QString &line : text.split(QLatin1Char('\n')))
            lines.push_back(ToWindows1252(line));
    }
    // On a reported failure m_changed stays set, so closing will ask again.
    if (!ReportErrors(this, [&] { WriteDescriptionTemplate(m_workbench.AppPath(), m_loaded, lines); }))
        return false;
    m_changed = false;
    return true;
}

bool TfrmDescription::AskToSave()
{
    if (!m_changed || m_declined)
        return true;
    // Any answer other than Yes counts as declining these edits, and that suppresses further
    // questions until the text changes.
    if (Prompt().Ask(this, QLatin1String(kSaveChangesQuestion), TQuestion::YesNo) != TAnswer::Yes) {
        m_declined = true;
        return true;
    }
    return SaveTemplate();
}

void TfrmDescription::TypeChosen()
{
    // A type chosen without entering the list first (the wheel, the keyboard) still asks.
    AskToSave();
    // The result of AskToSave is not used here. The new type's template then replaces the pane and
    // clears both flags.
    LoadTemplate();
}

bool TfrmDescription::eventFilter(QObject *watched, QEvent *event)
{
    // Asking on focus-in means the question comes before the user picks from the list. If the user
    // answers No, m_declined stops the TypeChosen that follows from asking a second time. The
    // event still goes on, so the combo gains focus.
    if (watched == cbMovementType && event->type() == QEvent::FocusIn)
        AskToSave();
    return TScriptableDialog::eventFilter(watched, event);
}

void TfrmDescription::done(int result)
{
    // done checks m_changed but not m_declined, so closing asks even after an earlier No. A false
    // from MayCloseAfterAsking keeps the dialog open.
    if (m_changed && !MayCloseAfterAsking(this, QLatin1String(kSaveChangesQuestion), [this] { return SaveTemplate(); }))
        return;
    TScriptableDialog::done(result);
}

} // namespace tavrin
