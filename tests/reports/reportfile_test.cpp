/*
 * Tests the report file format. It covers the layout's JSON form, the archive that pairs a
 * settings text with a layout under a report name, the staging folder the archive passes through,
 * the recent-file list kept in TSettings, and the default-report menus. SampleLayout builds one
 * layout from default settings, so every test saves and compares the same thing.
 */
#include "reports/reportfile.h"
#include "store/settings.h"
#include "store/zip.h"
#include "testsupport.h"
#include "guidemovements.h"

#include <QDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

using namespace tavrin;
using namespace tavrin::test;

namespace {

// Uses the pairs table variant with three detail items, one page header item, grouping with a
// group header and column titles, on two columns. The JSON therefore has a group, titles and more
// than one band with elements.
TReportLayout SampleLayout()
{
    TReportFields fields(GuideVariantInfo(GuideVariant::PairsTable), EstimatedMetrics());
    TReportSettings settings = DefaultSettings(fields, TReportDefaults{});
    for (const char *caption : {"round", "table", "nsmove1"})
        IncludeItem(settings, bandDetail, caption);
    // A negative width; the layout test shows -40 giving an element 40 wide.
    settings.bands[bandDetail].included[0].width = -30;
    // Copies the seventh page-header source item without removing it from source, unlike
    // IncludeItem.
    settings.bands[bandHeader].included.push_back(settings.bands[bandHeader].source.at(6));
    settings.group = settings.groupHeader = settings.columnTitles = true;
    settings.paper.columns = 2;
    // BuildLayout returns an optional, which the layout test shows is empty when no detail item is
    // included; three are included here.
    return *BuildLayout(settings, fields);
}

} // namespace

TEST(ReportFile, LayoutJsonRoundTrips)
{
    const TReportLayout layout = SampleLayout();
    EXPECT_EQ(LayoutFromJson(LayoutToJson(layout)), layout);
}

TEST(ReportFile, MalformedLayoutsAreRefused)
{
    const std::string good = LayoutToJson(SampleLayout());
    // Each case changes one fragment of the good JSON. EXPECT_NE names the fragment if
    // LayoutToJson stops writing it in that form.
    const auto replaced = [&](const std::string &from, const std::string &to) {
        std::string text = good;
        const auto at = text.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return text.replace(at, from.size(), to);
    };
    // The cases, in order: empty text, an array, a header with version 2 and nothing else, the
    // version as a string, an unknown element kind, 9 columns, a saveOrder of 1e12, an unknown
    // alignment letter, and text one byte over kMaxLayoutBytes.
    const std::string cases[] = {
        "",
        "[]",
        "{\"format\": \"tavrin-report-layout\", \"version\": 2}",
        replaced("\"version\": 1", "\"version\": \"1\""),
        replaced("\"kind\": \"dataText\"", "\"kind\": \"picture\""),
        replaced("\"columns\": 2", "\"columns\": 9"),
        replaced("\"saveOrder\": 1", "\"saveOrder\": 1e12"),
        replaced("\"alignment\": \"l\"", "\"alignment\": \"q\""),
        std::string(kMaxLayoutBytes + 1, ' '),
    };
    for (const std::string &text : cases)
        EXPECT_THROW(LayoutFromJson(text), std::exception) << text.substr(0, 80);
}

