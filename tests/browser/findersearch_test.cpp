/*
 * Tests the finder search in two ways. Rows built in memory check the sort orders and cell texts.
 * FindInLibrary is then run against a scratch data folder that holds the standard libraries and
 * the shipped type list. The fixture points the library functions at that folder for each test.
 * Afterwards it closes the movement enumeration and the display index and clears the folder, so no
 * open state carries into the next test. One test also runs the tavrin list command over the same
 * folder and checks that its JSON rows match, field by field and in order, the rows gathered
 * library by library.
 */
#include "browser/findersearch.h"
#include "browser/libraryentry.h"
#include "browser/libraryfunctions.h"
#include "store/indexfile.h"
#include "store/paths.h"
#include "store/referencedata.h"
#include "testsupport.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <filesystem>

using namespace tavrin;
using namespace tavrin::test;

namespace {

TFinderRow Row(int fileNo, int tables, int players, int rounds, int type, const std::string &name,
               const std::string &reference, const std::string &page = std::string())
{
    TFinderRow row;
    // Each number is narrowed to int16_t, as the row stores it; page defaults to empty.
    row.fileNo = static_cast<std::int16_t>(fileNo);
    row.tables = static_cast<std::int16_t>(tables);
    row.players = static_cast<std::int16_t>(players);
    row.rounds = static_cast<std::int16_t>(rounds);
    row.movementType = static_cast<std::int16_t>(type);
    row.name = name;
    row.reference = reference;
    row.page = page;
    return row;
}

// Reduces rows to their file numbers, so expectations compare order only.
std::vector<int> Numbers(const std::vector<TFinderRow> &rows)
{
    std::vector<int> numbers;
    for (const TFinderRow &row : rows)
        numbers.push_back(row.fileNo);
    return numbers;
}

std::string TypeName(int number)
{
    // Gives the type name for the Movement sort key: 1 and 2 have names, and any other number
    // gives an empty name.
    return number == 1 ? "mitchell" : number == 2 ? "Howell" : std::string();
}

} // namespace

TEST(FinderSearch, SortsByTheChosenKeyThenBySizeAndRoundsAsNumbers)
{
    // Sizes past 99 must not sort as text ("104" before "20").
    const std::vector<TFinderRow> rows = {
        Row(1, 26, 104, 9, 1, "\"bravo\"", "EBU", "12"),
        Row(2, 5, 20, 10, 2, "Alpha", "ACBL", "3"),
        Row(3, 5, 20, 9, 1, "\"Charlie one\",second", " ebu ", "12"),
        Row(4, 7, 28, 7, 2, "", "ACBL", "3"),
    };
    // With Tables, rows 2 and 3 tie on 5 tables, and the 9 rounds of row 3 put it first; with
    // Rounds, rows 3 and 1 tie on 9, and 5 tables beat 26. Names ignore the quotes: the empty name
    // comes first, then Alpha, bravo, Charlie. Two references differ only in spaces and case, and
    // they tie like equal text.
    const struct {
        TFinderOrder order;
        std::uint8_t movementClass;
        std::vector<int> numbers;
    } cases[] = {
        {TFinderOrder::Tables, mcPairs, {3, 2, 4, 1}},
        {TFinderOrder::Tables, mcIndividuals, {3, 2, 4, 1}},
        {TFinderOrder::Rounds, mcPairs, {4, 3, 1, 2}},
        {TFinderOrder::Names, mcPairs, {4, 2, 1, 3}},
        {TFinderOrder::Reference, mcPairs, {2, 4, 3, 1}},
        {TFinderOrder::Movement, mcPairs, {2, 4, 3, 1}},
    };
    for (const auto &test : cases) {
        std::vector<TFinderRow> sorted = rows;
        // Each case sorts its own copy of the rows, so one order cannot feed into the next.
        SortFinderRows(sorted, test.order, test.movementClass, TypeName);
        EXPECT_EQ(Numbers(sorted), test.numbers) << static_cast<int>(test.order);
    }
}

