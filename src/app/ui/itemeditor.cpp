/*
 * One dialog edits either the names of the movement types of a class or the list of references,
 * chosen by TItemMode at construction. showEvent reloads a working copy (a TTypeListEditor or a
 * sorted vector), clears m_changed, checks the class button from the workbench and fills the list.
 * The edit handlers change only that copy and refill the list through ShowItems. Nothing is
 * written until SaveClick, which OK, File Save and a Yes on closing all call. In type mode Add and
 * Delete are hidden, so types can be renamed but not added or removed.
 */
#include "app/ui/itemeditor.h"

#include "app/workbench.h"
#include "gui/dialogplacement.h"
#include "gui/errorbox.h"
#include "gui/prompt.h"
#include "gui/widgets.h"
#include "store/encoding.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>

namespace tavrin {

TfrmItemEditor::TfrmItemEditor(TWorkbench &workbench, TItemMode mode, QWidget *parent)
    : TScriptableDialog(parent)
    , m_workbench(workbench)
    , m_mode(mode)
{
    setObjectName(QStringLiteral("frmItemEditor"));
    const bool types = mode == TItemMode::MovementTypes;
    setWindowTitle(types ? QStringLiteral("Movement type editor") : QStringLiteral("Reference editor"));

    auto *menuBar = new QMenuBar(this);
    QMenu *file = menuBar->addMenu(QStringLiteral("&File"));
    file->setObjectName(QStringLiteral("File1"));
    QAction *save = file->addAction(QStringLiteral("&Save"));
    save->setObjectName(QStringLiteral("FileSave1"));
    QAction *cancelAction = file->addAction(QStringLiteral("&Cancel"));
    cancelAction->setObjectName(QStringLiteral("FileCancel1"));

    lbItems = new QListWidget(this);
    lbItems->setObjectName(QStringLiteral("lbItems"));
    lbItems->setMinimumWidth(280);
    auto *editBox = new QGroupBox(QStringLiteral("Edit options"), this);
    editBox->setObjectName(QStringLiteral("gbEdit"));
    edItem = new QLineEdit(editBox);
    edItem->setObjectName(QStringLiteral("edItem"));
    // An entry can be at most 100 characters as typed.
    edItem->setMaxLength(100);
    auto *add = PlainButton(editBox, QStringLiteral("&Add"), "btnAdd");
    auto *modify = PlainButton(editBox, QStringLiteral("&Modify"), "btnModify");
    auto *remove = PlainButton(editBox, QStringLiteral("&Delete"), "btnDelete");
    // Add and Delete are hidden in type mode, and AddClick and DeleteClick also check the mode
    // themselves.
    add->setVisible(!types);
    remove->setVisible(!types);
    auto *editButtons = new QHBoxLayout;
    editButtons->addWidget(add);
    editButtons->addWidget(modify);
    editButtons->addWidget(remove);
    editButtons->addStretch(1);
    auto *editLayout = new QVBoxLayout(editBox);
    editLayout->addWidget(edItem);
    editLayout->addLayout(editButtons);

    // The class names as the rest of the program spells them.
    rgClass = RadioGroup(this, QStringLiteral("Mo&vements"), "rgClass", {"Pairs", "Individuals"}, m_classButtons);
    rgClass->setVisible(types);

    auto *ok = PlainButton(this, QStringLiteral("&OK"), "btnOK");
    ok->setDefault(true);
    auto *cancel = PlainButton(this, QStringLiteral("&Cancel"), "btnCancel");
    auto *side = new QVBoxLayout;
    side->addWidget(editBox);
    side->addWidget(rgClass);
    side->addStretch(1);
    side->addLayout(ButtonRow({ok, cancel}));
    auto *body = new QHBoxLayout;
    body->addWidget(lbItems, 1);
    body->addLayout(side);
    auto *layout = new QVBoxLayout(this);
    layout->setMenuBar(menuBar);
    layout->addLayout(body);
    resize(620, 420);

    // Selecting a row copies its text into edItem, so Modify starts from the current name. The
    // setCurrentRow call in ShowItems sets the text the same way.
    connect(lbItems, &QListWidget::currentTextChanged, edItem, &QLineEdit::setText);
    connect(add, &QPushButton::clicked, this, &TfrmItemEditor::AddClick);
    connect(modify, &QPushButton::clicked, this, &TfrmItemEditor::ModifyClick);
    connect(remove, &QPushButton::clicked, this, &TfrmItemEditor::DeleteClick);
    connect(m_classButtons, &QButtonGroup::idClicked, this, &TfrmItemEditor::ClassClick);
    // The lambda drops SaveClick's bool, which a menu action has no use for.
    connect(save, &QAction::triggered, this, [this] { SaveClick(); });
    connect(cancelAction, &QAction::triggered, this, &QDialog::reject);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    RestoreDialogPlacement(*this, m_workbench.Settings());
}

TfrmItemEditor::~TfrmItemEditor()
{
    ReportErrors(nullptr, [this] { SaveDialogPlacement(*this, m_workbench.Settings()); });
}

void TfrmItemEditor::showEvent(QShowEvent *event)
{
    TScriptableDialog::showEvent(event);
    // Each showing throws away the previous working copy and its unsaved changes.
    m_changed = false;
    m_types.reset();
    m_references.clear();
    // A failed load shows the error and leaves the working copy empty, which ShowItems shows as an
    // empty list.
    ReportErrors(this, [this] {
        if (m_mode == TItemMode::MovementTypes)
            m_types = TTypeListEditor::Load(m_workbench.AppPath());
        else
            m_references = SortedReferences(m_workbench.AppPath());
    });
    // setChecked does not emit idClicked, so ClassClick does not run here; ShowItems below fills
    // the list for the checked class.
    m_classButtons->button(m_workbench.MovementClass() == mcPairs ? 0 : 1)->setChecked(true);
    if (m_mode == TItemMode::MovementTypes)
        ShowItems(m_types ? m_types->Names(ShownClass()) : std::vector<std::string>(), {});
    else
        ShowItems(m_references, {});
}

std::uint8_t TfrmItemEditor::ShownClass() const
{
    // Any id other than 1, including -1 when no button is checked, counts as pairs.
    return m_classButtons->checkedId() == 1 ? mcIndividuals : mcPairs;
}

void TfrmItemEditor::ClassClick()
{
    // Reference mode has no m_types, so a class click does nothing there.
    if (m_types)
        ShowItems(m_types->Names(ShownClass()), {});
}

void TfrmItemEditor::ShowItems(const std::vector<std::string> &items, const std::string &select)
{
    lbItems->clear();
    // The first row is selected by default, or none for an empty list. An item equal to select
    // overrides this; for example {"A","B","C"} with select "B" gives row 1. If items repeat, the
    // last match wins.
    int selected = items.empty() ? -1 : 0;
    for (std::size_t i = 0; i < items.size(); ++i) {
        lbItems->addItem(FromWindows1252(items[i]));
        if (!select.empty() && items[i] == select)
            selected = static_cast<int>(i);
    }
    lbItems->setCurrentRow(selected);
}

std::string TfrmItemEditor::Selected() const
{
    const QListWidgetItem *item = lbItems->currentItem();
    // With no current item the result is empty, and ModifyClick treats that as nothing to modify.
    return item ? ToWindows1252(item->text()) : std::string();
}

void TfrmItemEditor::AddClick()
{
    if (m_mode != TItemMode::References)
        return;
    const std::string text = ToWindows1252(edItem->text());
    // Trimming is used only for this check; the entry is stored as typed.
    if (TrimmedItem(text).empty())
        return;
    m_references.push_back(text);
    // After sorting, ShowItems finds the new entry by its text and selects it.
    SortItems(m_references);
    m_changed = true;
    ShowItems(m_references, text);
}

void TfrmItemEditor::ModifyClick()
{
    const std::string old = Selected();
    const std::string text = TrimmedItem(ToWindows1252(edItem->text()));
    if (old.empty() || text.empty())
        return;
    if (m_mode == TItemMode::References) {
        // The old entry is removed and the trimmed new text is added, then the list is sorted
        // again and the new text selected.
        m_references.erase(std::find(m_references.begin(), m_references.end(), old));
        m_references.push_back(text);
        SortItems(m_references);
        m_changed = true;
        ShowItems(m_references, text);
        return;
    }
    // A zero result from Rename leaves the list and the changed flag as they were.
    if (!m_types || m_types->Rename(ShownClass(), old, text) == 0)
        return;
    m_changed = true;
    ShowItems(m_types->Names(ShownClass()), text);
    const std::string appPath = m_workbench.AppPath();
    // If the name did not change after trimming, or the old type has no description template,
    // there is nothing to copy.
    if (old == text || !HasDescriptionTemplate(appPath, old))
        return;
    if (Prompt().Ask(this, QLatin1String(kCopyDescriptionQuestion)) == TAnswer::Yes)
        ReportErrors(this, [&] { CopyDescriptionTemplate(appPath, old, text); });
}

void TfrmItemEditor::DeleteClick()
{
    if (m_mode != TItemMode::References || !lbItems->currentItem())
        return;
    if (Prompt().Ask(this, QLatin1String(kDeleteItemQuestion)) != TAnswer::Yes)
        return;
    // Only the first entry equal to the selected text is removed; any duplicates stay.
    const auto found = std::find(m_references.begin(), m_references.end(), Selected());
    if (found != m_references.end())
        m_references.erase(found);
    m_changed = true;
    // After a delete the selection goes back to the first row.
    ShowItems(m_references, {});
}

bool TfrmItemEditor::SaveClick()
{
    // In reference mode the list is written. In type mode the types are saved and then the
    // workbench reloads its movements. With no loaded types nothing is written, and that still
    // counts as saved.
    const bool saved = ReportErrors(this, [this] {
        if (m_mode == TItemMode::References) {
            WriteReferenceList(m_workbench.AppPath(), m_references);
            return;
        }
        if (!m_types)
            return;
        m_types->Save(m_workbench.AppPath());
        m_workbench.LoadMovements();
    });
    if (saved)
        m_changed = false;
    return saved;
}

void TfrmItemEditor::done(int result)
{
    // Yes to the question closes as OK does, writing the list.
    if (result != QDialog::Accepted && m_changed &&
        !MayCloseAfterAsking(this, QLatin1String(kSaveChangesQuestion), [this] { return SaveClick(); }))
        return;
    // Accepting saves without asking, even when nothing changed. On both paths a failed save keeps
    // the dialog open.
    if (result == QDialog::Accepted && !SaveClick())
        return;
    TScriptableDialog::done(result);
}

} // namespace tavrin
