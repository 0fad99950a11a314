/*
 * Checks how AutoDescription turns a movement type's template into description lines. Each test
 * lays out a scratch data folder holding the shipped type list and a template, builds a movement
 * header in memory, and compares the lines produced. The tests cover conditional blocks, header
 * placeholders, a name inserted as it is, lookups that find no template, a type name that is not a
 * usable file name, and the shipped Mitchell template against the description stored in the
 * shipped movement.
 */
#include "app/autodescription.h"
#include "store/commatext.h"
#include "store/movementfile.h"
#include "store/paths.h"
#include "testsupport.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace tavrin;
using namespace tavrin::test;

namespace {

constexpr int kMitchell = 21;

// A data folder with the shipped type list and one template for type 21 ("Mitchell").
class Templates
{
public:
    // Copies the real type list and writes the template lines with CRLF endings. The file name
    // differs in case from "Mitchell", so the template is only found if the lookup ignores case.
    explicit Templates(const std::vector<std::string> &lines)
    {
        WriteBytes(JoinPath(DataFolder(folder.path()), "movement.nms"),
                   ReadBytes(JoinPath(TAVRIN_SOURCE_DATA, "movement.nms")));
        std::string text;
        for (const std::string &line : lines)
            text += line + "\r\n";
        WriteBytes(JoinPath(DataFolder(folder.path()), "mitchell.TXT"), text);
    }
    const std::string &appPath() const { return folder.path(); }

    ScratchFolder folder;
};

// A movement with the given tables (round 1 only), winners and round-1 board sets.
std::unique_ptr<TMovementFile> Movement(int tables, int winners, bool barometer)
{
    TMovementRecord header;
    header.Tables = tables;
    header.Rounds = 7;
    header.Winners = static_cast<std::uint8_t>(winners);
    header.Players = 2 * tables;
    header.BrdPerSet = 3;
    const tRoundRecord round{1, 0};
    auto movement = TMovementFile::CreateNew(std::string(), header, &round);
    for (int table = 1; table <= tables; ++table)
        movement->PutTable({1, table, table, tables + table, barometer ? 1 : table, false});
    return movement;
}

std::vector<std::string> Describe(const Templates &templates, TMovementFile &movement, const std::string &name = "Club")
{
    // Seeded with a line that must vanish, so a test sees that the result replaces the vector
    // rather than adding to it.
    std::vector<std::string> lines = {"untouched"};
    EXPECT_TRUE(AutoDescription(templates.appPath(), kMitchell, name, movement, lines));
    return lines;
}

} // namespace

// An <if> line ends any open block before starting its own, so "odd" and "even" never both appear:
// 7 tables keep only "odd", 8 only "even". The unclosed "<tables" stays as written in all three
// cases.
TEST(AutoDescription, ConditionsChooseTheLinesAndDoNotNest)
{
    const Templates templates({
        "always",
        "<if oddtables>", "odd", "<if eventables>", "even", "<endif>",
        "<if mod4tables>", "mod4", "<if notmod4tables>", "notmod4", "<endif>",
        "<if 1winner>", "one winner", "<if 2winner>", "two winners", "<endif>",
        "<if barometer>", "barometer", "<if notbarometer>", "not barometer", "<endif>",
        "<if 2winner>", "unfinished <tables", "<endif>",
        "after",
    });
    struct Case {
        int tables;
        int winners;
        bool barometer;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {7, 2, false, {"always", "odd", "notmod4", "two winners", "not barometer", "unfinished <tables", "after"}},
        {8, 1, true, {"always", "even", "mod4", "one winner", "barometer", "unfinished <tables", "after"}},
        {6, 1, false, {"always", "even", "notmod4", "one winner", "not barometer", "unfinished <tables", "after"}},
    };
    for (const Case &c : cases) {
        auto movement = Movement(c.tables, c.winners, c.barometer);
        EXPECT_EQ(Describe(templates, *movement), c.lines) << c.tables << " tables";
    }
}

