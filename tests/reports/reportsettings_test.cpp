/*
 * Tests the settings string: WriteSettingsString and ReadSettingsString over a TReportFields. It
 * covers what defaults write, how reading copes with bad input, the alphabetical sort list and
 * which texts can be stored. Reading always goes into a fresh default object, so sections missing
 * from a string keep their defaults.
 */
#include "reports/reportsettings.h"
#include "guidemovements.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace tavrin;
using namespace tavrin::test;

namespace {

class ReportSettingsTest : public ::testing::Test
{
protected:
    TReportFields fields{GuideVariantInfo(GuideVariant::PairsTable), EstimatedMetrics()};
    TReportDefaults defaults;
    // Each call builds new defaults from fields and defaults, so tests never share changed
    // settings.
    TReportSettings fresh() const { return DefaultSettings(fields, defaults); }

    // EXPECT_TRUE inside reports a failed read but still returns what was read, so the comparison
    // that follows also shows the difference.
    TReportSettings readBack(const std::string &text) const
    {
        TReportSettings read = fresh();
        EXPECT_TRUE(ReadSettingsString(text, read, fields));
        return read;
    }
};

} // namespace

// Changes every band, grouping, sorting and the paper. It then checks that the string reads back
// equal and writes again as the same text, so writing is stable after one round trip.
TEST_F(ReportSettingsTest, EveryBandAndThePaperReadBackUnchanged)
{
    TReportSettings settings = fresh();
    TFieldItem &round = IncludeItem(settings, bandDetail, "round");
    round.title = "Rnd";
    round.alignment = 'c';
    round.width = -30;
    round.spaceAfter = -8;
    IncludeItem(settings, bandDetail, "boards").alignment = 'r';
    // nextBlank++ hands out a new number per blank item and leaves the counter past it; the header
    // blank below takes the next number.
    settings.bands[bandDetail].included.push_back(fields.blankItem(settings.nextBlank++, settings.bands[bandDetail].font));
    settings.bands[bandDetail].rule = true;
    settings.bands[bandDetail].font = {"Courier", 12, 3, 255};
    settings.bands[bandDetail].bandHeight = 40;
    settings.bands[bandDetail].lineHeight = 3;
    settings.columnTitles = true;
    settings.titlesUnderline = true;
    settings.sort = {TSortLevel{5, false}, TSortLevel{2, true}, TSortLevel{3, false}};
    settings.group = settings.groupHeader = settings.newPage = settings.newColumn = true;

    IncludeItem(settings, bandHeader, "title").title = "Movement";
    IncludeItem(settings, bandHeader, "System.pageno");
    settings.bands[bandHeader].included.push_back(fields.blankItem(settings.nextBlank++, settings.bands[bandHeader].font));
    settings.bands[bandHeader].rule = settings.bands[bandHeader].titles = true;

    IncludeItem(settings, bandFooter, "System.printdatetime");
    settings.bands[bandFooter].rule = settings.bands[bandFooter].titles = true;
    settings.autoGenerate = true;

    IncludeItem(settings, bandGroup, "table").width = 120;
    IncludeItem(settings, bandGroup, "nsmove1").title = "NS first";
    settings.bands[bandGroup].rule = settings.bands[bandGroup].titles = true;
    settings.bands[bandGroup].font.name = "Liberation Serif";

    // The fractional margins 12.5 and 7.25 check that decimals survive the round trip.
    settings.paper = {4, 0, 1, 3, 12.5, 10, 7.25, 20};

    const std::string text = WriteSettingsString(settings, fields);
    EXPECT_EQ(readBack(text), settings) << text;
    EXPECT_EQ(WriteSettingsString(readBack(text), fields), text);
}

TEST_F(ReportSettingsTest, DefaultsWriteOnlyTheAlwaysPresentSections)
{
    const TReportSettings settings = fresh();
    const std::string text = WriteSettingsString(settings, fields);
    // rfind with position 0 tests that the text begins with the defaults prefix.
    EXPECT_EQ(text.rfind("&,#2,Arial,10,0,0,", 0), 0u) << text;
    // Sections absent from the defaults are not written at all, while the paper section #20 is
    // always written.
    for (const char *absent : {"#1,", "#3,", "#5,", "#7,", "#11,", "#15,", "#16,"})
        EXPECT_EQ(text.find(absent), std::string::npos) << absent << " in " << text;
    EXPECT_NE(text.find(",#20,0,1,0,0,25,25,25,25"), std::string::npos) << text;
    EXPECT_EQ(readBack(text), settings);
}

TEST_F(ReportSettingsTest, ReadingSkipsWhatItCannotUse)
{
    TReportSettings settings = fresh();
    // Not a settings string: nothing is read.
    EXPECT_FALSE(ReadSettingsString("#1,round,R,l,10,5,:", settings, fields));
    EXPECT_EQ(settings, fresh());

    // Unknown captions are dropped, sections come in any order, unparsable numbers read as 0,
    // and a one-character item outside a section ends the reading.
    const std::string text = "&,#20,4,x,1,0,100,100,100,100,#1,nosuch,N,l,5,5,round,Rnd,r,oops,7,:,junk,#3,1,x,#9,1";
    ASSERT_TRUE(ReadSettingsString(text, settings, fields));
    ASSERT_EQ(settings.bands[bandDetail].included.size(), 1u);
    const TFieldItem &round = settings.bands[bandDetail].included[0];
    EXPECT_EQ(round.caption(), "round");
    EXPECT_EQ(round.title, "Rnd");
    EXPECT_EQ(round.alignment, 'r');
    EXPECT_EQ(round.width, 0);
    EXPECT_EQ(round.spaceAfter, 7);
    EXPECT_TRUE(settings.bands[bandDetail].rule);
    EXPECT_FALSE(settings.columnTitles);
    EXPECT_EQ(settings.paper.pageSize, 4);
    EXPECT_EQ(settings.paper.orientation, 0);
    EXPECT_EQ(settings.paper.unit, 1);
    EXPECT_DOUBLE_EQ(settings.paper.top, 1.0);
}

TEST_F(ReportSettingsTest, SortBoxesListFieldsAlphabetically)
{
    // Names compare without case, so Boards comes before BoardSet.
    const auto &names = fields.sortNames();
    EXPECT_EQ(std::vector<std::string>(names.begin(), names.begin() + 3),
              (std::vector<std::string>{"Boards", "BoardSet", "E-W"}));
    // fieldOfSortEntry maps a position in the sorted list to an index into dataFields.
    const int round = fields.fieldOfSortEntry(static_cast<int>(std::find(names.begin(), names.end(), "Round") - names.begin()));
    EXPECT_EQ(fields.dataFields()[static_cast<std::size_t>(round)].name, "Round");
    // The default first sort level is the first entry of the sorted list.
    EXPECT_EQ(fresh().sort[0].field, fields.fieldOfSortEntry(0));
}

// Commas separate settings items and become line breaks in the saved .txt, so neither may appear
// in stored text.
TEST(ReportSettings, CommasAndLineBreaksCannotBeStored)
{
    EXPECT_TRUE(StorableInSettings("Table 1 (N-S)"));
    EXPECT_FALSE(StorableInSettings("a,b"));
    EXPECT_FALSE(StorableInSettings("a\nb"));
}