TEST(FinderSearch, CellTexts)
{
    // Only the first quoted part of a name is shown, without its quotes.
    EXPECT_EQ(FinderNameText(Row(1, 0, 0, 0, 0, "\"Three table\",\"second line\"", "")), "Three table");
    // An empty name shows as a single space.
    EXPECT_EQ(FinderNameText(Row(1, 0, 0, 0, 0, "", "")), " ");
    // Reference and page are each trimmed and joined by one space; when both are empty, the text
    // is empty too.
    EXPECT_EQ(FinderReferenceText(Row(1, 0, 0, 0, 0, "", "  EBU Manual ", " 12 ")), "EBU Manual 12");
    EXPECT_EQ(FinderReferenceText(Row(1, 0, 0, 0, 0, "", "", "")), "");
    EXPECT_STREQ(FinderBalanceText(2), "Best available with no switching");
    EXPECT_STREQ(FinderBalanceText(7), "Not balanced");
}

// A data folder of the two small libraries and the shipped type list.
class FinderLibrarySearch : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The type list is copied to the place MovementTypesPath gives inside the data folder
        // before the libraries are added and the folder is set.
        WriteBytes(MovementTypesPath(m_data.path()), ReadBytes(std::string(TAVRIN_SOURCE_DATA) + "/movement.nms"));
        AddStandardLibraries(m_data.path());
        SetLibraryDataFolder(m_data.path());
    }

    void TearDown() override
    {
        // Closes the enumeration and the display index, then clears the folder, so the next test
        // starts with nothing open.
        GetMvtClose();
        CloseDisplayIndex();
        SetLibraryDataFolder(std::string());
    }

    // Returns a new query over the same folder on each call.
    TLibraryQuery Query() const { return TLibraryQuery(m_data.path()); }

    ScratchFolder m_data;
};

TEST_F(FinderLibrarySearch, ReadsMatchesWithTheirEntriesAndLeavesNoEnumerationOpen)
{
    TFinderCriteria criteria;
    // Only type 21 is wanted; in Standard this gives files 1 and 4.
    criteria.movementType = 21;
    const std::vector<TFinderRow> rows = FindInLibrary(Query(), "Standard", 2, criteria);
    ASSERT_EQ(Numbers(rows), (std::vector<int>{1, 4}));
    EXPECT_EQ(rows[0].library, "Standard");
    // libraryPosition is the position the caller passed in, not one the search works out.
    EXPECT_EQ(rows[0].libraryPosition, 2);
    EXPECT_EQ(rows[0].tables, 3);
    EXPECT_EQ(rows[0].players, 6);
    EXPECT_EQ(rows[0].reference, "EBU Manual");
    EXPECT_EQ(rows[1].name, "\"Five table Mitchell\"");
    // The close fails because FindInLibrary has already closed its enumeration.
    EXPECT_EQ(GetMvtClose(), kFailure);

    // A display index left open elsewhere must not be read in place of the library's own.
    ASSERT_EQ(OpenDisplayIndex("Beta"), kSuccess);
    EXPECT_EQ(Numbers(FindInLibrary(Query(), "Standard", 0, criteria)), (std::vector<int>{1, 4}));
    // Three tables is the Standard entry's value, not one read from the open Beta index.
    EXPECT_EQ(FindInLibrary(Query(), "Standard", 0, criteria)[0].tables, 3);
    EXPECT_TRUE(FindInLibrary(Query(), "No such library", 0, criteria).empty());
    // A name with a parent step gives no rows, like an unknown name.
    EXPECT_TRUE(FindInLibrary(Query(), "../Standard", 0, criteria).empty());
}

