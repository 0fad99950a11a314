/*
 * Opens the movement finder and the library picker with the standard libraries plus one club
 * library, and checks them against a 1280 by 800 screen. It checks that each minimum size hint
 * fits, that no text in the finder's movement grid is wider than its column, and that the focus
 * can be seen. Each state is saved as a screenshot through Keep.
 */
#include "finderfixture.h"

#include "focuscheck.h"
#include "gui/dialogscript.h"
#include "screenshot.h"

#include <QFontMetrics>
#include <QPixmap>

using namespace tavrin;
using namespace tavrin::test;

namespace {

using Screens = FinderTest;

constexpr QSize kSmallestScreen(1280, 800);

// Every cell's text fits its column.
void ExpectNothingClipped(QTableWidget &grid)
{
    // The text is measured in the grid's own font. Every cell in the grid must hold an item,
    // because item(r, c) is dereferenced without a check.
    const QFontMetrics metrics(grid.font());
    for (int c = 0; c < grid.columnCount(); ++c) {
        for (int r = 0; r < grid.rowCount(); ++r) {
            const QString text = grid.item(r, c)->text();
            EXPECT_LE(metrics.horizontalAdvance(text), grid.columnWidth(c)) << text.toStdString();
        }
    }
}

} // namespace

TEST_F(Screens, FinderAndPickerFitASmallScreenWithNothingClipped)
{
    AddStandardLibraries();
    AddLibrary("Club movements", {Entry(7, 0, 13, 12, 13, "\"Thirteen table double weave Mitchell for the club\"",
                                        "Duplicate bridge movements")},
               "Movements our club plays\r\n");
    FinderParameters().BrdPerSet = 2;
    TfrmOpenMvt finder;
    finder.show();
    EXPECT_LE(finder.minimumSizeHint().width(), kSmallestScreen.width());
    EXPECT_LE(finder.minimumSizeHint().height(), kSmallestScreen.height() - 80);
    auto *grid = Control<QTableWidget>(finder, "sgMovements");
    // The extra columns are shown before the check, so their text is measured as well.
    ASSERT_TRUE(RunDialogSteps(finder, "action=displayMovement;action=displayReference;action=displayBalance"));
    ExpectNothingClipped(*grid);
    Keep(finder, "finder-one-library.png");

    // The grid is checked again after switching to all libraries, because the longer list can hold
    // wider text.
    ASSERT_TRUE(RunDialogSteps(finder, "cbAllLibs=1"));
    ExpectNothingClipped(*grid);
    ExpectVisibleFocus(finder);
    Keep(finder, "finder-all-libraries.png");

    TfrmPickLib picker;
    picker.show();
    EXPECT_LE(picker.minimumSizeHint().width(), kSmallestScreen.width());
    ExpectVisibleFocus(picker);
    Keep(picker, "picker.png");
}
