/*
 * Tests the importer through the Import fixture. Write puts bytes into a scratch file. Run imports
 * a list of paths with the options from Format and reports the movements made, the files refused
 * with their messages, and the files passed over. Filed and Tables read a stored movement back so
 * it can be checked, and the index m_index is checked alongside. Many cases round-trip a movement
 * through WriteExport; others hand-write unusual or hostile files. A refused file does not stop
 * the batch, and each refusal names the file and the line, byte or count that failed.
 */
#include "exchange/exportwriter.h"
#include "exchange/importer.h"
#include "exchangemovements.h"
#include "importfixture.h"
#include "store/indexfile.h"
#include "store/mvtfile.h"
#include "store/paths.h"
#include "testsupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>

namespace tavrin {
namespace {

namespace fs = std::filesystem;
using test::HeaderOf;
using test::MovementOf;
using test::TSeat;

// Three tables of a six-pair Howell over three of its five sets; in round 2, table 2, pair 1 sits
// E-W against pair 3.
std::unique_ptr<TMovementFile> PairsMovement()
{
    return MovementOf(HeaderOf(mcPairs, mtHowell, 6, 5), {{{1, 6, 1}, {2, 5, 2}, {3, 4, 3}},
                                                          {{2, 6, 2}, {3, 1, 3}, {4, 5, 4}},
                                                          {{3, 6, 3}, {4, 2, 4}, {5, 1, 5}}});
}

// Eight players at two tables over three rounds, with two players packed into each seat entry.
std::unique_ptr<TMovementFile> IndividualsMovement()
{
    return MovementOf(HeaderOf(mcIndividuals, mtiHowelltype, 8, 3),
                      {{{102, 304, 1}, {506, 708, 2}}, {{105, 203, 2}, {407, 608, 3}}, {{208, 406, 3}, {301, 705, 1}}});
}

TEST_F(Import, ExportThenImportGivesBackTheMovement)
{
    const struct {
        const char *name;
        std::uint8_t exportFormat;
        TImportFormat importFormat;
        bool individuals;
        const char *fileName;
    } cases[] = {
        {"digit lines, pairs", stQor, TImportFormat::Qor, false, "pairs.txt"},
        {"digit lines, individuals", stQor, TImportFormat::Qor, true, "players.idv"},
        {"Scorebridge, pairs", stSB, TImportFormat::Scorebridge, false, "pairs"},
        {"Scorebridge, individuals", stSB, TImportFormat::Scorebridge, true, "players"},
        {"binary, pairs", stACBL, TImportFormat::Acbl, false, "pairs.mov"},
        {"binary, individuals", stACBL, TImportFormat::Acbl, true, "players.ind"},
        {"generic, pairs", stGeneric, TImportFormat::Vantrecks, false, "pairs.txt"},
        {"generic, individuals", stGeneric, TImportFormat::Vantrecks, true, "players.txt"},
    };
    for (const auto &row : cases) {
        SCOPED_TRACE(row.name);
        // Each case starts from a freshly built movement.
        const auto original = row.individuals ? IndividualsMovement() : PairsMovement();
        const std::string path = m_files.file(row.fileName);
        TExportOptions exportOptions;
        WriteExport(*original, row.exportFormat, path, exportOptions);
        const TImportOutcome outcome = Run({path}, Format(row.importFormat, row.individuals));
        // On failure, the first refusal message is printed to show why.
        ASSERT_EQ(outcome.made.size(), 1u) << (outcome.refused.empty() ? "" : outcome.refused.front());
        const auto imported = Filed(outcome.made.front().fileNo);
        const TMovementRecord &header = *imported->GetHeader();
        EXPECT_EQ(header.MovementClass, original->GetHeader()->MovementClass);
        EXPECT_EQ(header.Tables, original->GetHeader()->Tables);
        EXPECT_EQ(header.Rounds, original->GetHeader()->Rounds);
        // The table records must match one for one, not just the counts.
        EXPECT_EQ(Tables(*imported), Tables(*original));
        EXPECT_NE(m_index->FindEntry(outcome.made.front().fileNo), nullptr);
        // Two cases share pairs.txt, so the file is removed after each case.
        fs::remove(path);
    }
}

TEST_F(Import, HalfBoardGenericTextReadsWithDoubledRoundsAndSets)
{
    const std::string path = m_files.file("half.txt");
    TExportOptions halfBoards;
    halfBoards.halfBoards = true;
    WriteExport(*PairsMovement(), stGeneric, path, halfBoards);
    const TImportOutcome outcome = Run({path}, Format(TImportFormat::Vantrecks));
    ASSERT_EQ(outcome.made.size(), 1u);
    const auto imported = Filed(outcome.made.front().fileNo);
    // Three rounds become six and five sets become ten, because each round and each set is split
    // in two.
    EXPECT_EQ(imported->GetHeader()->Rounds, 6);
    EXPECT_EQ(imported->GetHeader()->BrdSets, 10);
    // Imported round 2 is the second half of round 1, so table 3's set 3 reads as 3 plus 5.
    EXPECT_EQ(imported->FindTable(2, 3)->BoardSet, 8);
}

TEST_F(Import, HowellDefinitionLinesMakeOneMovementEach)
{
    // The second definition has a letter where a pair should be; the blank line after it is
    // skipped without a refusal.
    const std::string path = Write("howells.txt", "3,Test,1-6,2-5,3-4\r\n"
                                                  "3,Bad,1-6,x-5,3-4\r\n"
                                                  "\r\n"
                                                  "4/7,Three quarter:p. 12,1-2/3-4,R,5-6,7-8\r\n");
    const TImportOutcome outcome = Run({path}, Format(TImportFormat::Qor));
    ASSERT_EQ(outcome.made.size(), 2u);
    ASSERT_EQ(outcome.refused.size(), 1u);
    EXPECT_NE(outcome.refused.front().find("howells.txt\", line 2: Not a movement file"), std::string::npos)
        << outcome.refused.front();
    // Movements from one file take consecutive file numbers.
    EXPECT_EQ(outcome.made[1].fileNo, outcome.made[0].fileNo + 1);

    const auto howell = Filed(outcome.made[0].fileNo);
    const TMovementRecord &header = *howell->GetHeader();
    EXPECT_EQ(header.MovementType, mtHowell);
    EXPECT_EQ(header.Tables, 3);
    EXPECT_EQ(header.Rounds, 5);
    EXPECT_EQ(header.Name, "\"Test\"");
    // With no reference after a colon, the reference falls back to this fixed text.
    EXPECT_EQ(header.Reference, "Duplicate bridge schedules");
    const std::vector<tTableRecord> expected{{1, 1, 1, 6, 1, false}, {1, 2, 2, 5, 2, false}, {1, 3, 3, 4, 3, false},
                                             {2, 1, 2, 6, 2, false}, {2, 2, 3, 1, 3, false}, {2, 3, 4, 5, 4, false}};
    const std::vector<tTableRecord> tables = Tables(*howell);
    // Round 2 follows from round 1: pair 6 stays put, the others move up one with 5 wrapping to 1,
    // and each set goes up one. So 2-5 on set 2 becomes 3-1 on set 3.
    EXPECT_EQ(std::vector<tTableRecord>(tables.begin(), tables.begin() + 6), expected);

    const auto threeQuarter = Filed(outcome.made[1].fileNo);
    EXPECT_EQ(threeQuarter->GetHeader()->MovementType, mt3QHowell);
    EXPECT_EQ(threeQuarter->GetHeader()->Rounds, 6);
    // The page is the text after the colon in the name field.
    EXPECT_EQ(threeQuarter->GetHeader()->Page, "p. 12");
    // 1-2 and 3-4 share set 1; the skip moves 5-6 to set 3.
    const std::vector<tTableRecord> roundOne = Tables(*threeQuarter);
    EXPECT_EQ(roundOne[0].BoardSet, 1);
    EXPECT_EQ(roundOne[1].BoardSet, 1);
    EXPECT_EQ(roundOne[2].BoardSet, 3);
    EXPECT_EQ(roundOne[3].BoardSet, 4);
}

TEST_F(Import, FirstLineOfADigitFileDecidesHowItIsRead)
{
    // A lone number is refused with a message about teams. A letter inside the digits is refused,
    // while a letter after the last group is accepted.
    const struct {
        const char *firstLine;
        bool imported;
        const char *message;
    } cases[] = {
        {"17", false, "17 teams need 57"},
        {"010203", true, ""},
        {"01A203", false, "Not a movement file"},
        {"010203A", true, ""},
    };
    for (const auto &row : cases) {
        SCOPED_TRACE(row.firstLine);
        // The same file name is rewritten for each case.
        const std::string path = Write("digits.txt", std::string(row.firstLine) + "\r\n");
        const TImportOutcome outcome = Run({path}, Format(TImportFormat::Qor));
        EXPECT_EQ(outcome.made.size(), row.imported ? 1u : 0u);
        if (!row.imported) {
            ASSERT_EQ(outcome.refused.size(), 1u);
            EXPECT_NE(outcome.refused.front().find(row.message), std::string::npos) << outcome.refused.front();
        }
    }
}

TEST_F(Import, ScorebridgeSkipsBlankAndSkipLinesAndPassesHowellsOver)
{
    // The title supplies the reference and the page. Blank lines and skip lines, in any case and
    // with surrounding spaces, are ignored, and the count after M gives three boards per set.
    const std::string pairs = Write("sb", "Howell 3 tables EBU Page 123, more\r\n\r\nskip\r\n\"M\",3\r\n"
                                          "1 01A06 02B05 03C04\r\n SKIP \r\n2 02B06 03C01 04D05\r\n");
    const std::string howell = Write("hw", "Title\r\n\"H\",3\r\n1 01A06\r\n");
    const std::string other = Write("other", "Title\r\n\"Q\",3\r\n1 01A06\r\n");
    const TImportOutcome outcome = Run({pairs, howell, other}, Format(TImportFormat::Scorebridge));
    ASSERT_EQ(outcome.made.size(), 1u);
    // A file marked H is passed over and listed on its own, neither made nor refused.
    EXPECT_EQ(outcome.passedOver, std::vector<std::string>{howell});
    ASSERT_EQ(outcome.refused.size(), 1u);
    // A file marked with an unknown letter is refused at the line that carries it.
    EXPECT_NE(outcome.refused.front().find("other\", line 2: Not a pairs movement file"), std::string::npos);

    const auto movement = Filed(outcome.made.front().fileNo);
    const TMovementRecord &header = *movement->GetHeader();
    EXPECT_EQ(header.MovementType, mtHowell);
    EXPECT_EQ(header.Reference, "EBU");
    EXPECT_EQ(header.Page, "123");
    // The name is built from the counts: 3 tables and 2 rounds.
    EXPECT_EQ(header.Name, "\"3T 2R\"");
    EXPECT_EQ(header.BrdPerSet, 3);
    // 03C01 reads as pair 3 against pair 1 on set 3 (C).
    EXPECT_EQ(*movement->FindTable(2, 2), (tTableRecord{2, 2, 3, 1, 3, false}));
}

// Lays out bytes the same way the binary exporter does. First come the signature, the counts and
// the set count, then 600 spaces, 65 zeros and boards 1 to 36. Then each table gets slotCount
// triples of table number, table plus table count, and slot number.
std::string BinaryFile(unsigned char signature, int tables, int rounds, int slotCount, unsigned char boardSets)
{
    std::string bytes{static_cast<char>(signature), '\x8D', '\x01', static_cast<char>(tables),
                      static_cast<char>(rounds), static_cast<char>(boardSets)};
    bytes += std::string(600, ' ') + std::string(65, '\0');
    for (int board = 1; board <= 36; ++board)
        bytes += static_cast<char>(board);
    for (int table = 1; table <= tables; ++table) {
        for (int slot = 1; slot <= slotCount; ++slot)
            bytes.append({static_cast<char>(table), static_cast<char>(tables + table), static_cast<char>(slot)});
    }
    return bytes;
}

TEST_F(Import, BinaryFileSlotsAndBoardSets)
{
    // The first file uses 25 slots per table for 12 rounds; the second names 7 sets.
    const std::string slotted = Write("slots.mov", BinaryFile(0x6D, 2, 12, 25, 0));
    const std::string counted = Write("sets.mov", BinaryFile(0x5D, 2, 3, 3, 7));
    const TImportOutcome outcome = Run({slotted, counted}, Format(TImportFormat::Acbl));
    ASSERT_EQ(outcome.made.size(), 2u);
    const auto first = Filed(outcome.made[0].fileNo);
    EXPECT_EQ(first->GetHeader()->Rounds, 12);
    EXPECT_EQ(first->GetHeader()->BrdSets, 12) << "byte 6 of 0 gives as many sets as rounds";
    // Only the first 12 slots become rounds, so slot 12 of table 2 gives pairs 2 and 4 on set 12.
    EXPECT_EQ(*first->FindTable(12, 2), (tTableRecord{12, 2, 2, 4, 12, false}));
    // The name is the file stem, quoted.
    EXPECT_EQ(first->GetHeader()->Name, "\"slots\"");
    EXPECT_EQ(Filed(outcome.made[1].fileNo)->GetHeader()->BrdSets, 7);
}

TEST_F(Import, GenericTextCountsComeFromItsFirstLine)
{
    std::string text = "14 7 7 7 0 g\r\n";
    for (int round = 1; round <= 7; ++round) {
        // Table t in round r meets pair 8 + (t + r - 2) mod 7 on set (t + r - 2) mod 7 + 1. So
        // round 1, table 1 is 1 - 8 on set 1, and round 2, table 7 is 7 - 8 on set 1.
        for (int table = 1; table <= 7; ++table)
            text += " " + std::to_string(table) + " - " + std::to_string(7 + (table + round - 2) % 7 + 1) + " "
                    + std::to_string((table + round - 2) % 7 + 1);
        text += "\r\n";
    }
    const TImportOutcome outcome = Run({Write("seven.txt", text)}, Format(TImportFormat::Vantrecks));
    ASSERT_EQ(outcome.made.size(), 1u);
    const TMovementRecord header = *Filed(outcome.made.front().fileNo)->GetHeader();
    EXPECT_EQ(header.Players, 14);
    EXPECT_EQ(header.Tables, 7);
    EXPECT_EQ(header.Rounds, 7);
    EXPECT_EQ(header.BrdSets, 7);
    // Unlike the other formats tested, this name is the bare stem without quotes.
    EXPECT_EQ(header.Name, "seven");
    EXPECT_EQ(header.Winners, 1);
}

TEST_F(Import, HostileFilesAreRefusedByNameAndPlaceAndTheBatchGoesOn)
{
    // Each case gives the format, file name, content, and the place its message must name. The
    // cases include short or noisy digit lines, counts too large for the format, counts that
    // disagree with the rows, and truncated or wrongly signed binary files.
    const THostileFile cases[] = {
        {TImportFormat::Qor, "short.txt", "010203040506\r\n0102\r\n", "line 2"},
        {TImportFormat::Qor, "noise.txt", std::string("01\x01\x02\x03\x04\r\n", 8), "line 1"},
        {TImportFormat::Qor, "wide.txt", std::string(6 * 100, '1') + "\r\n", "line 1"},
        {TImportFormat::Qor, "many.txt", [] {
             // With a hundred one-table lines, the refusal comes at the hundredth line.
             std::string lines;
             for (int i = 0; i < 100; ++i)
                 lines += "010201\r\n";
             return lines;
         }(), "line 100"},
        {TImportFormat::Qor, "howell.txt", "99999,Big,1-2\r\n", "line 1"},
        {TImportFormat::Scorebridge, "sb1", "Title\r\n\"M\",999\r\n1 01A02\r\n", "line 2"},
        {TImportFormat::Scorebridge, "sb2", "Title\r\n\"M\",3\r\n1 01A02 03B04\r\n2 01A02\r\n", "line 4"},
        {TImportFormat::Scorebridge, "sb3", "Title only\r\n", "Not a pairs movement file"},
        {TImportFormat::Scorebridge, "sb4", "Title\r\n\"I\",3\r\n1 01A02 0304 05B06 07\r\n", "line 3"},
        {TImportFormat::Acbl, "trunc.mov", BinaryFile(0x5D, 2, 3, 3, 0).substr(0, 715), "byte 715"},
        {TImportFormat::Acbl, "head.mov", std::string("\x5D\x8D", 2), "byte 2"},
        {TImportFormat::Acbl, "zero.mov", BinaryFile(0x5D, 0, 3, 3, 0), "byte 3"},
        {TImportFormat::Acbl, "big.mov", BinaryFile(0x5D, 2, 200, 200, 0), "byte 4"},
        {TImportFormat::Acbl, "slots.mov", BinaryFile(0x6D, 2, 30, 25, 0), "byte 4"},
        {TImportFormat::Acbl, "sign.mov", std::string(800, '\x01'), "byte 0"},
        {TImportFormat::Vantrecks, "counts.txt", "a b c d\r\n", "line 1"},
        {TImportFormat::Vantrecks, "huge.txt", "4 2000000000 1 1 0\r\n 1 - 2 A\r\n", "line 1"},
        {TImportFormat::Vantrecks, "rounds.txt", "4 2 3 3 0\r\n 1 - 3 A  2 - 4 B\r\n", "counts 3 rounds"},
        {TImportFormat::Vantrecks, "words.txt", "4 2 1 1 0\r\n 1 - 3 A\r\n", "line 2"},
        {TImportFormat::Vantrecks, "sets.txt", "4 1 1 1 0\r\n 1 - 3 5000\r\n", "board set 5000"},
    };
    const std::map<TImportFormat, std::uint8_t> exportOf{{TImportFormat::Qor, stQor},
                                                         {TImportFormat::Scorebridge, stSB},
                                                         {TImportFormat::Acbl, stACBL},
                                                         {TImportFormat::Vantrecks, stGeneric}};
    const std::string good = m_files.file("good");
    for (const auto &row : cases) {
        SCOPED_TRACE(row.name);
        // A good file in the same format follows each bad one and is rewritten each time.
        WriteExport(*PairsMovement(), exportOf.at(row.format), good, {});
        const std::string path = Write(row.name, row.bytes);
        const int entries = m_index->Count();
        // The bad file goes first, so the good file's import shows that the batch goes on.
        const TImportOutcome outcome = Run({path, good}, Format(row.format));
        ASSERT_EQ(outcome.refused.size(), 1u);
        EXPECT_NE(outcome.refused.front().find(path), std::string::npos) << outcome.refused.front();
        EXPECT_NE(outcome.refused.front().find(row.place), std::string::npos) << outcome.refused.front();
        ASSERT_EQ(outcome.made.size(), 1u) << "the next file is still imported";
        // Exactly one index entry is added per case, so nothing from the bad file was filed.
        EXPECT_EQ(m_index->Count(), entries + 1);
    }
    // Only the good file's movements were ever written.
    std::size_t files = 0;
    // Counting .mvt files on disk catches a refused file whose movement was written without an
    // index entry.
    for (const auto &entry : fs::directory_iterator(LibraryFolder(m_data.path(), "Test")))
        files += entry.path().extension() == ".mvt";
    EXPECT_EQ(files, static_cast<std::size_t>(m_index->Count() - 1));
}

TEST_F(Import, MovementFileCopyTakesTheNextNumberAndRefusesWhatIsNoMovement)
{
    auto original = PairsMovement();
    original->SetFileName(m_files.file("M00001.mvt"));
    original->Save();
    // The copy goes into the target library under the next number, byte for byte.
    const int fileNo = ImportMovementCopy(original->FileName(), Target());
    EXPECT_EQ(test::ReadBytes(MovementFilePath(m_data.path(), "Test", fileNo)), test::ReadBytes(original->FileName()));
    EXPECT_NE(m_index->FindEntry(fileNo), nullptr);
    // Content that is not a movement file throws EImportError.
    EXPECT_THROW(ImportMovementCopy(Write("bad.mvt", "0000\tx\r\n"), Target()), EImportError);
    // The count stays at 2 because the refused copy adds no entry.
    EXPECT_EQ(m_index->Count(), 2);
}

TEST_F(Import, CyclicHowellsFromJsonAreCheckedOneByOne)
{
    // One object holds three movements: one valid, one whose positions seat only three pairs where
    // two tables need four, and one that is well shaped but fails the checks.
    const std::string path = Write("howells.json", R"({
        "4-7": {"tables": 4, "rounds": 7, "positions": [8, 1, 2, 7, 3, 6, 4, 5],
                "movement": ["1E", "2E", "3E", "4E", "4N", "3N", "2N"], "sets": [0, 1, 4, 2, 0, 3, 0]},
        "short": {"tables": 2, "rounds": 3, "positions": [1, 2, 3], "movement": [], "sets": [1, 2]},
        "still": {"tables": 2, "rounds": 2, "positions": [1, 2, 3, 4], "movement": [], "sets": [1, 2]}
    })");
    TImportOptions options = Format(TImportFormat::CyclicJson);
    // The reference given in the options becomes the movement's reference.
    options.reference = "Collection";
    const TImportOutcome outcome = Run({path}, options);
    ASSERT_EQ(outcome.made.size(), 1u);
    ASSERT_EQ(outcome.refused.size(), 2u);
    // Refusals name each movement by its key.
    EXPECT_NE(outcome.refused[0].find("movement \"short\": \"positions\" must seat 4 pairs"), std::string::npos)
        << outcome.refused[0];
    EXPECT_NE(outcome.refused[1].find("movement \"still\": the movement fails the checks"), std::string::npos)
        << outcome.refused[1];

    const auto howell = Filed(outcome.made.front().fileNo);
    const TMovementRecord &header = *howell->GetHeader();
    EXPECT_EQ(header.MovementType, mtHowell);
    EXPECT_EQ(header.Winners, 1);
    EXPECT_EQ(header.Name, "\"4-7\"");
    EXPECT_EQ(header.Reference, "Collection");
    // Four tables seat eight pairs.
    EXPECT_EQ(header.Players, 8);
    EXPECT_EQ(header.BrdSets, 7);
    // Round 2: pair 1 has moved from 1 E-W to 2 E-W, and every set one table on.
    EXPECT_EQ(*howell->FindTable(2, 1), (tTableRecord{2, 1, 8, 2, 3, false}));
    EXPECT_EQ(*howell->FindTable(2, 2), (tTableRecord{2, 2, 3, 1, 5, false}));

    // JSON that is cut off is refused with the byte where reading failed.
    const TImportOutcome broken = Run({Write("broken.json", "{\"4-7\": [1, 2")}, options);
    ASSERT_EQ(broken.refused.size(), 1u);
    EXPECT_NE(broken.refused.front().find("broken.json\", byte "), std::string::npos) << broken.refused.front();
}

} // namespace
} // namespace tavrin
