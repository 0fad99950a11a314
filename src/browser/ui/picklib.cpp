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

    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("ListBox1"));
    m_head = new QPlainTextEdit(this);
    m_head->setObjectName(QStringLiteral("moHead"));
    m_head->setReadOnly(true);
    m_open = new QPushButton(QStringLiteral("&Open"), this);
    m_open->setObjectName(QStringLiteral("btnOpen"));
    m_open->setDefault(true);
    auto *cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("Button2"));

    auto *lists = new QGridLayout;
    lists->addWidget(new QLabel(QStringLiteral("Libraries"), this), 0, 0);
    lists->addWidget(new QLabel(QStringLiteral("Description"), this), 0, 1);
    lists->addWidget(m_list, 1, 0);
    lists->addWidget(m_head, 1, 1);
    lists->setColumnStretch(0, 2);
    lists->setColumnStretch(1, 3);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_open);
    buttons->addWidget(cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(lists);
    layout->addLayout(buttons);
    resize(620, 360);

    connect(m_list, &QListWidget::currentRowChanged, this, &TfrmPickLib::ShowDescription);
    connect(m_list, &QListWidget::itemDoubleClicked, this, &TfrmPickLib::OpenClick);
    connect(m_open, &QPushButton::clicked, this, &TfrmPickLib::OpenClick);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    RestoreDialogPlacement(*this, m_settings);
}

TfrmPickLib::~TfrmPickLib()
{
    ReportErrors(nullptr, [this] { SaveDialogPlacement(*this, m_settings); });
}

void TfrmPickLib::SetButtonCaption(const QString &caption)
{
    m_open->setText(caption);
}

std::string TfrmPickLib::SelectedLibrary() const
{
    const QListWidgetItem *item = m_list->currentItem();
    return item && item->isSelected() ? item->text().toStdString() : std::string();
}

void TfrmPickLib::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous())
        FormShow();
}

void TfrmPickLib::FormShow()
{
    m_list->clear();
    for (const std::string &library : ListLibraries(LibraryDataFolder())) {
        if (m_restricted && IsReferenceLibrary(library))
            continue;
        if (library == m_excludeLibrary)
            continue;
        m_list->addItem(QString::fromStdString(library));
    }
    if (m_list->count() > 0)
        m_list->setCurrentRow(0);
    ShowDescription();
}

void TfrmPickLib::ShowDescription()
{
    const std::string library = SelectedLibrary();
    if (library.empty()) {
        m_head->clear();
        return;
    }
    try {
        m_head->setPlainText(TextLines(ReadLibraryDescription(LibraryDataFolder(), library)));
    } catch (const std::exception &) {
        // A description that cannot be read is shown as none; the library itself is still there.
        m_head->clear();
    }
}

void TfrmPickLib::OpenClick()
{
    if (SelectedLibrary().empty()) {
        Prompt().ShowMessage(this, QStringLiteral("Please click on choice in list"));
        return;
    }
    accept();
}

} // namespace tavrin
