/*
 * Turns report settings into a layout of positioned elements. BuildLayout fills the detail band,
 * then the group bands when grouping is on, then the page header and footer. Each band is filled
 * through a BandCursor, which lays elements left to right and wraps rows at one column width.
 * Column titles go into the group header when there is one and into the page header otherwise.
 * Sizes come from the fields' text metrics and from the paper, in layout pixels.
 */
#include "reports/reportlayout.h"

#include "store/paths.h"

#include <cmath>
#include <cstdlib>

namespace tavrin {

namespace {

// What a system variable shows at its widest, to size one left at width 0.
const char *const kSystemVariableSamples[] = {"12/31/2026", "12/31/2026 12:59:59", "12/31/2026 12:59:59", "999",
                                              "Page 999 of 999", "Page 999 of 999", "999", "12:59:59"};

// An unknown name gives index 0, the first variable.
int SystemVariableIndex(const std::string &name)
{
    const auto &variables = SystemVariables();
    for (std::size_t index = 0; index < variables.size(); ++index)
        if (SameName(variables[index].name, name))
            return static_cast<int>(index);
    return 0;
}

// Places elements of one band from left to right, wrapping to a new row when the column is full.
class BandCursor
{
public:
    // `ruleWidth`: how far lines across the band reach; the page header and footer span every
    // column.
    BandCursor(TLayoutBand &band, const TReportFont &font, const TTextMetrics &metrics, int columnWidth,
               int ruleWidth = 0)
        : m_band(band), m_font(font), m_columnWidth(columnWidth), m_ruleWidth(ruleWidth > 0 ? ruleWidth : columnWidth)
    {
        // The extra pixel leaves a gap between rows, since each element gets rowHeight - 1 as its
        // height.
        m_rowHeight = metrics.height(font, "XXX") + 1;
    }

    int rowHeight() const { return m_rowHeight; }
    // Both coordinates start at 1, one pixel in from the band's corner. Callers move them between
    // placements to add spacing.
    int x = 1;
    int y = 1;

    // The fit rule: an element wider than the column shrinks to it; one that overflows the row
    // starts the next row.
    TLayoutElement &place(TLayoutElement element, int width)
    {
        // An element is shrunk to two pixels less than the column, so it still fits after wrapping
        // to x = 1. Example: with a column of 700, x at 650 and a width of 80, 730 exceeds 700, so
        // x becomes 1 and y moves down one row.
        if (width > m_columnWidth)
            width = m_columnWidth - 2;
        if (x + width > m_columnWidth) {
            x = 1;
            y += m_rowHeight;
        }
        element.x = x;
        element.y = y;
        element.width = width;
        element.height = m_rowHeight - 1;
        element.font = m_font;
        x += width;
        m_band.elements.push_back(std::move(element));
        // The returned reference points into the band's vector and is invalidated by the next
        // element pushed.
        return m_band.elements.back();
    }

    // The rule is drawn as a left edge at the cursor's x, and the cursor then moves past it by
    // twice the thickness.
    void verticalRule(int top, int height, int thickness)
    {
        TLayoutElement line;
        line.kind = ElementKind::Line;
        line.name = "line";
        line.x = x;
        line.y = top;
        line.width = thickness;
        line.height = height;
        line.edge = LineEdge::Left;
        line.thickness = thickness;
        m_band.elements.push_back(line);
        x += 2 * thickness;
    }

