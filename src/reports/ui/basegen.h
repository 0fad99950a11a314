#pragma once

// TfrmBaseGen: the report generator window. It shows the settings of one guide generator on its
// notebook pages, writes the data file from the current movement, builds or keeps the layout,
// and prints, previews or writes a PDF file; the four guide windows are its variants.

#include "gui/dialogscript.h"
#include "reports/guidegenerator.h"

#include <memory>
#include <string>
#include <vector>

class QAction;
class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QMenu;
class QMenuBar;
class QPrinter;
class QPushButton;
class QTabWidget;
class QToolBar;

namespace tavrin {

class TBandPage;
class TMovementFile;
class TSettings;

// What a generator works from: the data folder, the settings store, the current movement and
// what the report functions print.
struct TGuideContext {
    std::string appPath;
    TSettings *settings = nullptr;
    TMovementFile *movement = nullptr;
    TReportFunctions functions;
};

class TfrmBaseGen : public TScriptableDialog
{
    Q_OBJECT

public:
    ~TfrmBaseGen() override;

    TGuideGenerator &generator() { return *m_generator; }
    const std::vector<std::string> &records() const { return m_records; }
    bool openFailed() const { return m_generator->openFailed(); }
    QString fCaption() const;

    // The show step: opens the current report file when it changed, enables the print commands
    // when there are records.
    void FormShow();
    bool printEnabled() const;

    void Button1Click(); // Print
    void Button2Click(); // Print preview
    void BitBtn8Click(); // Regenerate
    void Button5Click(); // Design
    void Printtofile();
    void Exportrawdata(const std::string &fileName);
    void AutoGenerate1Click();

    void Open1Click();
    void Save1Click();
    void SaveAs1Click();
    void New1Click();
    // Opens the report file; false (after the message) when it is not a valid one.
    bool OpenReport(const std::string &path);
    void selectDefault(int index);
    void saveAsDefault();
    void deleteDefault();

    // The PDF file Printtofile writes.
    std::string pdfFileName() const;

protected:
    TfrmBaseGen(GuideVariant variant, const std::string &reportName, TGuideContext context, QWidget *parent);
    // Fills the record list from the current movement.
    virtual void LoadFile();
    // Shows the print dialog for the printer; false when the user cancels.
    virtual bool choosePrinter(QPrinter &printer);

    void closeEvent(QCloseEvent *event) override;

private:
    QMenuBar *buildMenus();
    void buildPages();
    QWidget *sortPage();
    QWidget *paperPage();
    void refreshAll();
    void refreshPaper();
    void settingsEdited();
    void setCaption();
    void rebuildRecentMenu();
    void rebuildDefaultsMenu();
    bool askToSave();
    bool prepare();
    void openRecent(int position);
    void exportRawDataClick();
    void dataLayoutClick();
    void runDesigner();
    TPagedReport paged() const;

    TGuideContext m_context;
    std::unique_ptr<TGuideGenerator> m_generator;
    std::vector<std::string> m_records;
    bool m_refreshing = false;

    QTabWidget *Notebook = nullptr;
    std::vector<TBandPage *> m_bands;
    QWidget *m_groupPage = nullptr;
    QCheckBox *cbColHeaders = nullptr;
    QCheckBox *cbTitlesUnderline = nullptr;
    QComboBox *m_sortBoxes[3] = {};
    QCheckBox *m_ascending[3] = {};
    QCheckBox *cbG1 = nullptr;
    QCheckBox *cbGroupHeader = nullptr;
    QCheckBox *cbNewPage = nullptr;
    QCheckBox *cbNewColumn = nullptr;
    QComboBox *Pagesize = nullptr;
    QComboBox *PageOrient = nullptr;
    QComboBox *UnitMeasure = nullptr;
    QComboBox *ColumnCount = nullptr;
    QDoubleSpinBox *m_margins[4] = {};
    QLabel *lblPageWidth = nullptr;
    QLabel *lblPageHeight = nullptr;
    QLabel *lblColumnWidth = nullptr;
    QPushButton *Button1 = nullptr;
    QPushButton *Button2 = nullptr;
    QPushButton *BitBtn8 = nullptr;
    QPushButton *Button5 = nullptr;
    QAction *AutoGenerate1 = nullptr;
    QAction *m_designAction = nullptr;
    QMenu *m_fileMenu = nullptr;
    QMenu *m_defaultsMenu = nullptr;
    std::vector<QAction *> m_recentActions;
    QAction *m_recentSeparator = nullptr;
    QToolBar *m_toolBar = nullptr;
};

// Table guide cards of a pairs movement; also the pairs director's instructions.
class TfrmGenUserGuide : public TfrmBaseGen
{
    Q_OBJECT
public:
    TfrmGenUserGuide(int reportType, TGuideContext context, QWidget *parent = nullptr);
};

// Table guide cards of an individuals movement; also its director's instructions.
class TfrmGenIndivGuide : public TfrmBaseGen
{
    Q_OBJECT
public:
    TfrmGenIndivGuide(int reportType, TGuideContext context, QWidget *parent = nullptr);
};

// Personal guide cards of the pairs.
class TfrmGenPersonGuide : public TfrmBaseGen
{
    Q_OBJECT
public:
    explicit TfrmGenPersonGuide(TGuideContext context, QWidget *parent = nullptr);
};

// Personal guide cards of the players of an individuals movement.
class TfrmGenPlayerGuide : public TfrmBaseGen
{
    Q_OBJECT
public:
    explicit TfrmGenPlayerGuide(TGuideContext context, QWidget *parent = nullptr);
};

// The generator for a report type (0 table, 1 personal, 2 director) and movement class.
std::unique_ptr<TfrmBaseGen> CreateGenerator(int reportType, int movementClass, TGuideContext context,
                                             QWidget *parent);

} // namespace tavrin