TEST(ReportFile, SaveThenOpenGivesTheSameSettingsAndLayout)
{
    ScratchFolder folder;
    const std::string staging = folder.file("reports");
    const TReportFileContent content{"&,#2,Arial,10,0,0,20,2,#20,4,0,1,0,50,50,50,50", SampleLayout()};
    SaveReportFile(folder.file("mine.rpt"), "TableGuide", content, staging);
    // The saved .txt holds the settings with each comma turned into CRLF, so "&,#2,Arial" begins
    // as &, CRLF, #2, CRLF, Arial.
    EXPECT_EQ(ReadBytes(staging + "/TableGuide.txt").substr(0, 12), "&\r\n#2\r\nArial");

    // Opening unpacks through the same staging folder and gives back the settings text and layout
    // unchanged.
    const TReportFileContent read = OpenReportFile(folder.file("mine.rpt"), "TableGuide", staging);
    EXPECT_EQ(read.settings, content.settings);
    EXPECT_EQ(read.layout, content.layout);
    // IsReportFileOf checks the report name inside the archive, so the same file is not a
    // PersonGuide file.
    EXPECT_TRUE(IsReportFileOf(folder.file("mine.rpt"), "TableGuide"));
    EXPECT_FALSE(IsReportFileOf(folder.file("mine.rpt"), "PersonGuide"));
}

// The staging folder sits inside the app folder beside the reports folder. Opening clears the
// staging folder, as the next test shows, and must leave the saved .rpt in ReportsFolder in place.
TEST(ReportFile, OpeningEmptiesOnlyTheStagingFolderNotTheReportFilesBesideIt)
{
    ScratchFolder folder;
    const std::string appPath = folder.file("app");
    std::filesystem::create_directories(ReportsFolder(appPath));
    const std::string kept = ReportsFolder(appPath) + "/mine.rpt";
    SaveReportFile(kept, "TableGuide", {"&,#2,Arial,10,0,0,20,2,#20,4,0,1,0,50,50,50,50", SampleLayout()},
                   StagingFolder(appPath));
    OpenReportFile(kept, "TableGuide", StagingFolder(appPath));
    EXPECT_TRUE(std::filesystem::exists(kept));
}

TEST(ReportFile, UntrustedReportFilesAreRefusedAndStagingEmptied)
{
    ScratchFolder folder;
    const std::string staging = folder.file("reports");
    QDir().mkpath(QString::fromStdString(staging));
    // leftover.txt plays an earlier unpack; it must be gone after the failing opens.
    WriteBytes(staging + "/leftover.txt", "old");
    const std::string layout = LayoutToJson(SampleLayout());
    // Writes a zip with the given entries under folder and returns its path.
    const auto archive = [&](const std::string &name, std::vector<std::pair<std::string, std::string>> members) {
        TZipWriter writer(folder.file(name));
        for (auto &[entry, bytes] : members)
            writer.AddBytes(entry, bytes);
        writer.Commit();
        return folder.file(name);
    };
    struct Case {
        std::string path;
        std::string message;
    };
    // Every case fails with EReportFile: a missing file, entries for another report name, an extra
    // entry, a name climbing out of staging, no settings text, a broken layout and no layout. Only
    // the case without settings text has a different message.
    const Case cases[] = {
        {folder.file("missing.rpt"), "Not a valid TableGuide report file"},
        {archive("other.rpt", {{"PersonGuide.txt", "&"}, {"PersonGuide.rtm", layout}}), "Not a valid TableGuide report file"},
        {archive("extra.rpt", {{"TableGuide.txt", "&"}, {"TableGuide.rtm", layout}, {"run.sh", "x"}}),
         "Not a valid TableGuide report file"},
        {archive("climb.rpt", {{"../TableGuide.txt", "&"}}), "Not a valid TableGuide report file"},
        {archive("nosettings.rpt", {{"TableGuide.rtm", layout}}), "Not a valid members report file"},
        {archive("badlayout.rpt", {{"TableGuide.txt", "&"}, {"TableGuide.rtm", "{\"format\": 1"}}),
         "Not a valid TableGuide report file"},
        {archive("nolayout.rpt", {{"TableGuide.txt", "&"}}), "Not a valid TableGuide report file"},
    };
    WriteBytes(folder.file("plain.rpt"), "not a zip");
    for (const Case &c : cases) {
        try {
            OpenReportFile(c.path, "TableGuide", staging);
            ADD_FAILURE() << c.path << " opened";
        } catch (const EReportFile &error) {
            EXPECT_EQ(error.what(), c.message) << c.path;
        }
    }
    EXPECT_FALSE(QFile::exists(QString::fromStdString(staging + "/leftover.txt")));
    // The climbing entry ../TableGuide.txt would land in folder, the parent of staging, so its
    // absence there shows it was not written.
    EXPECT_FALSE(QFile::exists(QString::fromStdString(folder.file("TableGuide.txt"))));
}

