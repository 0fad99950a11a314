#pragma once

// A report generator's settings: the fields of each band, band fonts and rules, record order,
// grouping and paper, and the one comma text they are stored as (in the settings store, in
// report files and in the defaults file).

#include "reports/guidedata.h"
#include "reports/recordorder.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace tavrin {

class TSettings;

struct TReportFont {
    std::string name = "Arial";
    int size = 10;
    int style = 0; // 1 bold, 2 italic, 4 underline, 8 strike-out
    int colour = 0;
    bool operator==(const TReportFont &) const = default;
};

// Text sizes in pixels at the layout's fixed resolution of 96 per inch. Windows measure with
// the real fonts; without a display an estimate from the point size stands in.
class TTextMetrics
{
public:
    virtual ~TTextMetrics() = default;
    virtual int width(const TReportFont &font, std::string_view text) const;
    virtual int height(const TReportFont &font, std::string_view text) const;
};
const TTextMetrics &EstimatedMetrics();

constexpr int kLayoutDpi = 96;

// One entry of a field list.
struct TFieldItem {
    std::string prefix; // "" data field, "System." system variable, "blank." spacer
    std::string name;   // lower case; a blank's number
    int sequence = 0;
    char alignment = 'l'; // 'l', 'c' or 'r'
    std::string title;
    int width = 0;      // negative: a rule before the item
    int spaceAfter = 0; // negative: a rule after it
    int length = 0;
    int type = ftString;
    std::string caption() const { return prefix + name; }
    bool isSystem() const { return prefix == "System."; }
    bool isBlank() const { return prefix == "blank."; }
    bool operator==(const TFieldItem &) const = default;
};

// The system variables of the page header, footer and group header, in their fixed order.
struct TSystemVariable {
    const char *title;
    const char *name;
};
const std::array<TSystemVariable, 8> &SystemVariables();

enum BandIndex { bandDetail = 0, bandHeader = 1, bandFooter = 2, bandGroup = 3 };

struct TBandSettings {
    TReportFont font;
    int bandHeight = 0;
    int lineHeight = 2;
    bool rule = false;   // detail, header and group: under line; footer: over line
    bool titles = false; // header, footer and group: show titles
    std::vector<TFieldItem> source;
    std::vector<TFieldItem> included;
    bool operator==(const TBandSettings &) const = default;
};

struct TPaperSize {
    const char *name;
    double widthMm;
    double heightMm;
};
const std::vector<TPaperSize> &PaperSizes();
constexpr const char *kOrientations[] = {"Portrait", "Landscape"};
constexpr const char *kUnits[] = {"Inches", "Millimeters"};

struct TPaperSettings {
    int pageSize = 0;
    int orientation = 1;
    int unit = 0; // 0 inches, 1 millimetres
    int columns = 1;
    double top = 0.25, bottom = 0.25, left = 0.25, right = 0.25; // in the unit
    bool operator==(const TPaperSettings &) const = default;
    double widthMm() const;
    double heightMm() const;
    double toMm(double value) const { return unit == 0 ? value * 25.4 : value; }
};

// What a reset starts from: the "setup" values of the settings store.
struct TReportDefaults {
    std::array<TReportFont, 4> fonts;
    TPaperSettings paper;
};
TReportDefaults ReadReportDefaults(const TSettings &settings);

struct TReportSettings {
    std::array<TBandSettings, 4> bands;
    bool columnTitles = false;
    bool titlesUnderline = false;
    std::array<TSortLevel, 3> sort{};
    bool group = false;
    bool groupHeader = false;
    bool newPage = false;
    bool newColumn = false;
    TPaperSettings paper;
    bool autoGenerate = false;
    int nextBlank = 0;
    bool operator==(const TReportSettings &) const = default;
};

// The fields and local items a generator offers, with the metrics that size new items.
class TReportFields
{
public:
    TReportFields(const TGuideVariantInfo &variant, const TTextMetrics &metrics);
    const std::vector<TDataField> &dataFields() const { return m_fields; }
    // The data field names in alphabetical order, as the sort boxes list them.
    const std::vector<std::string> &sortNames() const { return m_sortNames; }
    // The data field index of a sort box entry, or -1.
    int fieldOfSortEntry(int entry) const;
    int sortEntryOfField(int field) const;
    // The band's source list refilled, items sized in `font`.
    std::vector<TFieldItem> sourceItems(int band, const TReportFont &font) const;
    // A new blank spacer numbered `number`.
    TFieldItem blankItem(int number, const TReportFont &font) const;
    const TTextMetrics &metrics() const { return m_metrics; }
    int xWidth(const TReportFont &font, int count) const;

private:
    std::vector<TDataField> m_fields;
    std::vector<TGuideVariantInfo::LocalItem> m_locals;
    std::vector<std::string> m_sortNames;
    const TTextMetrics &m_metrics;
};

// Every setting back to its default: fonts and paper from `defaults`, sources refilled,
// included lists empty, flags off.
TReportSettings DefaultSettings(const TReportFields &fields, const TReportDefaults &defaults);
// A band back to an empty included list, its source refilled, heights from its font, rule off.
void ResetBand(TReportSettings &settings, int band, const TReportFields &fields);

// The settings as one comma text beginning "&".
std::string WriteSettingsString(const TReportSettings &settings, const TReportFields &fields);
// Restores the sections present in `text` onto `settings` (reset first by the caller). Returns
// false, changing nothing, when the text does not begin with "&".
bool ReadSettingsString(std::string_view text, TReportSettings &settings, const TReportFields &fields);

// The settings string split into items (for report files: one item a line) and joined again.
std::vector<std::string> SettingsItems(std::string_view text);
std::string JoinSettingsItems(const std::vector<std::string> &items);

// True when `text` may be stored in a settings string: it holds no comma and no control
// character.
bool StorableInSettings(std::string_view text);

} // namespace tavrin
