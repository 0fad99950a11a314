/*
 * Tests BuildLayout, which turns TReportSettings into a TReportLayout. It covers where detail
 * items, rules and column titles go, when the page header and footer show, and which group section
 * a grouped report gets. Each test starts from the pairs table defaults in the fixture and
 * includes items by caption.
 */
#include "reports/reportlayout.h"
#include "guidemovements.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace tavrin;
using namespace tavrin::test;

namespace {

class ReportLayoutTest : public ::testing::Test
{
protected:
    // fields is declared before settings, so it is constructed first and DefaultSettings reads a
    // built object.
    TReportFields fields{GuideVariantInfo(GuideVariant::PairsTable), EstimatedMetrics()};
    TReportSettings settings = DefaultSettings(fields, TReportDefaults{});

    TFieldItem &include(int band, const std::string &caption) { return IncludeItem(settings, band, caption); }

    // Returns pointers into band.elements in their order there; they stay valid while the layout
    // lives.
    static std::vector<const TLayoutElement *> ofKind(const TLayoutBand &band, ElementKind kind)
    {
        std::vector<const TLayoutElement *> found;
        for (const TLayoutElement &element : band.elements)
            if (element.kind == kind)
                found.push_back(&element);
        return found;
    }
};

} // namespace

// Default settings include no detail item, so there is nothing to lay out and the optional is
// empty.
TEST_F(ReportLayoutTest, NoDetailFieldsBuildsNothing)
{
    EXPECT_FALSE(BuildLayout(settings, fields).has_value());
}

TEST_F(ReportLayoutTest, DetailItemsPlacedWithRulesAndWideItemsWrap)
{
    TFieldItem &round = include(bandDetail, "round");
    round.width = -40;
    round.spaceAfter = -10;
    // EmptyLayout gives the column width for this paper alone, so columnWidth + 500 is wider than
    // the column.
    const int columnWidth = EmptyLayout(settings.paper).columnWidth();
    include(bandDetail, "title").width = columnWidth + 500;
    settings.bands[bandDetail].rule = true;
    settings.bands[bandDetail].lineHeight = 3;
    const auto layout = BuildLayout(settings, fields);
    ASSERT_TRUE(layout);
    const auto texts = ofKind(layout->detail, ElementKind::DataText);
    ASSERT_EQ(texts.size(), 2u);
    // A rule before: the text starts after twice the line height.
    EXPECT_EQ(texts[0]->x, 1 + 6);
    EXPECT_EQ(texts[0]->width, 40);
    EXPECT_EQ(texts[0]->field, "round");
    EXPECT_EQ(texts[0]->saveOrder, 1);
    // Too wide: shrunk to the column less 2 and moved to a new row.
    EXPECT_EQ(texts[1]->width, columnWidth - 2);
    EXPECT_EQ(texts[1]->x, 1);
    EXPECT_GT(texts[1]->y, texts[0]->y);
    // With the rule on there are three lines. The first is a left edge the full band height, and
    // the last is a bottom edge one lineHeight (3) above the band's foot.
    const auto lines = ofKind(layout->detail, ElementKind::Line);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0]->edge, LineEdge::Left);
    EXPECT_EQ(lines[0]->height, settings.bands[bandDetail].bandHeight);
    EXPECT_EQ(lines[2]->edge, LineEdge::Bottom);
    EXPECT_EQ(lines[2]->y, settings.bands[bandDetail].bandHeight - 3);
}

TEST_F(ReportLayoutTest, ColumnTitlesGoWhereTheGroupHeaderSays)
{
    include(bandDetail, "round").title = "Rnd";
    settings.columnTitles = true;
    struct Case {
        bool group, groupHeader, headerItem;
        bool pageHeaderVisible, titlesInPageHeader, titlesInGroupHeader;
    };
    // Each case lists group, groupHeader and a page-header item, then the expected header
    // visibility and title places. Titles go to the group header only when grouping with a group
    // header is on. In that case the page header shows only if it has an item of its own.
    const Case cases[] = {
        {false, false, false, true, true, false},
        {true, true, false, false, false, true},
        {true, true, true, true, false, true},
        {true, false, false, true, true, false},
    };
    for (const Case &c : cases) {
        // settings is restored at the end of each case, because include moves "title" out of
        // source and would carry the header item into the last case.
        TReportSettings saved = settings;
        settings.group = c.group;
        settings.groupHeader = c.groupHeader;
        if (c.headerItem)
            include(bandHeader, "title");
        const auto layout = BuildLayout(settings, fields);
        ASSERT_TRUE(layout);
        const auto hasTitle = [](const TLayoutBand &band) {
            return std::any_of(band.elements.begin(), band.elements.end(),
                               [](const TLayoutElement &element) { return element.caption == "Rnd"; });
        };
        EXPECT_EQ(layout->header.visible, c.pageHeaderVisible);
        EXPECT_EQ(hasTitle(layout->header), c.titlesInPageHeader);
        EXPECT_EQ(layout->group.has_value(), c.group);
        if (layout->group) {
            EXPECT_EQ(layout->group->hasHeader, c.groupHeader);
            EXPECT_EQ(hasTitle(layout->group->header), c.titlesInGroupHeader);
            // The group breaks on the name of the data field of the first sort level.
            EXPECT_EQ(layout->group->breakField, fields.dataFields()[static_cast<std::size_t>(settings.sort[0].field)].name);
        }
        settings = saved;
    }
}

// With no items and column titles off, both the page header and the footer are hidden.
TEST_F(ReportLayoutTest, EmptyHeaderWithoutColumnTitlesIsHidden)
{
    include(bandDetail, "round");
    auto layout = BuildLayout(settings, fields);
    ASSERT_TRUE(layout);
    EXPECT_FALSE(layout->header.visible);
    EXPECT_FALSE(layout->footer.visible);

    // The footer shows once it holds the page number variable, here systemVariable 6, with the
    // rule and titles on.
    include(bandFooter, "System.pageno");
    settings.bands[bandFooter].rule = true;
    settings.bands[bandFooter].titles = true;
    layout = BuildLayout(settings, fields);
    ASSERT_TRUE(layout->footer.visible);
    const auto variables = ofKind(layout->footer, ElementKind::SystemVariable);
    ASSERT_EQ(variables.size(), 1u);
    EXPECT_EQ(variables[0]->systemVariable, 6);
    EXPECT_GT(variables[0]->width, 0);
    // The over line shifts the items down; system variables never get a title.
    EXPECT_EQ(variables[0]->y, settings.bands[bandFooter].lineHeight + 1);
    EXPECT_TRUE(ofKind(layout->footer, ElementKind::Label).empty());
}
