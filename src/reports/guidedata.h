#pragma once

// The four guide generators' data files: fixed-width records, one per line, each field at its
// place (1 + the lengths of the fields before it), derived from one movement.

#include <string>
#include <vector>

namespace tavrin {

class TMovementFile;

// The two data types of a data field, with the report engine's codes.
enum TFieldType : int {
    ftInteger = 4,
    ftString = 10,
};

struct TDataField {
    std::string name;
    int length = 0;
    int type = ftString;
};

enum class GuideVariant {
    PairsTable,       // one card per table of a pairs movement
    IndividualsTable, // one card per table of an individuals movement
    PairsPersonal,    // one line per pair and round
    PlayersPersonal,  // one line per player and round
};

// What fixes a variant: its report names, data file, caption, protected defaults and fields.
struct TGuideVariantInfo {
    GuideVariant variant;
    const char *reportName;
    const char *directorReportName; // empty for the personal guides
    const char *dataFileName;       // under AppPath + "/text"
    const char *caption;
    int protectedDefaults;
    std::vector<TDataField> fields;
    // Page header, footer and group items of the variant beyond the system variables: the
    // title shown and the data field it binds to.
    struct LocalItem {
        const char *title;
        const char *field;
        int length;
        int type;
    };
    std::vector<LocalItem> locals;
};

const TGuideVariantInfo &GuideVariantInfo(GuideVariant variant);

// The guide kind of a report type (0 table, 1 personal, 2 director instructions) and a movement
// class (0 pairs, otherwise individuals), and the report name it runs under.
GuideVariant VariantFor(int reportType, int movementClass);
std::string ReportNameFor(int reportType, int movementClass);
// The shipped report file name of that report ("Tableguide.rpt").
std::string ShippedReportFileName(int reportType, int movementClass);

// The records of the variant's data file, in round and table order, before sorting.
std::vector<std::string> GuideRecords(GuideVariant variant, TMovementFile &movement);

// Where the variant's data file lives under the data folder.
std::string DataFilePath(const std::string &appPath, GuideVariant variant);

} // namespace tavrin
