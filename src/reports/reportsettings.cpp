/*
 * Reads and writes a report's settings as one comma-separated string. After a leading "&" come
 * sections, each a "#n" marker followed by its items; ReadSection sends each one by number to a
 * reader that takes the items the matching writer emitted. TReportFields supplies the catalogue
 * both sides rely on: the items each band can show, and a case-insensitively sorted list of field
 * names whose positions are the sort entries stored in the string. Defaults come from the settings
 * store, and text is measured by an estimate that counts characters only.
 */
#include "reports/reportsettings.h"

#include "store/settingkeys.h"
#include "store/settings.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace tavrin {

namespace {

constexpr double kPointsPerInch = 72.0;

// Lowers ASCII letters only, whatever the locale; bytes from 0x80 up are left unchanged.
std::string Lower(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c); });
    return text;
}

bool SameCaption(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && Lower(std::string(a)) == Lower(std::string(b));
}

// Numbers that do not parse read as 0.
int Number(std::string_view text)
{
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    // The whole trimmed text must be a number: " 7 " gives 7, while "12x", "" and values outside
    // int give 0.
    int value = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    if (result.ec != std::errc() || result.ptr != text.data() + text.size())
        return 0;
    return value;
}

bool Flag(std::string_view text)
{
    // Only the lowest bit counts: "1" and "3" are on, while "2", "0" and text that does not parse
    // are off.
    return (Number(text) & 1) != 0;
}

std::string Bit(bool on)
{
    return on ? "1" : "0";
}

// The items of a settings string, read from the front.
class ItemReader
{
public:
    explicit ItemReader(const std::vector<std::string> &items) : m_items(items) {}
    bool atEnd() const { return m_next >= m_items.size(); }
    // There is no bounds check, so callers test atEnd() first.
    const std::string &peek() const { return m_items[m_next]; }
    // The next item, or empty past the end.
    std::string take() { return atEnd() ? std::string() : m_items[m_next++]; }
    // Skipping past the end only moves m_next further, and atEnd() still holds.
    void skip() { ++m_next; }

private:
    const std::vector<std::string> &m_items;
    std::size_t m_next = 0;
};

// A section number: "#" followed by digits only.
int SectionNumber(std::string_view item)
{
    // "#12" gives 12, while "#", "#1a" and items without a leading '#' give -1, which marks an
    // ordinary item.
    if (item.size() < 2 || item.front() != '#')
        return -1;
    for (char c : item.substr(1))
        if (c < '0' || c > '9')
            return -1;
    return Number(item.substr(1));
}

void WriteItems(std::vector<std::string> &out, const std::vector<TFieldItem> &items)
{
    // Each included item is written as five items in the order ReadItems reads them back, and the
    // list ends with ":".
    for (const TFieldItem &item : items) {
        out.push_back(item.caption());
        out.push_back(item.title);
        out.push_back(std::string(1, item.alignment));
        out.push_back(std::to_string(item.width));
        out.push_back(std::to_string(item.spaceAfter));
    }
    out.push_back(":");
}

void WriteFont(std::vector<std::string> &out, const TBandSettings &band)
{
    // Writes six items in the order ReadFont reads them.
    out.push_back(band.font.name);
    out.push_back(std::to_string(band.font.size));
    out.push_back(std::to_string(band.font.style));
    out.push_back(std::to_string(band.font.colour));
    out.push_back(std::to_string(band.bandHeight));
    out.push_back(std::to_string(band.lineHeight));
}

void WriteFlag(std::vector<std::string> &out, int section, bool on)
{
    // An off flag writes nothing, so reading leaves the value it had before.
    if (!on)
        return;
    out.push_back("#" + std::to_string(section));
    out.push_back("1");
}

int BlankNumber(std::string_view caption)
{
    // Called only for captions that contain "blank."; "blank.3" gives 3.
    const auto at = caption.find("blank.");
    return Number(caption.substr(at + 6));
}

