/*
 * Checks how stored window sizes and positions are read back and fitted onto a screen, how they
 * are saved, and what the main window uses when nothing is stored. Each case writes its nonzero
 * values under profile keys made of the form name plus a two-letter suffix, then compares
 * RestoredPlacement with the expected rectangle.
 */
#include "app/placement.h"
#include "store/settings.h"
#include "testsupport.h"

#include <gtest/gtest.h>

using namespace tavrin;
using tavrin::test::ScratchFolder;

TEST(Placement, StoredValuesAreAppliedAndKeptOnTheScreen)
{
    struct Case {
        int width, height, left, top;
        QRect placed;
    };
    const QRect designed(100, 80, 400, 300);
    const QSize screen(1280, 800);
    // Expected rectangles follow from the 1280 by 800 screen. Left 1500 and top 900 each lose one
    // screen, giving 220 and 100. 4000 and 2000 lose three widths and two heights, giving 160 and
    // 400. Left 1100 with width 400 would end at 1500, so it moves to 1280 - 400 = 880, and top
    // 700 likewise moves to 800 - 300 = 500.
    const Case cases[] = {
        {0, 0, 0, 0, designed},                          // nothing stored: as designed
        {500, 350, 200, 150, QRect(200, 150, 500, 350)}, // as stored
        {2000, 900, 0, 0, QRect(0, 0, 1280, 800)},       // no larger than the screen
        {0, 0, 1500, 900, QRect(220, 100, 400, 300)},    // beyond the screen: back by a screen
        {0, 0, 4000, 2000, QRect(160, 400, 400, 300)},   // and by as many as it takes
        {0, 0, -30, -5, QRect(20, 20, 400, 300)},        // negative: 20
        {0, 0, 1100, 700, QRect(880, 500, 400, 300)},    // reaching past the edges: wholly on it
        {1280, 0, 0, 0, QRect(0, 80, 1280, 300)},        // as wide as the screen: from its left edge
    };
    for (const Case &c : cases) {
        ScratchFolder folder;
        TSettings settings(folder.file("settings.conf"));
        const std::pair<const char *, int> values[] = {{"wd", c.width}, {"ht", c.height}, {"lf", c.left}, {"tp", c.top}};
        for (const auto &[suffix, value] : values) {
            // Zero stands for "nothing stored", so a zero is never written and the table cannot
            // express a stored zero.
            if (value != 0)
                settings.WriteInteger("profile", std::string("frmTest") + suffix, value);
        }
        EXPECT_EQ(RestoredPlacement(settings, "frmTest", designed, screen), c.placed)
            << c.width << " " << c.height << " " << c.left << " " << c.top;
    }
}

TEST(Placement, OnlyANormalWindowIsSavedAndOnlyItsPositiveValues)
{
    ScratchFolder folder;
    TSettings settings(folder.file("settings.conf"));
    // Passing false saves nothing, as the missing width key shows.
    SavePlacement(settings, "frmTest", QRect(10, 20, 300, 200), false);
    EXPECT_FALSE(settings.ValueExists(kProfileSection, "frmTestwd"));
    // Left -4 is not positive, so only width, height and top are written.
    SavePlacement(settings, "frmTest", QRect(-4, 20, 300, 200), true);
    EXPECT_EQ(settings.ReadInteger(kProfileSection, "frmTestwd", 0), 300);
    EXPECT_EQ(settings.ReadInteger(kProfileSection, "frmTestht", 0), 200);
    EXPECT_EQ(settings.ReadInteger(kProfileSection, "frmTesttp", 0), 20);
    EXPECT_FALSE(settings.ValueExists(kProfileSection, "frmTestlf"));
}

TEST(Placement, TheMainWindowHasItsOwnDefaults)
{
    ScratchFolder folder;
    TSettings settings(folder.file("settings.conf"));
    EXPECT_EQ(MainWindowPlacement(settings, QSize(1280, 800)), QRect(285, 45, 626, 615));
    // On 800 by 600 the 615 height is cut to 600 with top 0, and left becomes 800 - 626 = 174 so
    // the right edge stays on the screen.
    EXPECT_EQ(MainWindowPlacement(settings, QSize(800, 600)), QRect(174, 0, 626, 600));
}
