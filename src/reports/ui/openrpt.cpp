/*
 * Browses folders for a report file. The folder list holds ".." and the subfolders, and
 * double-clicking one moves there and refills both lists. The file list shows the files that match
 * the chosen extension pattern and that IsReportFileOf accepts for this report name. Selecting a
 * file copies its name into the read-only name field. Open, or a double-click on a file, stores
 * the absolute path in m_chosen and accepts; the caller reads chosenPath() afterwards.
 */
#include "reports/ui/openrpt.h"

#include "gui/prompt.h"
#include "gui/widgets.h"
#include "reports/reportfile.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace tavrin {

TfrmOpenRpt::TfrmOpenRpt(const std::string &currentFile, const std::string &reportName, QWidget *parent)
    : TScriptableDialog(parent), m_reportName(reportName)
{
    setObjectName(QStringLiteral("frmOpenRpt"));
    setWindowTitle(QStringLiteral("Open report"));
    auto *grid = new QGridLayout(this);
    edFolder = new QLineEdit(this);
    edFolder->setObjectName(QStringLiteral("edFolder"));
    edFolder->setReadOnly(true);
    lbFolders = new QListWidget(this);
    lbFolders->setObjectName(QStringLiteral("lbFolders"));
    lbFiles = new QListWidget(this);
    lbFiles->setObjectName(QStringLiteral("lbFiles"));
    edFileName = new QLineEdit(this);
    edFileName->setObjectName(QStringLiteral("edFileName"));
    edFileName->setReadOnly(true);
    cbExtensions = new QComboBox(this);
    cbExtensions->setObjectName(QStringLiteral("cbExtensions"));
    cbExtensions->addItem(QStringLiteral("Report files (*.rpt)"), QStringLiteral("*.rpt"));
    cbExtensions->addItem(QStringLiteral("All files (*.*)"), QStringLiteral("*"));
    auto *folderRow = new QHBoxLayout;
    folderRow->addWidget(new QLabel(QStringLiteral("Folder"), this));
    folderRow->addWidget(edFolder, 1);
    grid->addLayout(folderRow, 0, 0, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("Folders"), this), 1, 0);
    grid->addWidget(new QLabel(QStringLiteral("Report files"), this), 1, 1);
    grid->addWidget(lbFolders, 2, 0);
    grid->addWidget(lbFiles, 2, 1, 1, 2);
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("File name"), edFileName);
    form->addRow(QStringLiteral("File extensions"), cbExtensions);
    grid->addLayout(form, 3, 0, 1, 3);
    auto *open = PlainButton(this, QStringLiteral("Open"), "btnOpen");
    open->setDefault(true);
    auto *cancel = PlainButton(this, QStringLiteral("Cancel"), "btnCancel");
    auto *help = PlainButton(this, QStringLiteral("&Help"), "btnHelp");
    grid->addLayout(ButtonRow({open, cancel, help}), 4, 0, 1, 3);
    connect(open, &QPushButton::clicked, this, &TfrmOpenRpt::openClick);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(lbFiles, &QListWidget::currentTextChanged, edFileName, &QLineEdit::setText);
    connect(lbFiles, &QListWidget::itemDoubleClicked, this, &TfrmOpenRpt::openClick);
    connect(lbFolders, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem *item) { setFolder(QDir(m_folder).absoluteFilePath(item->text())); });
    connect(cbExtensions, &QComboBox::activated, this, &TfrmOpenRpt::fillFiles);

    const QFileInfo current(QString::fromStdString(currentFile));
    // With no current file the browser starts in the home folder. Otherwise it starts in the
    // current file's folder, with that file selected if the filter lists it.
    setFolder(currentFile.empty() ? QDir::homePath() : current.absolutePath());
    const auto found = lbFiles->findItems(current.fileName(), Qt::MatchExactly);
    if (!currentFile.empty() && !found.isEmpty())
        lbFiles->setCurrentItem(found.front());
    resize(560, 420);
}

void TfrmOpenRpt::setFolder(const QString &folder)
{
    // Cleaning the path stops ".." steps from piling up in the folder shown.
    m_folder = QDir::cleanPath(folder);
    edFolder->setText(m_folder);
    fillFolders();
    fillFiles();
}

void TfrmOpenRpt::fillFolders()
{
    lbFolders->clear();
    // ".." is always first, so the user can climb even out of a folder with no subfolders.
    lbFolders->addItem(QStringLiteral(".."));
    for (const QString &name : QDir(m_folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase))
        lbFolders->addItem(name);
}

void TfrmOpenRpt::fillFiles()
{
    lbFiles->clear();
    // The name field is emptied so it never shows a file from the previous listing.
    edFileName->clear();
    const QString pattern = cbExtensions->currentData().toString();
    const QDir dir(m_folder);
    // A file passes on what IsReportFileOf finds for the report name, not on its name. Under "All
    // files" a report file with any extension still appears, while a .rpt file of another report
    // does not.
    for (const QFileInfo &file : dir.entryInfoList({pattern}, QDir::Files, QDir::Name | QDir::IgnoreCase))
        if (IsReportFileOf(file.absoluteFilePath().toStdString(), m_reportName))
            lbFiles->addItem(file.fileName());
}

void TfrmOpenRpt::openClick()
{
    QListWidgetItem *item = lbFiles->currentItem();
    // Without a selected file the message is shown and the dialog stays open.
    if (!item) {
        Prompt().ShowMessage(this, QStringLiteral("Please select the required file"));
        return;
    }
    m_chosen = QDir(m_folder).absoluteFilePath(item->text()).toStdString();
    accept();
}

} // namespace tavrin