void ReadItems(ItemReader &reader, TBandSettings &band, int bandIndex, TReportSettings &settings,
               const TReportFields &fields)
{
    while (!reader.atEnd()) {
        // Takes up to five parts and stops early at ":" so a short entry cannot swallow the end
        // marker. An empty first part ends the list.
        std::string entry[5];
        for (std::string &part : entry) {
            if (reader.atEnd() || reader.peek() == ":")
                break;
            part = reader.take();
        }
        if (entry[0].empty()) {
            if (!reader.atEnd())
                reader.skip(); // the ":" that ends the list
            return;
        }
        TFieldItem item;
        // Blanks are made anew, and nextBlank is raised past the highest number read: "blank.3"
        // makes it at least 4.
        if (entry[0].find("blank.") != std::string::npos) {
            item = fields.blankItem(BlankNumber(entry[0]), band.font);
            settings.nextBlank = std::max(settings.nextBlank, BlankNumber(entry[0]) + 1);
        } else {
            // A named field is moved from the band's source list to its included list, so it
            // cannot be included twice.
            const auto found = std::find_if(band.source.begin(), band.source.end(),
                                            [&](const TFieldItem &source) { return SameCaption(source.caption(), entry[0]); });
            if (found == band.source.end())
                continue; // a field this generator does not have
            item = *found;
            band.source.erase(found);
        }
        // The stored title, width and spacing replace the catalogue's values; an empty alignment
        // keeps the item's own.
        item.title = entry[1];
        if (!entry[2].empty())
            item.alignment = entry[2].front();
        item.width = Number(entry[3]);
        item.spaceAfter = Number(entry[4]);
        band.included.push_back(item);
    }
    (void)bandIndex;
}

void ReadFont(ItemReader &reader, TBandSettings &band)
{
    // Items missing at the end read as empty, so a cut-off section sets the rest to 0.
    band.font.name = reader.take();
    band.font.size = Number(reader.take());
    band.font.style = Number(reader.take());
    band.font.colour = Number(reader.take());
    band.bandHeight = Number(reader.take());
    band.lineHeight = Number(reader.take());
}

int SortField(const TReportFields &fields, std::string_view entry)
{
    // A sort entry that names no field falls back to entry 0.
    const int field = fields.fieldOfSortEntry(Number(entry));
    return field >= 0 ? field : fields.fieldOfSortEntry(0);
}

void ReadSort(ItemReader &reader, TReportSettings &settings, const TReportFields &fields)
{
    // Item order matches the #4 section written by WriteSettingsString: level 0, the four group
    // flags, then levels 1 and 2.
    settings.sort[0].field = SortField(fields, reader.take());
    settings.sort[0].ascending = Flag(reader.take());
    settings.group = Flag(reader.take());
    settings.groupHeader = Flag(reader.take());
    settings.newPage = Flag(reader.take());
    settings.newColumn = Flag(reader.take());
    for (int level = 1; level < 3; ++level) {
        settings.sort[level].field = SortField(fields, reader.take());
        settings.sort[level].ascending = Flag(reader.take());
    }
}

void ReadPaper(ItemReader &reader, TPaperSettings &paper)
{
    const int size = Number(reader.take());
    // Each value is clamped to its table or range, so a damaged string cannot pick a paper size
    // that is not in PaperSizes().
    paper.pageSize = std::clamp(size, 0, static_cast<int>(PaperSizes().size()) - 1);
    paper.orientation = std::clamp(Number(reader.take()), 0, 1);
    paper.unit = std::clamp(Number(reader.take()), 0, 1);
    // Columns are stored from 0 and margins in hundredths of the paper's unit: an item "1" gives 2
    // columns, and "250" gives a margin of 2.5.
    paper.columns = std::clamp(Number(reader.take()) + 1, 1, 3);
    for (double *margin : {&paper.top, &paper.bottom, &paper.left, &paper.right})
        *margin = Number(reader.take()) / 100.0;
}

// Returns false for an unknown number; its items are then left to the caller's loop.
bool ReadSection(int section, ItemReader &reader, TReportSettings &settings, const TReportFields &fields)
{
    auto &bands = settings.bands;
    switch (section) {
    case 1: ReadItems(reader, bands[bandDetail], bandDetail, settings, fields); return true;
    case 2: ReadFont(reader, bands[bandDetail]); return true;
    case 3: bands[bandDetail].rule = Flag(reader.take()); return true;
    case 4: ReadSort(reader, settings, fields); return true;
    case 5: ReadItems(reader, bands[bandHeader], bandHeader, settings, fields); return true;
    case 6: ReadFont(reader, bands[bandHeader]); return true;
    case 7: bands[bandHeader].rule = Flag(reader.take()); return true;
    case 8: bands[bandHeader].titles = Flag(reader.take()); return true;
    case 9: settings.columnTitles = Flag(reader.take()); return true;
    case 10: settings.titlesUnderline = Flag(reader.take()); return true;
    case 11: ReadItems(reader, bands[bandFooter], bandFooter, settings, fields); return true;
    case 12: ReadFont(reader, bands[bandFooter]); return true;
    case 13: bands[bandFooter].rule = Flag(reader.take()); return true;
    case 14: bands[bandFooter].titles = Flag(reader.take()); return true;
    case 15: settings.autoGenerate = Flag(reader.take()); return true;
    case 16: ReadItems(reader, bands[bandGroup], bandGroup, settings, fields); return true;
    case 17: ReadFont(reader, bands[bandGroup]); return true;
    case 18: bands[bandGroup].rule = Flag(reader.take()); return true;
    case 19: bands[bandGroup].titles = Flag(reader.take()); return true;
    case 20: ReadPaper(reader, settings.paper); return true;
    default: return false;
    }
}

} // namespace

