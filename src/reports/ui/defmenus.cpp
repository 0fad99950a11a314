/*
 * Lists the default report names so one can be chosen and renamed. Choosing a row copies its name
 * into the title field. Typing in that field renames the chosen entry in place, both in the list
 * and in the Windows-1252 copy that names() returns. Rows below the protected count send the
 * choice back to the previous row. OK and Cancel only close the dialog; the caller reads
 * selectedIndex() and names() afterwards.
 */
#include "reports/ui/defmenus.h"

#include "gui/prompt.h"
#include "gui/widgets.h"
#include "reports/ui/bandpage.h"
#include "store/encoding.h"

#include <QFormLayout>

#include <algorithm>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace tavrin {

namespace {

// Default names go into a line "name,settings", so they hold no comma; quotes are refused too.
bool NameCharacterAllowed(QChar c)
{
    // Control characters below 0x20 are refused as well, so a pasted tab or line break rejects the
    // whole edit.
    return c != QLatin1Char(',') && c != QLatin1Char('\'') && c != QLatin1Char('"') && c.unicode() >= 0x20;
}

} // namespace

TfrmDefMenus::TfrmDefMenus(std::vector<std::string> names, int selected, bool editable, int protectedCount,
                           QWidget *parent)
    : TScriptableDialog(parent),
      m_names(std::move(names)),
      m_selected(selected),
      m_editable(editable),
      m_protected(protectedCount)
{
    setObjectName(QStringLiteral("frmDefMenus"));
    setWindowTitle(QStringLiteral("Default reports"));
    auto *layout = new QVBoxLayout(this);
    lbDefaults = new QListWidget(this);
    lbDefaults->setObjectName(QStringLiteral("lbDefaults"));
    for (const std::string &name : m_names)
        lbDefaults->addItem(FromWindows1252(name));
    layout->addWidget(lbDefaults, 1);
    edName = new QLineEdit(this);
    edName->setObjectName(QStringLiteral("edName"));
    edName->setEnabled(editable);
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Title"), edName);
    layout->addLayout(form);
    Button1 = PlainButton(this, QStringLiteral("OK"), "Button1");
    Button1->setDefault(true);
    auto *cancel = PlainButton(this, QStringLiteral("Cancel"), "Button2");
    layout->addLayout(ButtonRow({Button1, cancel}));
    connect(Button1, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(lbDefaults, &QListWidget::currentRowChanged, this, &TfrmDefMenus::entryClicked);
    connect(edName, &QLineEdit::textEdited, this, &TfrmDefMenus::nameEdited);
    // The starting selection is applied only when it is a valid row. Otherwise no row is current,
    // and m_selected keeps its out-of-range value, which nameEdited then ignores.
    if (m_selected >= 0 && m_selected < lbDefaults->count()) {
        lbDefaults->setCurrentRow(m_selected);
        edName->setText(lbDefaults->item(m_selected)->text());
    }
    resize(360, 320);
}

void TfrmDefMenus::setButtonCaption(const QString &caption)
{
    Button1->setText(caption);
}

void TfrmDefMenus::showEvent(QShowEvent *event)
{
    TScriptableDialog::showEvent(event);
    if (edName->isEnabled()) {
        edName->selectAll();
        edName->setFocus();
    }
}

void TfrmDefMenus::entryClicked(int row)
{
    if (row < 0)
        return;
    // Protected entries cannot be chosen: the choice goes back to the previous one.
    if (row < m_protected) {
        // The blocker stops the reset from calling entryClicked again through currentRowChanged.
        QSignalBlocker blocker(lbDefaults);
        lbDefaults->setCurrentRow(m_selected);
        return;
    }
    m_selected = row;
    edName->setText(lbDefaults->item(row)->text());
    if (edName->isEnabled()) {
        edName->selectAll();
        edName->setFocus();
    }
}

void TfrmDefMenus::nameEdited(const QString &text)
{
    // With no entry chosen there is nothing to rename.
    if (m_selected < 0 || m_selected >= static_cast<int>(m_names.size()))
        return;
    if (!std::all_of(text.begin(), text.end(), NameCharacterAllowed)) {
        Prompt().ShowMessage(this, QLatin1String(kCharacterNotAllowed));
        // One bad character throws away the whole edit, not just that character: typing "A,B" puts
        // the old stored title back.
        edName->setText(FromWindows1252(m_names[static_cast<std::size_t>(m_selected)]));
        return;
    }
    m_names[static_cast<std::size_t>(m_selected)] = ToWindows1252(text);
    lbDefaults->item(m_selected)->setText(text);
}

} // namespace tavrin
