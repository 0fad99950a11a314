/*
 * Keeps one guide generator's state in line with the settings store: its settings, its layout, the
 * current report file or chosen default report, and the list of default reports. The constructor
 * resets the settings from the store, starts with an empty layout and loads the defaults. start()
 * then picks what to show from "profile"/N, the "setup"/N string or the first default. Opening,
 * saving, selecting and storing change the settings, current file and default name together, which
 * is what caption() reports. orderedRecords and buildPipelineFile turn a movement into sorted
 * records, and paginate lays out records with the current layout.
 */
#include "reports/guidegenerator.h"

#include "store/errors.h"
#include "store/paths.h"
#include "store/settingkeys.h"
#include "store/settings.h"
#include "store/textfile.h"
#include "store/zip.h"

#include <QFileInfo>

namespace tavrin {

namespace {

// Fallback for reads of "setup"/N, so getting it back means no settings string has been stored for
// this report.
constexpr const char *kNoSettings = "&";

bool FileExists(const std::string &path)
{
    // An empty path is refused without asking the file system, and a directory counts as missing.
    return !path.empty() && QFileInfo(QString::fromStdString(path)).isFile();
}

// Each non-empty line is "name,settings", split at its first comma, so "A,x,y" gives name "A" with
// settings "x,y". A line with no comma gives empty settings.
std::vector<TDefaultReport> ParseDefaults(const std::string &bytes)
{
    std::vector<TDefaultReport> defaults;
    for (std::string_view line : SplitLines(bytes)) {
        if (line.empty())
            continue;
        const std::size_t comma = line.find(',');
        defaults.push_back({std::string(line.substr(0, comma)),
                            comma == std::string_view::npos ? std::string() : std::string(line.substr(comma + 1))});
    }
    return defaults;
}

} // namespace

std::vector<TDefaultReport> ShippedDefaultReports(const std::string &reportName)
{
    // Any failure to open the archive or read N.mnu gives an empty list rather than an exception.
    try {
        const TZipArchive archive(JoinPath(JoinPath(InstallPath(), kDataFolderName), "data.zip"));
        return ParseDefaults(archive.ReadEntry(reportName + ".mnu"));
    } catch (const std::exception &) {
        return {};
    }
}

TGuideGenerator::TGuideGenerator(GuideVariant variant, std::string reportName, std::string appPath,
                                 TSettings &settings, const TTextMetrics &metrics)
    : m_info(&GuideVariantInfo(variant)),
      m_reportName(std::move(reportName)),
      m_appPath(std::move(appPath)),
      m_store(settings),
      m_fields(*m_info, metrics)
{
    // Settings must exist before this line, because EmptyLayout reads their paper.
    resetToDefaults();
    m_layout = EmptyLayout(m_settings.paper);
    loadDefaults();
}

void TGuideGenerator::resetToDefaults()
{
    // Rebuilds every setting from the field list and the store's report defaults, dropping the
    // previous values.
    m_settings = DefaultSettings(m_fields, ReadReportDefaults(m_store));
}

void TGuideGenerator::applySettings(const std::string &text)
{
    // Resets first, so entries missing from the string take defaults rather than keeping earlier
    // values.
    resetToDefaults();
    ReadSettingsString(text, m_settings, m_fields);
    // Only a string containing "#20" updates the stored report unit.
    if (text.find("#20") != std::string::npos)
        m_store.WriteInteger(keys::kSetupSection, keys::kReportUnit, m_settings.paper.unit);
}

std::string TGuideGenerator::settingsString() const
{
    return WriteSettingsString(m_settings, m_fields);
}

bool TGuideGenerator::settingsChanged() const
{
    // A report never stored compares against the fallback and so counts as changed.
    return settingsString() != m_store.ReadString(keys::kSetupSection, m_reportName, kNoSettings);
}

void TGuideGenerator::storeSettings()
{
    m_store.WriteString(keys::kSetupSection, m_reportName, settingsString());
}

void TGuideGenerator::start()
{
    m_currentFile = m_store.ReadString("profile", m_reportName, "");
    const bool neverSet = m_store.ReadString(keys::kSetupSection, m_reportName, kNoSettings) == kNoSettings;
    // The first default is used only when there is no current file, nothing has been stored yet
    // and at least one default exists.
    if (m_currentFile.empty() && neverSet && !m_defaults.empty()) {
        applySettings(m_defaults.front().settings);
        storeSettings();
        m_defaultName = m_defaults.front().name;
        buildLayout();
        return;
    }
    const std::string stored = m_store.ReadString(keys::kSetupSection, m_reportName, kNoSettings);
    if (m_currentFile.empty()) {
        applySettings(stored);
        buildLayout();
        return;
    }
    try {
        openReportFile(m_currentFile);
    } catch (const EReportFile &) {
        // openReportFile has already stored the default settings. `stored` was read before that,
        // so the earlier settings are shown while the store holds the defaults until the next
        // storeSettings.
        applySettings(stored);
        buildLayout();
    }
}

std::string TGuideGenerator::dataFilePath() const
{
    return DataFilePath(m_appPath, m_info->variant);
}

std::vector<std::string> TGuideGenerator::orderedRecords(TMovementFile &movement) const
{
    const std::vector<TSortLevel> levels(m_settings.sort.begin(), m_settings.sort.end());
    // Records come in round and table order and are then sorted by the chosen levels over the data
    // fields.
    return OrderRecords(GuideRecords(m_info->variant, movement), m_fields.dataFields(), levels);
}

std::vector<std::string> TGuideGenerator::buildPipelineFile(TMovementFile &movement)
{
    std::vector<std::string> records = orderedRecords(movement);
    WriteDataFile(dataFilePath(), records);
    return records;
}

bool TGuideGenerator::buildLayout()
{
    std::optional<TReportLayout> layout = BuildLayout(m_settings, m_fields);
    // The current layout stays in place when BuildLayout yields nothing.
    if (!layout)
        return false;
    m_layout = std::move(*layout);
    return true;
}

void TGuideGenerator::openReportFile(const std::string &path)
{
    resetToDefaults();
    m_layout = EmptyLayout(m_settings.paper);
    // Cleared before opening, so a failed open leaves no earlier file or default name in the
    // caption.
    m_currentFile.clear();
    m_defaultName.clear();
    try {
        TReportFileContent content = OpenReportFile(path, m_reportName, StagingFolder(m_appPath));
        ReadSettingsString(content.settings, m_settings, m_fields);
        m_layout = std::move(content.layout);
        m_currentFile = path;
        m_openFailed = false;
        // Storing the settings read from the file makes settingsChanged false right after the
        // open.
        storeSettings();
    } catch (const EReportFile &) {
        // Reset again because the settings may already hold part of the file when the throw comes.
        resetToDefaults();
        m_layout = EmptyLayout(m_settings.paper);
        storeSettings();
        m_store.WriteString("profile", m_reportName, "");
        m_openFailed = true;
        // Rethrown so start() can fall back to the stored settings.
        throw;
    }
}

void TGuideGenerator::saveReportFile(const std::string &path)
{
    // Turned off before settingsString, so the saved file holds it off. If the write throws, it
    // stays off and the current file is unchanged.
    m_settings.autoGenerate = false;
    SaveReportFile(path, m_reportName, {settingsString(), m_layout}, StagingFolder(m_appPath));
    m_currentFile = path;
    m_defaultName.clear();
}

void TGuideGenerator::newReport()
{
    resetToDefaults();
    m_settings.autoGenerate = true;
    m_currentFile.clear();
    m_defaultName.clear();
}

void TGuideGenerator::loadDefaults()
{
    const std::string path = DefaultsFilePath(m_appPath, m_reportName);
    // A user defaults file replaces the shipped list entirely; the two are not merged.
    m_defaults = FileExists(path) ? ReadDefaultReports(path) : ShippedDefaultReports(m_reportName);
}

void TGuideGenerator::saveDefaults()
{
    WriteDefaultReports(DefaultsFilePath(m_appPath, m_reportName), m_defaults);
}

int TGuideGenerator::findDefault(const std::string &name) const
{
    for (std::size_t index = 0; index < m_defaults.size(); ++index)
        if (SameName(m_defaults[index].name, name))
            return static_cast<int>(index);
    return -1;
}

void TGuideGenerator::selectDefault(int index)
{
    if (index < 0 || index >= static_cast<int>(m_defaults.size()))
        throw ERangeError("No default report " + std::to_string(index + 1));
    m_currentFile.clear();
    applySettings(m_defaults[static_cast<std::size_t>(index)].settings);
    m_store.WriteString("Profile", m_reportName, "");
    storeSettings();
    m_defaultName = m_defaults[static_cast<std::size_t>(index)].name;
    buildLayout();
}

void TGuideGenerator::saveAsDefault(int index, const std::string &name)
{
    m_settings.autoGenerate = true;
    const TDefaultReport entry{name, settingsString()};
    // Any index outside the list, including a negative one, appends: with 3 defaults, index 5 adds
    // entry 3.
    if (index >= 0 && index < static_cast<int>(m_defaults.size()))
        m_defaults[static_cast<std::size_t>(index)] = entry;
    else
        m_defaults.push_back(entry);
    // Once written, this file is what loadDefaults reads instead of the shipped list.
    saveDefaults();
    m_defaultName = name;
}

bool TGuideGenerator::deleteDefault(int index)
{
    // With protectedDefaults 2, indices 0 and 1 return false and nothing is written.
    if (index < protectedDefaults() || index >= static_cast<int>(m_defaults.size()))
        return false;
    m_defaults.erase(m_defaults.begin() + index);
    saveDefaults();
    return true;
}

std::string TGuideGenerator::caption() const
{
    // A current file takes priority over a default name.
    if (!m_currentFile.empty())
        return std::string(m_info->caption) + " Report file: " + m_currentFile;
    if (!m_defaultName.empty())
        return std::string(m_info->caption) + " Report: " + m_defaultName;
    return std::string(m_info->caption) + " UnNamed report";
}

TPagedReport TGuideGenerator::paginate(const std::vector<std::string> &records, TReportFunctions functions) const
{
    return PaginateReport(m_layout, m_fields.dataFields(), records, std::move(functions));
}

} // namespace tavrin
