#pragma once

// TfrmOpenRpt, "Open report": picks a report file of one report. Only archives whose first
// member belongs to that report are listed, whatever their file name.

#include "gui/dialogscript.h"

#include <string>

class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace tavrin {

class TfrmOpenRpt : public TScriptableDialog
{
    Q_OBJECT

public:
    TfrmOpenRpt(const std::string &currentFile, const std::string &reportName, QWidget *parent = nullptr);

    // The folder shown and the file chosen on OK.
    QString folder() const { return m_folder; }
    std::string chosenPath() const { return m_chosen; }
    void setFolder(const QString &folder);
    void openClick();

private:
    void fillFiles();
    void fillFolders();

    std::string m_reportName;
    QString m_folder;
    std::string m_chosen;
    QLineEdit *edFolder = nullptr;
    QListWidget *lbFolders = nullptr;
    QListWidget *lbFiles = nullptr;
    QLineEdit *edFileName = nullptr;
    QComboBox *cbExtensions = nullptr;
};

} // namespace tavrin
