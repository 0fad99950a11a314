#pragma once

// What a report generator keeps on disk: report files (a zip with the settings string and the
// layout), the layout as JSON, the default reports of a report and its recent report files.

#include "reports/reportlayout.h"

#include <stdexcept>
#include <string>
#include <vector>

namespace tavrin {

class TSettings;

// A report file that cannot be used; the message is the one the user sees.
class EReportFile : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// The layout member: a JSON document, {"format": "tavrin-report-layout", "version": 1, ...}.
std::string LayoutToJson(const TReportLayout &layout);
// Throws EConvertError for anything that is not such a document of sane size and values.
TReportLayout LayoutFromJson(const std::string &json);
constexpr std::size_t kMaxLayoutBytes = 4 * 1024 * 1024;

struct TReportFileContent {
    std::string settings; // the settings string, "&" first
    TReportLayout layout;
};

// AppPath + "/reports": the shipped and the user's report files.
std::string ReportsFolder(const std::string &appPath);
// A folder of its own under it where members are written before zipping and read after
// extracting; emptied before every open, so it must not be the reports folder itself.
std::string StagingFolder(const std::string &appPath);

// Writes the two members N.txt and N.rtm into the staging folder and the archive `path` from
// them, replacing it whole. Throws EInOutError when anything cannot be written.
void SaveReportFile(const std::string &path, const std::string &reportName, const TReportFileContent &content,
                    const std::string &stagingFolder);

// Empties the staging folder and reads the report file. Throws EReportFile "Not a valid members
// report file" when it has no settings member for this report, and "Not a valid N report file"
// when it is no archive, holds any other member or one too large, or its layout does not load.
TReportFileContent OpenReportFile(const std::string &path, const std::string &reportName,
                                  const std::string &stagingFolder);

// True when the archive's first member is named N + "." + anything: a report file of report N.
bool IsReportFileOf(const std::string &path, const std::string &reportName);

// A report's default reports: AppPath + "/data/" + N + ".mnu", one "name,settings" a line.
struct TDefaultReport {
    std::string name;
    std::string settings;
};
std::string DefaultsFilePath(const std::string &appPath, const std::string &reportName);
std::vector<TDefaultReport> ReadDefaultReports(const std::string &path);
void WriteDefaultReports(const std::string &path, const std::vector<TDefaultReport> &defaults);

// The five recent report files of report N ("Profile"/N1..N5, newest first; empty: none).
std::vector<std::string> RecentReportFiles(const TSettings &settings, const std::string &reportName);
// Puts `path` first, dropping an older entry of the same path and anything past the fifth.
void PushRecentReportFile(TSettings &settings, const std::string &reportName, const std::string &path);

} // namespace tavrin
