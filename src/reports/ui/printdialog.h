#pragma once

// TfrmPrintDialog, "Print dialogue": chooses the report type and how to print it, and has the
// main window launch the generator for the current movement's class.

#include "gui/dialogscript.h"

#include <functional>
#include <string>
#include <vector>

class QAction;
class QButtonGroup;
class QMenu;
class QStatusBar;

namespace tavrin {

class TSettings;

// Print modes handed to the generator.
enum TPrintMode { pmPrint = 0, pmPreview = 1, pmPdf = 2, pmDesign = 3, pmOpen = 4, pmReportFile = 5 };

struct TPrintRequest {
    int mode = pmPreview;
    int reportType = 0;     // 0 table guide, 1 personal guide, 2 director instructions
    std::string reportName; // the generator's report name
    std::string reportPath; // mode 5: three characters, then the report file's path
};

class TfrmPrintDialog : public TScriptableDialog
{
    Q_OBJECT

public:
    TfrmPrintDialog(TSettings &settings, std::string appPath, int movementClass, QWidget *parent = nullptr);

    // Runs a request; the main window sets it to its LaunchGenerator.
    std::function<void(const TPrintRequest &)> launch;

    int reportType() const;
    std::string reportName() const;
    // Rebuilds the File menu's recent report items and the status bar.
    void rebuildMenu();
    QMenu *fileMenu() const { return m_fileMenu; }
    QString status() const;

    void launchMode(int mode);
    void standardDefaultClick();
    void recentClick(QAction *item);

protected:
    void showEvent(QShowEvent *event) override;

private:
    TSettings &m_settings;
    std::string m_appPath;
    int m_class;
    QButtonGroup *m_types = nullptr;
    QMenu *m_fileMenu = nullptr;
    QAction *Standarddefault1 = nullptr;
    QStatusBar *StatusBar1 = nullptr;
    std::vector<QAction *> m_recent;
};

} // namespace tavrin
