/*
 * Tests PaginateReport, which places header, detail and footer bands on pages and columns for a
 * list of records. It also tests the texts a paged report gives for its elements. SmallReport
 * supplies a fixed layout whose detail band shows N. TReportPage keeps pointers to the layout's
 * bands, so the tests compare bands by address.
 */
#include "reports/reportpages.h"

#include <gtest/gtest.h>

using namespace tavrin;

namespace {

// A report of one field "G" (the group) and "N", with bands of fixed heights.
struct SmallReport {
    // Records are fixed-width: one character of G, then two of N, as in "a01".
    std::vector<TDataField> fields{{"G", 1, ftString}, {"N", 2, ftInteger}};
    TReportLayout layout;

    explicit SmallReport(int columns)
    {
        // The paper has page size 4, orientation 0, unit 1, the column count and 10 for each
        // margin. The header is 40 high, the footer 30 and the detail 100.
        layout.paper = {4, 0, 1, columns, 10, 10, 10, 10};
        layout.header = {"head1", true, 40, {}};
        layout.footer = {"foot1", true, 30, {}};
        TLayoutElement number;
        number.kind = ElementKind::DataText;
        // The field is named in lower case; the text test below still finds N from it.
        number.field = "n";
        layout.detail = {"deta1", true, 100, {number}};
    }
};

// Counts placements of this exact band object. The report points into the layout, so the layout
// must outlive the report.
int DetailsOn(const TReportPage &page, const TLayoutBand &detail)
{
    int count = 0;
    for (const TPlacedBand &placed : page.bands)
        count += placed.band == &detail;
    return count;
}

} // namespace

TEST(ReportPages, DetailsFlowDownColumnsThenPages)
{
    SmallReport small(2);
    // A4 portrait less 10 mm margins and the two bands leaves room for 9 details a column.
    std::vector<std::string> records(25, "a01");
    const TPagedReport report = PaginateReport(small.layout, small.fields, records, {});
    ASSERT_EQ(report.pages.size(), 2u);
    EXPECT_EQ(DetailsOn(report.pages[0], small.layout.detail), 18);
    EXPECT_EQ(DetailsOn(report.pages[1], small.layout.detail), 7);
    const TReportPage &first = report.pages[0];
    EXPECT_EQ(first.bands.front().band, &small.layout.header);
    EXPECT_EQ(first.bands.back().band, &small.layout.footer);
    EXPECT_EQ(first.bands.back().y + 30, report.pageHeight - MmToPixels(10));
    // The second column starts at the top, one column width to the right.
    EXPECT_EQ(first.bands[10].y, first.bands[1].y);
    EXPECT_EQ(first.bands[10].x - first.bands[1].x, small.layout.columnWidth());
}

TEST(ReportPages, GroupChangesStartAColumnOrAPage)
{
    const std::vector<std::string> records = {"a01", "a02", "b03", "b04", "c05"};
    for (bool newPage : {false, true}) {
        SmallReport small(2);
        // The second and third values take turns: one case starts each group on a new page, the
        // other on a new column. Both get a group header 20 high.
        small.layout.group = TLayoutGroup{"G", newPage, !newPage, true, {"grouphead1", true, 20, {}}, {}};
        const TPagedReport report = PaginateReport(small.layout, small.fields, records, {});
        // The records form groups a,a | b,b | c. By column, a and b fill the two columns of page
        // one with 4 details, and c goes to page two. By page, each group gets its own page, so
        // there are 3 pages with 2 details on the first. Either way there is one group header per
        // group, making 3.
        ASSERT_EQ(report.pages.size(), newPage ? 3u : 2u);
        EXPECT_EQ(DetailsOn(report.pages[0], small.layout.detail), newPage ? 2 : 4);
        int groupHeaders = 0;
        for (const TReportPage &page : report.pages)
            for (const TPlacedBand &placed : page.bands)
                groupHeaders += placed.band == &small.layout.group->header;
        EXPECT_EQ(groupHeaders, 3);
    }
}

TEST(ReportPages, ElementTextsForRecordsPagesAndFunctions)
{
    SmallReport small(1);
    const std::vector<std::string> records = {"a 7"};
    // The third value is the description, here a comma list in which the quotes keep "two words"
    // as one line.
    const TPagedReport report =
        PaginateReport(small.layout, small.fields, records, {"Ann", "Club", DescriptionText("one,\"two words\"")});
    EXPECT_EQ(report.text(small.layout.detail.elements[0], 0, 0), "7");
    // N shows without leading zeros, 00 as 0, a sign as it is, and blanks as empty.
    for (const auto &[record, shown] : {std::pair{"a07", "7"}, {"a00", "0"}, {"a-5", "-5"}, {"a  ", ""}})
        EXPECT_EQ(DisplayedValue(small.fields, record, "N"), shown) << record;
    TLayoutElement label;
    label.caption = "{UserName} of {Library}: {Description}";
    // Braces in a label caption are filled from the user, the library and the description, and
    // each description line ends with CRLF.
    EXPECT_EQ(report.text(label, -1, 0), "Ann of Club: one\r\ntwo words\r\n");
    TLayoutElement page;
    page.kind = ElementKind::SystemVariable;
    page.systemVariable = 5;
    // systemVariable 5 gives "Page n of m", here for one page.
    EXPECT_EQ(report.text(page, -1, 0), "Page 1 of 1");
    const std::string html = ReportToHtml(report, "T<1>");
    // The title is HTML-escaped in the page head.
    EXPECT_NE(html.find("<title>T&lt;1&gt;</title>"), std::string::npos);
    EXPECT_NE(html.find(">7</div>"), std::string::npos);
}