int TTextMetrics::width(const TReportFont &font, std::string_view text) const
{
    // An em is size/72 inches turned into pixels at kLayoutDpi. An average character is taken as
    // 0.56 em, times the character count, rounded.
    const double average = font.size * kLayoutDpi / kPointsPerInch * 0.56;
    return static_cast<int>(std::lround(average * static_cast<double>(text.size())));
}

int TTextMetrics::height(const TReportFont &font, std::string_view) const
{
    // A line is taken as 1.15 em high, whatever the text.
    return static_cast<int>(std::lround(font.size * kLayoutDpi / kPointsPerInch * 1.15));
}

const TTextMetrics &EstimatedMetrics()
{
    static const TTextMetrics metrics;
    return metrics;
}

const std::array<TSystemVariable, 8> &SystemVariables()
{
    // Positions here are the numbers held in TLayoutElement::systemVariable and switched on in
    // TPagedReport::text, so the order matters.
    static const std::array<TSystemVariable, 8> variables = {{{"Date", "Date"},
                                                              {"Time", "DateTime"},
                                                              {"At", "PrintDateTime"},
                                                              {"Page", "PageCount"},
                                                              {"Page", "PageSet"},
                                                              {"Page", "PageSetDesc"},
                                                              {"Page", "PageNo"},
                                                              {"Time", "Time"}}};
    return variables;
}

const std::vector<TPaperSize> &PaperSizes()
{
    // pageSize is an index into this list, so the order is part of the stored settings.
    static const std::vector<TPaperSize> sizes = {
        {"Letter 8.5x11 in", 215.9, 279.4},   {"Statments 5.5x8.5 in", 139.7, 215.9},
        {"Legal 8.5x14 in", 215.9, 355.6},    {"Executive 7.5x10 in", 190.5, 254.0},
        {"A4 210x297 mm", 210.0, 297.0},      {"B5 182x257 mm", 182.0, 257.0},
    };
    return sizes;
}

double TPaperSettings::widthMm() const
{
    // Orientation 1 swaps width and height.
    const TPaperSize &size = PaperSizes().at(static_cast<std::size_t>(std::clamp(pageSize, 0, 5)));
    return orientation == 1 ? size.heightMm : size.widthMm;
}

double TPaperSettings::heightMm() const
{
    const TPaperSize &size = PaperSizes().at(static_cast<std::size_t>(std::clamp(pageSize, 0, 5)));
    return orientation == 1 ? size.widthMm : size.heightMm;
}

TReportDefaults ReadReportDefaults(const TSettings &settings)
{
    using namespace keys;
    TReportDefaults defaults;
    const char *fontKeys[4][2] = {{kDetailFont, kDetailSize}, {kHeaderFont, kHeaderSize},
                                  {kFooterFont, kFooterSize}, {kGroupFont, kGroupSize}};
    // Each of the four bands has its own font keys, with Arial 10 as the default.
    for (int band = 0; band < 4; ++band) {
        defaults.fonts[band].name = settings.ReadString(kSetupSection, fontKeys[band][0], "Arial");
        defaults.fonts[band].size = settings.ReadInteger(kSetupSection, fontKeys[band][1], 10);
    }
    TPaperSettings &paper = defaults.paper;
    paper.unit = std::clamp(settings.ReadInteger(kSetupSection, kReportUnit, 0), 0, 1);
    paper.orientation = std::clamp(settings.ReadInteger(kSetupSection, kReportOrientation, 1), 0, 1);
    // Here columns are stored as 1 to 3, not from 0 as in the settings string.
    paper.columns = std::clamp(settings.ReadInteger(kSetupSection, kReportColumns, 1), 1, 3);
    paper.pageSize = std::clamp(settings.ReadInteger(kSetupSection, kReportSheet, 0), 0,
                                static_cast<int>(PaperSizes().size()) - 1);
    // Margins are stored in hundredths, so the default 25 gives 0.25.
    paper.top = settings.ReadInteger(kSetupSection, kReportTopMargin, 25) / 100.0;
    paper.bottom = settings.ReadInteger(kSetupSection, kReportBottomMargin, 25) / 100.0;
    paper.left = settings.ReadInteger(kSetupSection, kReportLeftMargin, 25) / 100.0;
    paper.right = settings.ReadInteger(kSetupSection, kReportRightMargin, 25) / 100.0;
    return defaults;
}

