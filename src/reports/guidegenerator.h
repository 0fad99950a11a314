#pragma once

// The state of one report generator: its settings, layout, current report file or default
// report, and what it does with them. The generator window shows and edits this; the `tavrin
// guide` command drives it without a window.

#include "reports/reportfile.h"
#include "reports/reportpages.h"

#include <memory>
#include <string>
#include <vector>

namespace tavrin {

class TMovementFile;
class TSettings;

class TGuideGenerator
{
public:
    // `reportName` is the variant's report name or, for director instructions, its second one.
    TGuideGenerator(GuideVariant variant, std::string reportName, std::string appPath, TSettings &settings,
                    const TTextMetrics &metrics = EstimatedMetrics());

    const TGuideVariantInfo &info() const { return *m_info; }
    const std::string &reportName() const { return m_reportName; }
    const TReportFields &fields() const { return m_fields; }
    TReportSettings &settings() { return m_settings; }
    const TReportSettings &settings() const { return m_settings; }
    const TReportLayout &layout() const { return m_layout; }
    const std::string &currentFile() const { return m_currentFile; }
    const std::string &defaultName() const { return m_defaultName; }
    bool openFailed() const { return m_openFailed; }
    const std::string &appPath() const { return m_appPath; }

    // The first start of the window: the current file of "profile"/N, else the first default
    // report (the first time) or the stored settings.
    void start();
    // Every setting back to its default ("setup" values of the store).
    void resetToDefaults();
    // Reset, then restore what the string holds; "setup"/"unit" follows the string's paper.
    void applySettings(const std::string &text);
    std::string settingsString() const;
    // True when the settings differ from those last stored in "setup"/N.
    bool settingsChanged() const;
    void storeSettings();

    // The records from the movement, in the chosen order, written to the data file.
    std::vector<std::string> buildPipelineFile(TMovementFile &movement);
    // The records in the chosen order, without writing the data file.
    std::vector<std::string> orderedRecords(TMovementFile &movement) const;
    std::string dataFilePath() const;
    // Rebuilds the layout from the settings; false (layout unchanged) when no detail field is
    // chosen.
    bool buildLayout();
    void setLayout(TReportLayout layout) { m_layout = std::move(layout); }

    // Opens a report file: settings and layout from it, current file := path. On failure the
    // defaults and an empty layout remain, "profile"/N is cleared and EReportFile is thrown.
    void openReportFile(const std::string &path);
    // Writes the current settings and layout to `path` and makes it the current file; Auto
    // Generate goes off. Throws EInOutError.
    void saveReportFile(const std::string &path);
    // Clears the current file and the default name, settings back to defaults, Auto Generate on.
    void newReport();

    // The default reports (AppPath/data/N.mnu, or the shipped ones while it does not exist).
    const std::vector<TDefaultReport> &defaults() const { return m_defaults; }
    int protectedDefaults() const { return m_info->protectedDefaults; }
    // Applies default `index` (from 0), builds the layout and clears the current file.
    void selectDefault(int index);
    // Replaces default `index` or, past the end, appends one, with the current settings.
    void saveAsDefault(int index, const std::string &name);
    // False for a protected default.
    bool deleteDefault(int index);
    int findDefault(const std::string &name) const;

    // "<caption> Report file: path", "<caption> Report: name" or "<caption> UnNamed report".
    std::string caption() const;
    // The paged report of the records with the current layout.
    TPagedReport paginate(const std::vector<std::string> &records, TReportFunctions functions) const;

private:
    void loadDefaults();
    void saveDefaults();

    const TGuideVariantInfo *m_info;
    std::string m_reportName;
    std::string m_appPath;
    TSettings &m_store;
    TReportFields m_fields;
    TReportSettings m_settings;
    TReportLayout m_layout;
    std::string m_currentFile;
    std::string m_defaultName;
    bool m_openFailed = false;
    std::vector<TDefaultReport> m_defaults;
};

// The shipped default reports of report N, read from the shipped reference data.
std::vector<TDefaultReport> ShippedDefaultReports(const std::string &reportName);

} // namespace tavrin
