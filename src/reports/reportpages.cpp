/*
 * Turns a report layout and fixed-width records into bands placed on pages, and writes those pages
 * as one HTML document. PaginateReport passes each record, with any group header before it, to
 * PageFlow. PageFlow stacks bands down the columns of the body area and moves to the next column
 * or page when a band would run past the footer. A page gets its header and footer only when it
 * closes, tagged with the first and last record placed on it. Element texts are worked out later
 * by TPagedReport::text, so the page count is known by then; ReportToHtml reads them through that
 * call.
 */
#include "reports/reportpages.h"

#include "store/commatext.h"
#include "store/encoding.h"
#include "store/paths.h"

#include <QDateTime>

#include <algorithm>

namespace tavrin {

namespace {

// Strips spaces only, not tabs: "  ab " gives "ab", and a text of only spaces gives an empty
// string.
std::string Trimmed(std::string_view text)
{
    const auto first = text.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return {};
    return std::string(text.substr(first, text.find_last_not_of(' ') - first + 1));
}

// Searching resumes after the inserted text, so a replacement that contains from is not expanded
// again: replacing "a" with "aa" in "ab" gives "aab".
std::string Replaced(std::string text, const std::string &from, const std::string &to)
{
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

// Lays bands down one column after another, page after page.
class PageFlow
{
public:
    // Margins are converted to pixels once. The body runs from below the visible page header down
    // to above the visible page footer and the bottom margin.
    PageFlow(TPagedReport &report, const TReportLayout &layout) : m_report(report), m_layout(layout)
    {
        const TPaperSettings &paper = layout.paper;
        m_left = MmToPixels(paper.toMm(paper.left));
        m_top = MmToPixels(paper.toMm(paper.top));
        m_bodyTop = m_top + (layout.header.visible ? layout.header.height : 0);
        m_bodyBottom = report.pageHeight - MmToPixels(paper.toMm(paper.bottom))
                       - (layout.footer.visible ? layout.footer.height : 0);
        m_columnWidth = layout.columnWidth();
    }

    // keepWith is extra room that must also fit below the band, and it keeps a group header in the
    // same column as the detail after it. With a body bottom of 1000, y at 950, a header 30 high
    // and a detail 40 high, 950+30+40 passes 1000, so the header moves on, although alone it would
    // fit.
    void place(const TLayoutBand &band, int record, int keepWith = 0)
    {
        if (m_report.pages.empty())
            newPage();
        // A band that does not fit into an empty column is placed anyway, so a band taller than
        // the body cannot cause endless moves.
        if (m_y + band.height + keepWith > m_bodyBottom && !columnEmpty())
            nextColumn();
        m_report.pages.back().bands.push_back({&band, record, m_left + m_column * m_columnWidth, m_y});
        m_y += band.height;
        m_pageRecords.push_back(record);
    }

    // Does nothing on an empty page, so a group break just after a page change adds no blank page.
    void breakPage()
    {
        if (!m_report.pages.empty() && !pageEmpty())
            newPage();
    }

    void breakColumn()
    {
        if (!m_report.pages.empty() && !columnEmpty())
            nextColumn();
    }

    // With no records one page is still made, and its header and footer print with record -1.
    void finish()
    {
        if (m_report.pages.empty())
            newPage();
        closePage();
    }

private:
    bool columnEmpty() const { return m_y == m_bodyTop; }
    bool pageEmpty() const { return m_column == 0 && columnEmpty(); }

    void nextColumn()
    {
        // A column count below 1 counts as 1. Moving past the last column starts a new page, which
        // resets the column and the height itself.
        if (++m_column >= std::max(1, m_layout.paper.columns)) {
            newPage();
            return;
        }
        m_y = m_bodyTop;
    }

    // Page header and footer show the first and the last record of their page.
    void closePage()
    {
        TReportPage &page = m_report.pages.back();
        const int first = m_pageRecords.empty() ? -1 : m_pageRecords.front();
        const int last = m_pageRecords.empty() ? -1 : m_pageRecords.back();
        // The header goes in front of the page's bands, at the top margin; the footer goes last,
        // at the body bottom.
        if (m_layout.header.visible)
            page.bands.insert(page.bands.begin(), {&m_layout.header, first, m_left, m_top});
        if (m_layout.footer.visible)
            page.bands.push_back({&m_layout.footer, last, m_left, m_bodyBottom});
    }

    // Closes the current page before opening the next, so each page except the last gets its
    // header and footer here; finish closes the last.
    void newPage()
    {
        if (!m_report.pages.empty())
            closePage();
        m_report.pages.emplace_back();
        m_pageRecords.clear();
        m_column = 0;
        m_y = m_bodyTop;
    }

    TPagedReport &m_report;
    const TReportLayout &m_layout;
    int m_left = 0, m_top = 0, m_bodyTop = 0, m_bodyBottom = 0, m_columnWidth = 0;
    int m_column = 0;
    int m_y = 0;
    std::vector<int> m_pageRecords;
};

const char *const kPageWords[] = {"Page ", " of "};

// Decodes the stored Windows-1252 bytes and writes ASCII only. Markup characters become entities,
// LF becomes <br>, CR is dropped, and units from 0x80 up become numeric entities, so é gives
// &#233;.
std::string HtmlText(const std::string &bytes)
{
    const QString text = FromWindows1252(bytes);
    std::string html;
    for (QChar c : text) {
        const char16_t unit = c.unicode();
        if (unit == '<')
            html += "&lt;";
        else if (unit == '>')
            html += "&gt;";
        else if (unit == '&')
            html += "&amp;";
        else if (unit == '"')
            html += "&quot;";
        else if (unit == '\n')
            html += "<br>";
        else if (unit == '\r')
            continue;
        else if (unit < 0x80)
            html += static_cast<char>(unit);
        else
            html += "&#" + std::to_string(unit) + ";";
    }
    return html;
}

// Style bit 1 is bold, 2 italic, 4 underline and 8 line-through, and 12 tests for either of the
// last two. Single quotes are removed from the font name so it cannot close the quoted family
// early.
std::string CssFont(const TReportFont &font)
{
    std::string css = "font-family:'" + HtmlText(Replaced(font.name, "'", "")) + "',sans-serif;font-size:"
                      + std::to_string(font.size) + "pt;";
    if (font.style & 1)
        css += "font-weight:bold;";
    if (font.style & 2)
        css += "font-style:italic;";
    if (font.style & 12)
        css += std::string("text-decoration:") + ((font.style & 4) ? "underline " : "")
               + ((font.style & 8) ? "line-through" : "") + ";";
    // The colour's low byte is written as the first hex pair, so 0x0000FF becomes #ff0000.
    char colour[16];
    std::snprintf(colour, sizeof colour, "#%02x%02x%02x", font.colour & 0xFF, (font.colour >> 8) & 0xFF,
                  (font.colour >> 16) & 0xFF);
    return css + "color:" + colour + ";";
}

std::string Box(int x, int y, int width, int height)
{
    return "left:" + std::to_string(x) + "px;top:" + std::to_string(y) + "px;width:" + std::to_string(width)
           + "px;height:" + std::to_string(height) + "px;";
}

std::string LineBox(const TLayoutElement &element, int x, int y)
{
    const int t = std::max(1, element.thickness);
    switch (element.edge) {
    case LineEdge::Top: return Box(x, y, element.width, t);
    case LineEdge::Bottom: return Box(x, y + element.height - t, element.width, t);
    case LineEdge::Left: return Box(x, y, t, element.height);
    case LineEdge::Right: return Box(x + element.width - t, y, t, element.height);
    }
    return {};
}

} // namespace

std::string DescriptionText(const std::string &commaText)
{
    std::string text;
    for (const std::string &line : SplitCommaText(commaText))
        text += line + "\r\n";
    return text;
}

// Fields follow one another in list order, so a field starts at the sum of the lengths before it.
// With A of length 3 and B of length 5, B in "abc  xy  " is "  xy " and reads "xy". A record that
// ends before the field starts gives an empty value.
std::string FieldValue(const std::vector<TDataField> &fields, const std::string &record, const std::string &name)
{
    std::size_t start = 0;
    for (const TDataField &field : fields) {
        if (SameName(field.name, name))
            return start < record.size() ? Trimmed(std::string_view(record).substr(start, static_cast<std::size_t>(field.length)))
                                         : std::string();
        start += static_cast<std::size_t>(field.length);
    }
    return {};
}

std::string DisplayedValue(const std::vector<TDataField> &fields, const std::string &record, const std::string &name)
{
    const std::string value = FieldValue(fields, record, name);
    const auto field = std::find_if(fields.begin(), fields.end(),
                                    [&](const TDataField &candidate) { return SameName(candidate.name, name); });
    if (field == fields.end() || field->type != ftInteger || value.empty())
        return value;
    // Integers are stored zero-padded to their width and printed as numbers.
    const bool negative = value.front() == '-';
    // Removes the zeros after any minus sign: "00042" gives "42", "-0007" gives "-7", and all
    // zeros, signed or not, give "0".
    const std::size_t digits = value.find_first_not_of('0', negative ? 1 : 0);
    if (digits == std::string::npos)
        return "0";
    return (negative ? "-" : "") + value.substr(digits);
}

std::string TPagedReport::text(const TLayoutElement &element, int record, int page) const
{
    switch (element.kind) {
    case ElementKind::DataText:
        if (record < 0 || record >= static_cast<int>(records->size()))
            return {};
        return DisplayedValue(*fields, (*records)[static_cast<std::size_t>(record)], element.field);
    case ElementKind::Label:
        return Replaced(Replaced(Replaced(element.caption, "{UserName}", functions.userName), "{Library}",
                                 functions.library),
                        "{Description}", functions.description);
    case ElementKind::Line:
        return {};
    case ElementKind::SystemVariable:
        break;
    }
    // The page count is the size of pages, so it is complete only once PaginateReport has
    // returned.
    const std::string number = std::to_string(page + 1);
    const std::string count = std::to_string(pages.size());
    // Cases follow the order of SystemVariables(); cases 1 and 2 both print date and time
    // together.
    switch (element.systemVariable) {
    case 0: return date;
    case 1: return printedAt;
    case 2: return printedAt;
    case 3: return count;
    case 4: return number + "/" + count;
    case 5: return kPageWords[0] + number + kPageWords[1] + count;
    case 6: return number;
    case 7: return time;
    default: return {};
    }
}

TPagedReport PaginateReport(const TReportLayout &layout, const std::vector<TDataField> &fields,
                            const std::vector<std::string> &records, TReportFunctions functions)
{
    TPagedReport report;
    report.layout = &layout;
    report.fields = &fields;
    report.records = &records;
    report.functions = std::move(functions);
    const QDateTime now = QDateTime::currentDateTime();
    report.date = now.date().toString(QStringLiteral("dd/MM/yyyy")).toStdString();
    report.time = now.time().toString(QStringLiteral("HH:mm")).toStdString();
    report.printedAt = report.date + " " + report.time;
    report.pageWidth = MmToPixels(layout.paper.widthMm());
    report.pageHeight = MmToPixels(layout.paper.heightMm());

    PageFlow flow(report, layout);
    std::string groupValue;
    for (int record = 0; record < static_cast<int>(records.size()); ++record) {
        if (layout.group) {
            const TLayoutGroup &group = *layout.group;
            const std::string value = FieldValue(fields, records[static_cast<std::size_t>(record)], group.breakField);
            // Groups are compared on the trimmed raw field, not on the displayed value. The first
            // record opens a group without forcing a break, and a new page takes precedence over a
            // new column.
            if (record == 0 || value != groupValue) {
                if (record > 0 && group.newPage)
                    flow.breakPage();
                else if (record > 0 && group.newColumn)
                    flow.breakColumn();
                if (group.hasHeader)
                    flow.place(group.header, record, layout.detail.height);
            }
            groupValue = value;
        }
        flow.place(layout.detail, record);
    }
    flow.finish();
    return report;
}

// Each page is a relatively positioned box of fixed size. Each element is an absolute box offset
// by its band's place, and white-space:pre keeps the spaces in its text.
std::string ReportToHtml(const TPagedReport &report, const std::string &title)
{
    std::string html = "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>" + HtmlText(title)
                       + "</title>\n<style>\nbody{background:#888;margin:0;padding:8px}\n"
                         ".page{position:relative;background:#fff;margin:0 auto 12px auto;overflow:hidden}\n"
                         ".page div{position:absolute;overflow:hidden;white-space:pre;line-height:1.1}\n"
                         ".rule{background:#000}\n</style></head><body>\n";
    for (std::size_t page = 0; page < report.pages.size(); ++page) {
        html += "<div class=\"page\" style=\"width:" + std::to_string(report.pageWidth) + "px;height:"
                + std::to_string(report.pageHeight) + "px\">\n";
        for (const TPlacedBand &placed : report.pages[page].bands) {
            for (const TLayoutElement &element : placed.band->elements) {
                const int x = placed.x + element.x;
                const int y = placed.y + element.y;
                if (element.kind == ElementKind::Line) {
                    html += "<div class=\"rule\" style=\"" + LineBox(element, x, y) + "\"></div>\n";
                    continue;
                }
                const char *align = element.alignment == 'r' ? "right" : element.alignment == 'c' ? "center" : "left";
                html += "<div style=\"" + Box(x, y, element.width, element.height) + "text-align:" + align + ";"
                        + CssFont(element.font) + "\">"
                        + HtmlText(report.text(element, placed.record, static_cast<int>(page))) + "</div>\n";
            }
        }
        html += "</div>\n";
    }
    return html + "</body></html>\n";
}

} // namespace tavrin
