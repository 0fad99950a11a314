#pragma once

// The names of the values every deliverable keeps in section "Profile" of the settings store.
// Each name is written here once; code reads and writes them only through these constants.

#include <string>

namespace tavrin::keys {

// The data folder and the start-up state of the workbench.
inline constexpr const char *kAppPath = "AppPath";
inline constexpr const char *kFirstTime = "Firsttime";
inline constexpr const char *kAllowSaves = "AllowSaves";
inline constexpr const char *kAutomaticSave = "Automaticsave";
inline constexpr const char *kLibrary = "library";
inline constexpr const char *kRememberMovement = "Remembermovement";
inline constexpr const char *kMovementClass = "MvtClass";
inline constexpr const char *kSwitchHalfBoards = "Switchhalfboards";
inline constexpr const char *kFilePath = "filepath";
// The movement type the finder starts with, per class.
inline constexpr const char *kPairsMovementType = "Pmtype";
inline constexpr const char *kIndividualsMovementType = "Imtype";

// The main window's placement.
inline constexpr const char *kWidth = "Width";
inline constexpr const char *kHeight = "Height";
inline constexpr const char *kLeft = "Left";
inline constexpr const char *kTop = "Top";

// The finder's remembered choices.
inline constexpr const char *kFinderGridWidth = "WOpenMvt";
inline constexpr const char *kFinderLibrary = "LibName";
inline constexpr const char *kFinderAllLibraries = "AllIdx";
inline constexpr const char *kFinderClass = "ClassIdx";
inline constexpr const char *kFinderReference = "RefIdx";
inline constexpr const char *kFinderBalance = "BalIdx";
inline constexpr const char *kFinderSelection = "SelIdx";
inline constexpr const char *kFinderMovementType = "MvtIdx";
inline constexpr const char *kFinderWinners = "WinIdx";

// The user's default preferences and the report save warning.
inline constexpr const char *kUserName = "UserName";
inline constexpr const char *kReshow = "Reshow";
// The folder last used for library archives and source packages.
inline constexpr const char *kTextFiles = "textfiles";
// The width of the description editor's left part.
inline constexpr const char *kDescriptionWidth = "WDescription";
// The folder the odd teams round robin exports to.
inline constexpr const char *kExportPath = "ExportPath";

// Balancing.
inline constexpr const char *kThreads = "Threads";
inline constexpr const char *kQuality = "Quality";

// The properties editor and its analysis windows.
inline constexpr const char *kEditorLeftPane = "WFullMvt";
inline constexpr const char *kAutoCheck = "Autocheck";
inline constexpr const char *kAutoDescribe = "Autodescribe";
inline constexpr const char *kCheckForDelete = "Checkfordelete";
inline constexpr const char *kPairImbalance = "PairImbalance";
inline constexpr const char *kComparisonsMatrixWidth = "WComps";

// "Mnu" + library: the last movement of a library; + a position 1..5: its recent list.
inline std::string RecentLastKey(const std::string &library)
{
    return "Mnu" + library;
}

inline std::string RecentEntryKey(const std::string &library, int position)
{
    return "Mnu" + library + std::to_string(position);
}

// The width of the finder's grid column with the given tag.
inline std::string FinderColumnWidthKey(int tag)
{
    return "ColWidth" + std::to_string(tag);
}

// The report generators' section "setup": paper, band fonts and, under each report name, the
// settings string last applied; section "profile" holds each report's current report file.
inline constexpr const char *kSetupSection = "setup";
inline constexpr const char *kReportUnit = "Unit";
inline constexpr const char *kReportOrientation = "Orient";
inline constexpr const char *kReportColumns = "columns";
inline constexpr const char *kReportSheet = "Sheet";
inline constexpr const char *kReportTopMargin = "topm";
inline constexpr const char *kReportBottomMargin = "Bottomm";
inline constexpr const char *kReportLeftMargin = "leftm";
inline constexpr const char *kReportRightMargin = "rightm";
inline constexpr const char *kDetailFont = "DetailFont";
inline constexpr const char *kDetailSize = "DetailSize";
inline constexpr const char *kHeaderFont = "HeaderFont";
inline constexpr const char *kHeaderSize = "HeaderSize";
inline constexpr const char *kFooterFont = "FooterFont";
inline constexpr const char *kFooterSize = "FooterSize";
inline constexpr const char *kGroupFont = "GroupFont";
inline constexpr const char *kGroupSize = "GroupSize";
// The width of the guide-card instruction editor's memo.
inline constexpr const char *kGuideWidth = "WGuide";
// The folder a generator's "print to file" writes its PDF into.
inline constexpr const char *kReportPath = "reportpath";

// A report's recent report files: its name + a position 1..5.
inline std::string RecentReportKey(const std::string &reportName, int position)
{
    return reportName + std::to_string(position);
}

// A dialog's placement: its window name + "wd", "ht", "lf" or "tp".
inline constexpr const char *kDialogWidthSuffix = "wd";
inline constexpr const char *kDialogHeightSuffix = "ht";
inline constexpr const char *kDialogLeftSuffix = "lf";
inline constexpr const char *kDialogTopSuffix = "tp";

} // namespace tavrin::keys