// 7 tables, 7 rounds and 14 players give halftables 3 (7/2 rounded down), halftables+1 4, tables-3
// to tables+2 as 4 5 6 8 9, halfrounds 3 and players-1 13. Adjacent placeholders are both filled,
// and an unknown one stays untouched.
TEST(AutoDescription, PlaceholdersAreFilledFromTheHeader)
{
    const Templates templates({
        "<tables> tables and <rounds> rounds",
        "<halftables>/<halftables+1> <tables-3> <tables-2> <tables-1> <tables+1> <tables+2>",
        "<halfrounds> <winners> <players-1> <players> <boardsperset> <tables><tables>",
        "<movement>: <name> <unknown>",
    });
    auto movement = Movement(7, 2, false);
    EXPECT_EQ(Describe(templates, *movement),
              (std::vector<std::string>{"7 tables and 7 rounds", "3/4 4 5 6 8 9", "3 2 13 14 3 77",
                                        "Mitchell: Club <unknown>"}));
}

// The name is put in once and not scanned again, so its own "<name>" and "<tables>" survive while
// the template's <tables> becomes 3.
TEST(AutoDescription, ANameHoldingAPlaceholderIsTakenAsItIs)
{
    const Templates templates({"<name> at <tables> tables"});
    auto movement = Movement(3, 2, false);
    EXPECT_EQ(Describe(templates, *movement, "<name> <tables>"),
              std::vector<std::string>{"<name> <tables> at 3 tables"});
}

// Each failing lookup returns false and leaves the caller's lines alone, whether the type has no
// template file, is zero or lies past the end of the list.
TEST(AutoDescription, WithoutATemplateTheLinesStayAsTheyWere)
{
    const Templates templates({"x"});
    auto movement = Movement(3, 2, false);
    std::vector<std::string> lines = {"kept"};
    EXPECT_FALSE(AutoDescription(templates.appPath(), 19, "Club", *movement, lines)) << "no Howell template";
    EXPECT_FALSE(AutoDescription(templates.appPath(), 0, "Club", *movement, lines)) << "no type";
    EXPECT_FALSE(AutoDescription(templates.appPath(), 200, "Club", *movement, lines)) << "not in the list";
    EXPECT_EQ(lines, std::vector<std::string>{"kept"});
}

TEST(AutoDescription, ATypeNameThatIsNoFileNameHasNoTemplate)
{
    ScratchFolder folder;
    // The first list entry names a path that climbs out of the data folder, and escape.txt is
    // placed where that path would lead. An empty path for type 1 shows the name is rejected
    // rather than followed.
    WriteBytes(JoinPath(DataFolder(folder.path()), "movement.nms"), "0../../escape\r\n0Mitchell\r\n");
    WriteBytes(folder.file("escape.txt"), "outside\r\n");
    EXPECT_EQ(DescriptionTemplatePath(folder.path(), 1), "");
    EXPECT_EQ(DescriptionTemplatePath(folder.path(), 2), JoinPath(DataFolder(folder.path()), "Mitchell.txt"));
}

TEST(AutoDescription, TheShippedMitchellTemplateDescribesTheShippedMitchell)
{
    ScratchFolder folder;
    const std::string data = DataFolder(folder.path());
    WriteBytes(JoinPath(data, "movement.nms"), ReadBytes(JoinPath(TAVRIN_SOURCE_DATA, "movement.nms")));
    WriteBytes(JoinPath(data, "Mitchell.txt"), ReadBytes(JoinPath(TAVRIN_SOURCE_DATA, "templates/Mitchell.txt")));
    auto movement = TMovementFile::Create(JoinPath(TAVRIN_SOURCE_DATA, "libraries/Standard/M00001.mvt"));
    std::vector<std::string> lines;
    ASSERT_TRUE(AutoDescription(folder.path(), kMitchell, "3 table Mitchell", *movement, lines));
    EXPECT_EQ(lines, SplitCommaText(movement->GetHeader()->Description));
}