TReportFields::TReportFields(const TGuideVariantInfo &variant, const TTextMetrics &metrics)
    : m_fields(variant.fields), m_locals(variant.locals), m_metrics(metrics)
{
    for (const TDataField &field : m_fields)
        m_sortNames.push_back(field.name);
    // Stable sorting keeps names that differ only in case in field order.
    std::stable_sort(m_sortNames.begin(), m_sortNames.end(),
                     [](const std::string &a, const std::string &b) { return Lower(a) < Lower(b); });
}

int TReportFields::fieldOfSortEntry(int entry) const
{
    if (entry < 0 || entry >= static_cast<int>(m_sortNames.size()))
        return -1;
    // The first field with exactly that name is returned; -1 for an entry out of range.
    for (std::size_t field = 0; field < m_fields.size(); ++field)
        if (m_fields[field].name == m_sortNames[static_cast<std::size_t>(entry)])
            return static_cast<int>(field);
    return -1;
}

int TReportFields::sortEntryOfField(int field) const
{
    // A field out of range maps to entry 0, which is the fallback SortField uses when reading.
    if (field < 0 || field >= static_cast<int>(m_fields.size()))
        return 0;
    const auto found = std::find(m_sortNames.begin(), m_sortNames.end(), m_fields[field].name);
    return static_cast<int>(found - m_sortNames.begin());
}

int TReportFields::xWidth(const TReportFont &font, int count) const
{
    // The width of count 'X' characters; a negative count gives 0.
    return m_metrics.width(font, std::string(static_cast<std::size_t>(std::max(0, count)), 'X'));
}

std::vector<TFieldItem> TReportFields::sourceItems(int band, const TReportFont &font) const
{
    std::vector<TFieldItem> items;
    const int space = xWidth(font, 1);
    const auto add = [&](std::string prefix, std::string name, std::string title, int length, int type) {
        TFieldItem item;
        item.prefix = std::move(prefix);
        item.name = Lower(std::move(name));
        item.sequence = static_cast<int>(items.size());
        item.title = std::move(title);
        item.width = xWidth(font, length);
        item.spaceAfter = space;
        item.length = length;
        item.type = type;
        items.push_back(std::move(item));
    };
    // The detail band offers the data fields. The other bands offer the system variables, with the
    // prefix "System." and length 0, followed by the local fields.
    if (band == bandDetail) {
        for (const TDataField &field : m_fields)
            add("", field.name, field.name, field.length, field.type);
        return items;
    }
    for (const TSystemVariable &variable : SystemVariables())
        add("System.", variable.name, variable.title, 0, ftString);
    for (const auto &local : m_locals)
        add("", local.field, local.title, local.length, local.type);
    return items;
}

TFieldItem TReportFields::blankItem(int number, const TReportFont &font) const
{
    TFieldItem item;
    item.prefix = "blank.";
    item.name = std::to_string(number);
    item.sequence = number;
    item.title = "blank";
    // A blank is five X's wide plus one X of space after it, and its number serves as both name
    // and sequence.
    item.width = xWidth(font, 5);
    item.spaceAfter = xWidth(font, 1);
    item.length = 5;
    item.type = ftString;
    return item;
}

void ResetBand(TReportSettings &settings, int band, const TReportFields &fields)
{
    TBandSettings &settingsOfBand = settings.bands[band];
    settingsOfBand.included.clear();
    settingsOfBand.source = fields.sourceItems(band, settingsOfBand.font);
    // The band is one line of its font high plus 4 pixels, so the font must already be set.
    settingsOfBand.bandHeight = fields.metrics().height(settingsOfBand.font, "XXX") + 4;
    settingsOfBand.lineHeight = 2;
    settingsOfBand.rule = false;
}

TReportSettings DefaultSettings(const TReportFields &fields, const TReportDefaults &defaults)
{
    TReportSettings settings;
    for (int band = 0; band < 4; ++band) {
        // The font is set first because ResetBand measures it.
        settings.bands[band].font = defaults.fonts[band];
        ResetBand(settings, band, fields);
    }
    for (TSortLevel &level : settings.sort)
        level = {fields.fieldOfSortEntry(0), true};
    settings.paper = defaults.paper;
    return settings;
}