// After the sixth push the list is f,e,d,c,b, because a falls out of five. Pushing c again then
// moves it to the front instead of adding a copy, giving c,f,e,d,b.
TEST(ReportFile, RecentListKeepsFiveDistinctNewestFirst)
{
    ScratchFolder folder;
    TSettings settings(folder.file("settings.conf"));
    for (const char *path : {"/a.rpt", "/b.rpt", "/c.rpt", "/d.rpt", "/e.rpt", "/f.rpt", "/c.rpt"})
        PushRecentReportFile(settings, "TableGuide", path);
    EXPECT_EQ(RecentReportFiles(settings, "TableGuide"),
              (std::vector<std::string>{"/c.rpt", "/f.rpt", "/e.rpt", "/d.rpt", "/b.rpt"}));
}

// The .mnu is written into data/, which is new in the scratch folder. A missing .mnu reads as an
// empty list.
TEST(ReportFile, DefaultReportsReadBackAsWritten)
{
    ScratchFolder folder;
    const std::vector<TDefaultReport> defaults = {{"Standard", "&,#2,Arial,10,0,0,20,2"}, {"Big print", "&"}};
    WriteDefaultReports(folder.file("data/TableGuide.mnu"), defaults);
    const auto read = ReadDefaultReports(folder.file("data/TableGuide.mnu"));
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(read[0].name, "Standard");
    EXPECT_EQ(read[0].settings, defaults[0].settings);
    EXPECT_EQ(read[1].name, "Big print");
    EXPECT_TRUE(ReadDefaultReports(folder.file("none.mnu")).empty());
}

// Runs each of 3 report types and 2 movement classes. The shipped .rpt must open under its report
// name, and its .mnu must hold at least the variant's protected defaults. The .rpt settings must
// equal the first default except for autoGenerate.
TEST(ReportFile, ShippedReportFilesHoldTheirFirstDefault)
{
    ScratchFolder folder;
    for (int reportType = 0; reportType < 3; ++reportType) {
        for (int movementClass = 0; movementClass < 2; ++movementClass) {
            const std::string name = ReportNameFor(reportType, movementClass);
            const std::string data = TAVRIN_SOURCE_DATA;
            const TReportFileContent content =
                OpenReportFile(data + "/reports/" + ShippedReportFileName(reportType, movementClass), name, folder.path());
            const std::vector<TDefaultReport> defaults = ReadDefaultReports(data + "/" + name + ".mnu");
            ASSERT_GE(static_cast<int>(defaults.size()),
                      GuideVariantInfo(VariantFor(reportType, movementClass)).protectedDefaults)
                << name;
            TReportFields fields(GuideVariantInfo(VariantFor(reportType, movementClass)), EstimatedMetrics());
            TReportSettings shipped = DefaultSettings(fields, TReportDefaults{});
            // first copies shipped before either is read into. Both strings are then parsed over
            // the same defaults, so sections a string leaves out compare equal.
            TReportSettings first = shipped;
            // As the settings test shows, ReadSettingsString returns false for text that is not a
            // settings string.
            ASSERT_TRUE(ReadSettingsString(content.settings, shipped, fields));
            ASSERT_TRUE(ReadSettingsString(defaults.front().settings, first, fields));
            // A saved report file keeps its layout: Auto Generate is off in it.
            EXPECT_FALSE(shipped.autoGenerate) << name;
            first.autoGenerate = false;
            EXPECT_EQ(shipped, first) << name;
            EXPECT_FALSE(content.layout.detail.elements.empty()) << name;
        }
    }
}
