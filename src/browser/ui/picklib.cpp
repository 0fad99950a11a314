/*
 * Shows a modal list of the libraries in the library data folder and the description of the chosen
 * one. The constructor builds the widgets, wires the list and buttons and restores the saved
 * placement, and the destructor saves it again. Each show that the program itself asks for
 * rebuilds the list, leaving out the reference libraries when restricted and the one excluded
 * name, then selects the first row. A row change reloads the description, and Open or a double
 * click accepts only while a library is chosen. Callers set the filters and caption before exec
 * and read SelectedLibrary after it returns Accepted.
 */
#include "browser/ui/picklib.h"

#include "browser/libraryfunctions.h"
#include "browser/librarylist.h"
#include "gui/dialogplacement.h"
#include "gui/errorbox.h"
#include "gui/prompt.h"
#include "gui/widgets.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

#include <algorithm>

namespace tavrin {

namespace {


} // namespace

TfrmPickLib::TfrmPickLib(QWidget *parent)
    : TScriptableDialog(parent)
{
    setObjectName(QStringLiteral("frmPickLib"));
    setWindowTitle(QStringLiteral("Open library"));

    ListBox1 = new QListWidget(this);
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    moHead = new QPlainTextEdit(this);
    moHead->setObjectName(QStringLiteral("moHead"));
    moHead->setReadOnly(true);
    btnOpen = new QPushButton(QStringLiteral("&Open"), this);
    btnOpen->setObjectName(QStringLiteral("btnOpen"));
    btnOpen->setDefault(true);
    auto *cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("Button2"));

    auto *lists = new QGridLayout;
    lists->addWidget(new QLabel(QStringLiteral("Libraries"), this), 0, 0);
    lists->addWidget(new QLabel(QStringLiteral("Description"), this), 0, 1);
    lists->addWidget(ListBox1, 1, 0);
    lists->addWidget(moHead, 1, 1);
    lists->setColumnStretch(0, 2);
    lists->setColumnStretch(1, 3);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOpen);
    buttons->addWidget(cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(lists);
    layout->addLayout(buttons);
    resize(620, 360);

    // setCurrentRow in FormShow also emits this signal, so filling the list loads the first
    // library's description through ShowDescription.
    connect(ListBox1, &QListWidget::currentRowChanged, this, &TfrmPickLib::ShowDescription);
    // A double click goes through the same check as the Open button, so it accepts only while a
    // library is selected.
    connect(ListBox1, &QListWidget::itemDoubleClicked, this, &TfrmPickLib::OpenClick);
    connect(btnOpen, &QPushButton::clicked, this, &TfrmPickLib::OpenClick);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    // The placement restored from m_settings here is written back to the same settings object in
    // the destructor.
    RestoreDialogPlacement(*this, m_settings);
}

TfrmPickLib::~TfrmPickLib()
{
    // The save runs inside ReportErrors with no parent widget, as the wrapped call of a lambda,
    // not as a bare call in the destructor.
    ReportErrors(nullptr, [this] { SaveDialogPlacement(*this, m_settings); });
}

void TfrmPickLib::SetButtonCaption(const QString &caption)
{
    btnOpen->setText(caption);
}

std::string TfrmPickLib::SelectedLibrary() const
{
    const QListWidgetItem *item = ListBox1->currentItem();
    // An item must be both current and selected; a current row whose selection was cleared counts
    // as no choice, and so does an empty list.
    return item && item->isSelected() ? item->text().toStdString() : std::string();
}

void TfrmPickLib::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, for example when a minimized window is
    // restored, so re-exposing the dialog keeps the list and its selection instead of rebuilding
    // them.
    if (!event->spontaneous())
        FormShow();
}

void TfrmPickLib::FormShow()
{
    // The list is emptied first because the dialog can be shown more than once, and each show
    // would otherwise append the libraries again.
    ListBox1->clear();
    for (const std::string &library : ListLibraries(LibraryDataFolder())) {
        // The reference libraries are skipped only while SetRestricted(true) is in force.
        if (m_restricted && IsReferenceLibrary(library))
            continue;
        // The comparison is exact: a name differing only in letter case stays in the list.
        if (library == m_excludeLibrary)
            continue;
        ListBox1->addItem(QString::fromStdString(library));
    }
    // With no libraries there is no row to select, and the list stays without a current item.
    if (ListBox1->count() > 0)
        ListBox1->setCurrentRow(0);
    // The direct call covers the empty list, where no row change is signalled; it leaves moHead
    // empty because SelectedLibrary then returns an empty name.
    ShowDescription();
}

void TfrmPickLib::ShowDescription()
{
    const std::string library = SelectedLibrary();
    if (library.empty()) {
        moHead->clear();
        return;
    }
    try {
        // The description is read from disk again on every row change. TextLines joins the lines
        // that ReadLibraryDescription returns into the text shown.
        moHead->setPlainText(TextLines(ReadLibraryDescription(LibraryDataFolder(), library)));
    } catch (const std::exception &) {
        // A description that cannot be read is shown as none; the library itself is still there.
        moHead->clear();
    }
}

void TfrmPickLib::OpenClick()
{
    // Without a selected item the dialog stays open and only shows the message, so exec never
    // returns Accepted with an empty SelectedLibrary.
    if (SelectedLibrary().empty()) {
        Prompt().ShowMessage(this, QStringLiteral("Please click on choice in list"));
        return;
    }
    // accept ends exec with QDialog::Accepted, and the caller then reads SelectedLibrary.
    accept();
}

} // namespace tavrin