// The finder and `tavrin list` share one search: for the same criteria they give the same rows
// in the same order, library by library.
TEST_F(FinderLibrarySearch, TheListCommandAndTheFinderReturnTheSameRows)
{
    // Each case pairs list options with criteria meaning the same; empty options and empty
    // criteria match every entry.
    const struct {
        QStringList options;
        TFinderCriteria criteria;
    } cases[] = {
        {{}, {}},
        {{QStringLiteral("--type"), QStringLiteral("21")}, {.movementType = 21}},
        {{QStringLiteral("--tables"), QStringLiteral("3")}, {.tables = 3}},
        {{QStringLiteral("--winners"), QStringLiteral("1")}, {.winners = 1}},
        {{QStringLiteral("--reference"), QStringLiteral("Generic")}, {.reference = "Generic"}},
        {{QStringLiteral("--class"), QStringLiteral("individuals")}, {.movementClass = mcIndividuals}},
    };
    for (const auto &test : cases) {
        std::vector<TFinderRow> finder;
        const std::vector<std::string> libraries = Query().Libraries();
        // Rows are gathered in the order Libraries returns, with the index as position, which
        // --all must match row for row.
        for (std::size_t position = 0; position < libraries.size(); ++position) {
            const std::vector<TFinderRow> found =
                FindInLibrary(Query(), libraries[position], static_cast<int>(position), test.criteria);
            finder.insert(finder.end(), found.begin(), found.end());
        }
        const CommandResult listed = RunTavrin(QStringList{QStringLiteral("list"), QStringLiteral("--all"),
                                                           QStringLiteral("--json"), QStringLiteral("--data"),
                                                           QString::fromStdString(m_data.path())}
                                               + test.options);
        ASSERT_EQ(listed.exitCode, 0) << listed.err;
        const QJsonArray rows = QJsonDocument::fromJson(QByteArray::fromStdString(listed.out)).array();
        // On a count mismatch the failure message shows the case's options.
        ASSERT_EQ(rows.size(), static_cast<qsizetype>(finder.size())) << test.options.join(u' ').toStdString();
        for (qsizetype r = 0; r < rows.size(); ++r) {
            const QJsonObject row = rows[r].toObject();
            const TFinderRow &found = finder[static_cast<std::size_t>(r)];
            EXPECT_EQ(row[QStringLiteral("Library")].toString().toStdString(), found.library);
            EXPECT_EQ(row[QStringLiteral("FileNo")].toInt(), found.fileNo);
            EXPECT_EQ(row[QStringLiteral("Tables")].toInt(), found.tables);
            EXPECT_EQ(row[QStringLiteral("Rounds")].toInt(), found.rounds);
            EXPECT_EQ(row[QStringLiteral("Winners")].toInt(), found.winners);
            EXPECT_EQ(row[QStringLiteral("Players")].toInt(), found.players);
            EXPECT_EQ(row[QStringLiteral("MovementType")].toInt(), found.movementType);
            EXPECT_EQ(row[QStringLiteral("Name")].toString().toStdString(), found.name);
            EXPECT_EQ(row[QStringLiteral("Reference")].toString().toStdString(), found.reference);
        }
    }
}

// The 16-bit numbers of the library functions cannot hold every entry; one that does not fit is
// named and passed over, and the entries after it are still found.
TEST_F(FinderLibrarySearch, EntriesBeyondSixteenBitsAreNamedAndPassedOver)
{
    // File 6 fits, but 40000 players exceeds the int16_t maximum of 32767.
    tFileRecord wide = Entry(6, 0, 3, 3, 21, "\"Wide\"");
    wide.Players = 40000;
    // Here the file number 40000 itself does not fit 16 bits.
    AddLibrary(m_data.path(), "Big",
               {Entry(1, 0, 3, 3, 21, "\"One\""), Entry(40000, 0, 3, 3, 21, "\"High\""),
                Entry(5, 0, 3, 3, 21, "\"Five\""), wide, Entry(7, 0, 3, 3, 21, "\"Seven\"")});

    std::vector<std::string> leftOut;
    // Files 1, 5 and 7 remain; the skipped entries are reported in index order, 40000 before 6.
    EXPECT_EQ(Numbers(FindInLibrary(Query(), "Big", 0, {}, &leftOut)), (std::vector<int>{1, 5, 7}));
    EXPECT_EQ(leftOut, (std::vector<std::string>{
                           "Movement 40000 of library Big is left out: its numbers do not fit 16 bits",
                           "Movement 6 of library Big is left out: its numbers do not fit 16 bits"}));

    const CommandResult listed = RunTavrin({QStringLiteral("list"), QStringLiteral("Big"), QStringLiteral("--data"),
                                            QString::fromStdString(m_data.path())});
    ASSERT_EQ(listed.exitCode, 0) << listed.err;
    // Finding "00007" shows that the entry after a skipped one is still printed, as a five-digit
    // number.
    EXPECT_NE(listed.out.find("00007"), std::string::npos) << listed.out;
    // Each leftOut message reaches stderr as a warning prefixed with the command name, in the same
    // order.
    EXPECT_EQ(listed.err, "tavrin list: warning: " + leftOut[0] + "\ntavrin list: warning: " + leftOut[1] + "\n");
}