    // The rule starts at x 0 and spans m_ruleWidth: the column width for the detail band, the
    // printable width for the page header and footer.
    void horizontalRule(int top, LineEdge edge, int thickness)
    {
        TLayoutElement line;
        line.kind = ElementKind::Line;
        line.name = "line";
        line.x = 0;
        line.y = top;
        line.width = m_ruleWidth;
        line.height = thickness;
        line.edge = edge;
        line.thickness = thickness;
        m_band.elements.push_back(line);
    }

private:
    TLayoutBand &m_band;
    TReportFont m_font;
    int m_columnWidth;
    int m_ruleWidth;
    int m_rowHeight;
};

// The element's name and field are both the item's name, and saveOrder is the item's 1-based
// position in its band.
TLayoutElement DataText(const TFieldItem &item, int saveOrder)
{
    TLayoutElement element;
    element.kind = ElementKind::DataText;
    element.name = item.name;
    element.field = item.name;
    element.alignment = item.alignment;
    element.saveOrder = saveOrder;
    return element;
}

TLayoutElement Label(std::string name, std::string caption, char alignment)
{
    TLayoutElement element;
    element.kind = ElementKind::Label;
    element.name = std::move(name);
    element.caption = std::move(caption);
    element.alignment = alignment;
    return element;
}

// A negative width asks for a vertical rule before the item and a negative spaceAfter for one
// after it, and sizes use the absolute values. Blank items become empty labels. When rule is set,
// a bottom rule sits at bandHeight - lineHeight.
void PlaceDetail(TReportLayout &layout, const TReportSettings &settings, const TReportFields &fields)
{
    const TBandSettings &band = settings.bands[bandDetail];
    layout.detail.height = band.bandHeight;
    BandCursor cursor(layout.detail, band.font, fields.metrics(), layout.columnWidth());
    for (std::size_t index = 0; index < band.included.size(); ++index) {
        const TFieldItem &item = band.included[index];
        if (item.width < 0)
            cursor.verticalRule(0, band.bandHeight, band.lineHeight);
        if (item.isBlank())
            cursor.place(Label("blank" + item.name, "", item.alignment), std::abs(item.width));
        else
            cursor.place(DataText(item, static_cast<int>(index) + 1), std::abs(item.width));
        if (item.spaceAfter < 0)
            cursor.verticalRule(0, band.bandHeight, band.lineHeight);
        cursor.x += std::abs(item.spaceAfter);
    }
    if (band.rule)
        cursor.horizontalRule(band.bandHeight - band.lineHeight, LineEdge::Bottom, band.lineHeight);
}

// The page header, page footer and group header items.
void PlaceItems(BandCursor &cursor, const TBandSettings &band, const std::string &bandName,
                const TReportFields &fields)
{
    const TTextMetrics &metrics = fields.metrics();
    for (std::size_t index = 0; index < band.included.size(); ++index) {
        const TFieldItem &item = band.included[index];
        if (item.isSystem()) {
            TLayoutElement element;
            element.kind = ElementKind::SystemVariable;
            element.name = item.name;
            element.alignment = item.alignment;
            element.systemVariable = SystemVariableIndex(item.name);
            // A width of 0 sizes the variable by its widest sample text, measured in the band's
            // font.
            const int width = item.width != 0
                                  ? std::abs(item.width)
                                  : metrics.width(band.font, kSystemVariableSamples[element.systemVariable]);
            cursor.place(std::move(element), width);
            cursor.x += std::abs(item.spaceAfter);
            continue;
        }
        // With titles on, each non-system item is preceded by a left-aligned label of its title,
        // one space wider than the title text. The index in the label's name keeps names distinct.
        if (band.titles)
            cursor.place(Label(bandName + "title" + std::to_string(index), item.title, 'l'),
                         metrics.width(band.font, item.title + " "));
        if (item.isBlank())
            cursor.place(Label(bandName + "blank" + item.name, "", item.alignment), std::abs(item.width));
        else
            cursor.place(DataText(item, static_cast<int>(index) + 1), std::abs(item.width));
        cursor.x += std::abs(item.spaceAfter);
    }
}

void PlaceColumnTitles(TLayoutBand &target, BandCursor &cursor, const TReportSettings &settings,
                       const TReportFields &fields, int columnWidth)
{
    const TBandSettings &detail = settings.bands[bandDetail];
    // When the band already holds items, the titles start on a fresh row, two pixels lower than
    // the next row would be.
    if (!target.elements.empty()) {
        cursor.x = 1;
        cursor.y += cursor.rowHeight() + 2;
    }
    // A separate cursor in the detail font lays out the titles so they line up with the detail
    // columns. Its position is copied back to `cursor` at the end.
    BandCursor titles(target, detail.font, fields.metrics(), columnWidth);
    titles.x = cursor.x;
    titles.y = cursor.y;
    const int h = titles.rowHeight();
    for (std::size_t index = 0; index < detail.included.size(); ++index) {
        const TFieldItem &item = detail.included[index];
        // Rules are placed as in the detail band, but raised two pixels and one title row high.
        if (item.width < 0)
            titles.verticalRule(titles.y - 2, h, detail.lineHeight);
        titles.place(Label("coltitle" + std::to_string(index), item.title, item.alignment), std::abs(item.width));
        if (item.spaceAfter < 0)
            titles.verticalRule(titles.y - 2, h, detail.lineHeight);
        titles.x += std::abs(item.spaceAfter);
    }
    // The underline goes by the band's height, at its bottom, rather than under the titles' row.
    if (settings.titlesUnderline)
        titles.horizontalRule(target.height - detail.lineHeight, LineEdge::Bottom, detail.lineHeight);
    cursor.x = titles.x;
    cursor.y = titles.y;
}

void PlaceGroup(TReportLayout &layout, const TReportSettings &settings, const TReportFields &fields)
{
    TLayoutGroup group;
    // The group breaks on the field of the first sort level. An index outside the data fields
    // leaves breakField empty.
    const int breakField = settings.sort[0].field;
    if (breakField >= 0 && breakField < static_cast<int>(fields.dataFields().size()))
        group.breakField = fields.dataFields()[static_cast<std::size_t>(breakField)].name;
    group.newPage = settings.newPage;
    group.newColumn = settings.newColumn;
    group.hasHeader = settings.groupHeader;
    // Without a group header the group is still recorded, and its header band keeps its defaults.
    if (settings.groupHeader) {
        const TBandSettings &band = settings.bands[bandGroup];
        group.header.height = band.bandHeight;
        BandCursor cursor(group.header, band.font, fields.metrics(), layout.columnWidth());
        PlaceItems(cursor, band, "group", fields);
        if (band.rule)
            cursor.horizontalRule(cursor.y + cursor.rowHeight() - band.lineHeight + 1, LineEdge::Bottom, band.lineHeight);
        if (settings.columnTitles)
            PlaceColumnTitles(group.header, cursor, settings, fields, layout.columnWidth());
    }
    layout.group = std::move(group);
}

void PlaceHeader(TReportLayout &layout, const TReportSettings &settings, const TReportFields &fields)
{
    const TBandSettings &band = settings.bands[bandHeader];
    // Column titles go here only when no group header will carry them.
    const bool titlesHere = settings.columnTitles && !settings.groupHeader;
    layout.header.visible = !band.included.empty() || titlesHere;
    if (!layout.header.visible)
        return;
    layout.header.height = band.bandHeight;
    // The printable width lets header rules span every column, while items still wrap at one
    // column width.
    BandCursor cursor(layout.header, band.font, fields.metrics(), layout.columnWidth(), layout.printableWidth());
    PlaceItems(cursor, band, "head", fields);
    if (band.rule)
        cursor.horizontalRule(cursor.y + cursor.rowHeight() - band.lineHeight + 1, LineEdge::Bottom, band.lineHeight);
    if (titlesHere)
        PlaceColumnTitles(layout.header, cursor, settings, fields, layout.columnWidth());
}

void PlaceFooter(TReportLayout &layout, const TReportSettings &settings, const TReportFields &fields)
{
    const TBandSettings &band = settings.bands[bandFooter];
    layout.footer.visible = !band.included.empty();
    if (!layout.footer.visible)
        return;
    layout.footer.height = band.bandHeight;
    BandCursor cursor(layout.footer, band.font, fields.metrics(), layout.columnWidth(), layout.printableWidth());
    // With a rule, the items start below it; the rule itself is placed at y 1.
    cursor.y = band.rule ? band.lineHeight + 1 : 1;
    PlaceItems(cursor, band, "foot", fields);
    if (band.rule)
        cursor.horizontalRule(1, LineEdge::Top, band.lineHeight);
}

} // namespace

int MmToPixels(double mm)
{
    // Rounds to the nearest pixel at kLayoutDpi.
    return static_cast<int>(std::lround(mm / 25.4 * kLayoutDpi));
}

int TReportLayout::columnWidth() const
{
    const double widthMm = paper.widthMm() - paper.toMm(paper.left) - paper.toMm(paper.right);
    // Two pixels are taken off the printable width before dividing, and integer division drops the
    // remainder. Example: 1000 pixels over 3 columns gives 333 each, and a printable width of 999.
    const int width = static_cast<int>(std::lround(widthMm / 25.4 * kLayoutDpi - 2));
    return width / std::max(1, paper.columns);
}

int TReportLayout::printableWidth() const
{
    // A whole multiple of the column width, so it can fall a few pixels short of the paper's
    // printable area.
    return columnWidth() * std::max(1, paper.columns);
}

TReportLayout EmptyLayout(const TPaperSettings &paper)
{
    TReportLayout layout;
    layout.paper = paper;
    // The page header and footer start hidden; PlaceHeader and PlaceFooter show them when they
    // have content.
    layout.header.visible = false;
    layout.footer.visible = false;
    return layout;
}

std::optional<TReportLayout> BuildLayout(const TReportSettings &settings, const TReportFields &fields)
{
    // With no detail items there is no layout at all.
    if (settings.bands[bandDetail].included.empty())
        return std::nullopt;
    TReportLayout layout = EmptyLayout(settings.paper);
    // Each of these calls writes only its own band and reads the paper, so none depends on
    // another's output.
    PlaceDetail(layout, settings, fields);
    if (settings.group)
        PlaceGroup(layout, settings, fields);
    PlaceHeader(layout, settings, fields);
    PlaceFooter(layout, settings, fields);
    return layout;
}

} // namespace tavrin