std::string WriteSettingsString(const TReportSettings &settings, const TReportFields &fields)
{
    const auto &bands = settings.bands;
    std::vector<std::string> out{"&"};
    // Item sections are written only for bands that have included items, but font sections are
    // always written.
    if (!bands[bandDetail].included.empty()) {
        out.push_back("#1");
        WriteItems(out, bands[bandDetail].included);
    }
    out.push_back("#2");
    WriteFont(out, bands[bandDetail]);
    WriteFlag(out, 3, bands[bandDetail].rule);
    out.push_back("#4");
    out.push_back(std::to_string(fields.sortEntryOfField(settings.sort[0].field)));
    out.push_back(Bit(settings.sort[0].ascending));
    for (bool flag : {settings.group, settings.groupHeader, settings.newPage, settings.newColumn})
        out.push_back(Bit(flag));
    for (int level = 1; level < 3; ++level) {
        out.push_back(std::to_string(fields.sortEntryOfField(settings.sort[level].field)));
        out.push_back(Bit(settings.sort[level].ascending));
    }
    const auto band = [&](int index, int itemsSection, int fontSection) {
        if (!bands[index].included.empty()) {
            out.push_back("#" + std::to_string(itemsSection));
            WriteItems(out, bands[index].included);
        }
        out.push_back("#" + std::to_string(fontSection));
        WriteFont(out, bands[index]);
    };
    band(bandHeader, 5, 6);
    WriteFlag(out, 7, bands[bandHeader].rule);
    WriteFlag(out, 8, bands[bandHeader].titles);
    WriteFlag(out, 9, settings.columnTitles);
    WriteFlag(out, 10, settings.titlesUnderline);
    band(bandFooter, 11, 12);
    WriteFlag(out, 13, bands[bandFooter].rule);
    WriteFlag(out, 14, bands[bandFooter].titles);
    WriteFlag(out, 15, settings.autoGenerate);
    band(bandGroup, 16, 17);
    WriteFlag(out, 18, bands[bandGroup].rule);
    WriteFlag(out, 19, bands[bandGroup].titles);
    const TPaperSettings &paper = settings.paper;
    out.push_back("#20");
    // The inverse of ReadPaper: columns are written from 0, and margins as rounded hundredths, so
    // 2.5 becomes "250".
    for (int value : {paper.pageSize, paper.orientation, paper.unit, paper.columns - 1})
        out.push_back(std::to_string(value));
    for (double margin : {paper.top, paper.bottom, paper.left, paper.right})
        out.push_back(std::to_string(std::lround(margin * 100)));
    return JoinSettingsItems(out);
}

bool ReadSettingsString(std::string_view text, TReportSettings &settings, const TReportFields &fields)
{
    const std::vector<std::string> items = SettingsItems(text);
    // Without the leading "&" the string is rejected and settings stays unchanged.
    if (items.empty() || items.front() != "&")
        return false;
    ItemReader reader(items);
    reader.skip();
    while (!reader.atEnd()) {
        const std::string item = reader.take();
        const int section = SectionNumber(item);
        if (section >= 0) {
            ReadSection(section, reader, settings, fields);
            continue;
        }
        // Outside a section, items longer than one character are skipped, and an empty or
        // one-character item stops reading. Stopping early still returns true.
        if (item.size() <= 1)
            break;
    }
    return true;
}

std::vector<std::string> SettingsItems(std::string_view text)
{
    std::vector<std::string> items;
    // Every comma splits, so "a,,b" gives three items, the middle one empty; empty text gives
    // none.
    if (text.empty())
        return items;
    std::size_t start = 0;
    while (true) {
        const std::size_t comma = text.find(',', start);
        items.emplace_back(text.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
        if (comma == std::string_view::npos)
            break;
        start = comma + 1;
    }
    return items;
}

std::string JoinSettingsItems(const std::vector<std::string> &items)
{
    std::string text;
    for (std::size_t index = 0; index < items.size(); ++index) {
        if (index > 0)
            text += ',';
        text += items[index];
    }
    return text;
}

bool StorableInSettings(std::string_view text)
{
    // Items are joined with commas and nothing is escaped, so text holding a comma or a control
    // character would not read back as a single item.
    return std::none_of(text.begin(), text.end(),
                        [](unsigned char c) { return c == ',' || c < 0x20; });
}

} // namespace tavrin
