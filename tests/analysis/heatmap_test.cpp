/*
 * Tests the heat-map colouring, the PNG picture drawn from a comparisons table, and the
 * absent-pair quality report. The picture and absent-pair tests both load the mitchell7.mvt
 * fixture. The picture test checks the PNG chunk layout and that writing it to disk gives the same
 * bytes.
 */
#include "analysis/absent.h"
#include "analysis/heatmap.h"

#include "movementbuilder.h"
#include "testsupport.h"

#include <gtest/gtest.h>

using namespace tavrin;
using namespace tavrin::test;

TEST(HeatMap, ColoursRunFromBlueThroughWhiteToRed)
{
    // With 4 and 2 as the last arguments, 4 is white, 6 is full red and 2 is full blue. Halfway,
    // at 5, green and blue fall to 128.
    EXPECT_EQ(HeatColour(4, 4, 2), (TRgb{255, 255, 255}));
    EXPECT_EQ(HeatColour(6, 4, 2), (TRgb{255, 0, 0}));
    EXPECT_EQ(HeatColour(2, 4, 2), (TRgb{0, 0, 255}));
    EXPECT_EQ(HeatColour(9, 4, 2), (TRgb{255, 0, 0})) << "beyond the spread stays full red";
    EXPECT_EQ(HeatColour(5, 4, 2), (TRgb{255, 128, 128}));
}

TEST(HeatMap, ThePictureIsAPngOfTheMatrixWithItsLegend)
{
    auto file = LoadFixture("mitchell7.mvt");
    const TComparisonsTable table = MakeComparisonsTable(*file, false);
    const TRgbImage image = DrawHeatMap(table);
    // Each side must exceed 14 pixels per player, leaving room for the legend beside the matrix.
    ASSERT_GT(image.width, table.Players * 14);
    ASSERT_GT(image.height, table.Players * 14);
    const std::string png = EncodePng(image);
    EXPECT_EQ(png.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
    // The chunk type sits at offset 12, after the 8-byte signature and the 4-byte chunk length.
    // The last chunk type sits 8 bytes from the end, before its 4-byte CRC.
    EXPECT_EQ(png.substr(12, 4), "IHDR");
    EXPECT_EQ(png.substr(png.size() - 8, 4), "IEND");

    ScratchFolder scratch;
    WriteHeatMapPng(table, scratch.file("heat.png"));
    EXPECT_EQ(ReadBytes(scratch.file("heat.png")), png);
    // A folder that does not exist makes the write throw instead of failing silently.
    EXPECT_THROW(WriteHeatMapPng(table, scratch.file("missing/heat.png")), std::exception);
}

TEST(AbsentPairs, EveryPairAbsentInTurnWithTheWorstAndTheMean)
{
    auto file = LoadFixture("mitchell7.mvt");
    const TAbsentQuality quality = AbsentPairQuality(*file, false);
    ASSERT_EQ(quality.Pairs.size(), 14u);
    double lowest = 1e9;
    double sum = 0;
    for (std::size_t i = 0; i < quality.Pairs.size(); ++i) {
        EXPECT_EQ(quality.Pairs[i].Pair, static_cast<int>(i) + 1);
        EXPECT_GT(quality.Pairs[i].Caliber, 0);
        lowest = std::min(lowest, quality.Pairs[i].Caliber);
        sum += quality.Pairs[i].Caliber;
    }
    EXPECT_DOUBLE_EQ(quality.WorstCaliber, lowest);
    // WorstPair is 1-based, so it indexes Pairs at WorstPair - 1.
    EXPECT_EQ(quality.Pairs[quality.WorstPair - 1].Caliber, lowest);
    EXPECT_DOUBLE_EQ(quality.MeanCaliber, sum / 14);
    // An individuals movement has no pairs to take out, so its list is empty.
    EXPECT_TRUE(AbsentPairQuality(*LoadFixture("individual8.mvt"), false).Pairs.empty());
}
