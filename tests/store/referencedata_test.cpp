/*
 * Tests reading the movement type list and the reference list. Each type line starts with a class
 * digit, and a type's number is its line number counted over lines of both classes. NextName lists
 * one class after Rewind, IndexOf gives a zero-based line position or -1, and Name takes a
 * one-based number of either class. The shipped files must keep fixed numbers and classes, and a
 * case-insensitive order.
 */
#include "store/errors.h"
#include "store/mvtfile.h"
#include "store/referencedata.h"
#include "testsupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>

using namespace tavrin;
using tavrin::test::ScratchFolder;
using tavrin::test::WriteBytes;

namespace {

// Folder of the shipped movement.nms and movement.ref read by the last two tests.
const std::string kSourceData = TAVRIN_SOURCE_DATA;

// A data folder whose type list holds the given bytes.
struct TypeListFolder {
    // The folder member is built before this body runs, so the type list is written inside it.
    explicit TypeListFolder(const std::string &bytes) { WriteBytes(MovementTypesPath(folder.path()), bytes); }
    std::string path() const { return MovementTypesPath(folder.path()); }
    ScratchFolder folder;
};

TMovementTypeList Loaded(const std::string &path, std::uint8_t movementClass)
{
    TMovementTypeList list(movementClass);
    list.Load(path);
    return list;
}

// Rewinds so collection starts at the first line; a NextName that throws ends it by passing the
// exception on.
std::vector<std::string> AllNames(TMovementTypeList &list)
{
    std::vector<std::string> names;
    list.Rewind();
    while (const std::optional<std::string> name = list.NextName())
        names.push_back(*name);
    return names;
}

} // namespace

TEST(MovementTypeList, NumbersCountTheLinesOfBothClasses)
{
    const TypeListFolder data("0A\r\n1B\r\n0C\r\n");
    TMovementTypeList pairs = Loaded(data.path(), mcPairs);
    TMovementTypeList individuals = Loaded(data.path(), mcIndividuals);

    EXPECT_EQ(AllNames(pairs), (std::vector<std::string>{"A", "C"}));
    EXPECT_EQ(AllNames(individuals), (std::vector<std::string>{"B"}));
    // C is the third line, so its zero-based position is 2; B belongs to the other class and is
    // not found.
    EXPECT_EQ(pairs.IndexOf("c"), 2);
    EXPECT_EQ(pairs.IndexOf("B"), -1);
    EXPECT_EQ(individuals.IndexOf("b"), 1);
    EXPECT_EQ(individuals.IndexOf("c"), -1);
    // Name ignores class: number 3 is the pairs type C even when asked of the individuals list.
    EXPECT_EQ(individuals.Name(3), "C");
    // Valid numbers run from 1 to 3, the count of lines, so 0 and 4 both throw.
    EXPECT_THROW(pairs.Name(0), ERangeError);
    EXPECT_THROW(pairs.Name(4), ERangeError);
}

TEST(MovementTypeList, NamesAreCutToFiftyCharactersButMatchedWhole)
{
    const std::string longName(60, 'x');
    const TypeListFolder data("0" + longName + "\r\n");
    TMovementTypeList list = Loaded(data.path(), mcPairs);

    EXPECT_EQ(list.Name(1), std::string(50, 'x'));
    EXPECT_EQ(AllNames(list), (std::vector<std::string>{std::string(50, 'x')}));
    // IndexOf compares the full 60-character text, while the kept name is only its first 50
    // characters, so only the long spelling is found.
    EXPECT_EQ(list.IndexOf(longName), 0);
    EXPECT_EQ(list.IndexOf(std::string(50, 'x')), -1);
}

TEST(MovementTypeList, MatchesWindowsLettersWithoutRegardToCase)
{
    const TypeListFolder data("0\xC9tag\xE8re\r\n");
    // Case folding also pairs non-ASCII single-byte letters, not only ASCII ones.
    EXPECT_EQ(Loaded(data.path(), mcPairs).IndexOf("\xE9TAG\xC8RE"), 0);
}

TEST(MovementTypeList, EnumerationStopsAtALineWithoutClassDigitAndGoesOnAfterIt)
{
    const TypeListFolder data("0A\r\n\r\nX\r\n0D\r\n");
    TMovementTypeList list = Loaded(data.path(), mcPairs);

    EXPECT_EQ(list.NextName(), "A");
    // The empty line and the X line each throw, yet enumeration moves past them and still reaches
    // D.
    EXPECT_THROW(list.NextName(), EConvertError);
    EXPECT_THROW(list.NextName(), EConvertError);
    EXPECT_EQ(list.NextName(), "D");
    EXPECT_EQ(list.NextName(), std::nullopt);
    EXPECT_EQ(list.NextName(), std::nullopt);
    EXPECT_EQ(list.Name(2), "");
    ASSERT_EQ(list.Entries().size(), 2u);
    // Entries keeps only lines with a class digit, and D keeps number 4 from its line position.
    EXPECT_EQ(list.Entries()[1].Number, 4);
}

TEST(MovementTypeList, MissingFileLeavesTheListEmpty)
{
    const TypeListFolder data("0A\r\n");
    TMovementTypeList list = Loaded(data.path(), mcPairs);
    // A failed load of a list that was already loaded leaves it empty rather than keeping the old
    // lines.
    EXPECT_THROW(list.Load(data.path() + ".missing"), EInOutError);
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(list.NextName(), std::nullopt);
}

TEST(MovementTypeTitle, NamesATypeOrGivesEmptyText)
{
    const TypeListFolder data("0A\r\n1B\r\n");
    const std::string &folder = data.folder.path();
    // The title is looked up by number without checking class, so asking pairs for 2 names the
    // individuals type B.
    EXPECT_EQ(MovementTypeTitle(folder, mcPairs, 2), "B");
    EXPECT_EQ(MovementTypeTitle(folder, mcIndividuals, 1), "A");
    // Out-of-range numbers, a class other than the two, and a missing folder all give empty text
    // instead of an error.
    EXPECT_EQ(MovementTypeTitle(folder, mcPairs, 0), "");
    EXPECT_EQ(MovementTypeTitle(folder, mcPairs, 3), "");
    EXPECT_EQ(MovementTypeTitle(folder, 2, 1), "");
    EXPECT_EQ(MovementTypeTitle(folder + "/nowhere", mcPairs, 1), "");
}

TEST(ShippedTypeList, KeepsTheNumbersTheSystemReliesOn)
{
    TMovementTypeList list = Loaded(kSourceData + "/movement.nms", mcPairs);
    ASSERT_EQ(list.Count(), 47);
    const std::vector<TMovementTypeList::Entry> entries = list.Entries();
    ASSERT_EQ(entries.size(), 47u);

    const struct {
        int number;
        MvmtClass movementClass;
        const char *name;
    } fixed[] = {
        {mt3QHowell, mcPairs, "\xBE Howell"},
        {mt1HalfAMitchell, mcPairs, "1\xBD table appendix Mitchell"},
        {mtwhist, mcPairs, "American whist league"},
        {mtAppMitchell, mcPairs, "Appendix Mitchell"},
        {mtCrissCrossMitchell, mcPairs, "Criss-cross Mitchell"},
        {mtHesitationBowman, mcPairs, "Ewing Mitchell"},
        {mtHowell, mcPairs, "Howell"},
        {mtInterwovenHowell, mcPairs, "Interwoven Howell"},
        {mtMitchell, mcPairs, "Mitchell"},
        {mtNSRover, mcPairs, "N-S Rover Mitchell"},
        {mtRelayMitchell, mcPairs, "Relay Mitchell"},
        {mtSkipMitchell, mcPairs, "Skip Mitchell"},
        {mtStaggerMitchell, mcPairs, "Stagger Mitchell"},
        {mtUndefined, mcPairs, "Undefined"},
        {mtWebMitchell, mcPairs, "Web Mitchell"},
        {mtiHowelltype, mcIndividuals, "Howell type"},
        {mtiMitchelltype, mcIndividuals, "Mitchell type"},
        {mtiUndefined, mcIndividuals, "Undefined"},
        {mtPivotMitchell, mcPairs, "Pivot Mitchell"},
        {mt2TAppMitchell, mcPairs, "2 table appendix Mitchell"},
        {mtBicyclic, mcPairs, "Bicyclic teams"},
        {mtTwoDouble, mcPairs, "Two session"},
    };
    for (const auto &type : fixed) {
        SCOPED_TRACE(type.number);
        // Indexing by number minus one holds because all 47 shipped lines carry a class digit, so
        // the entries list is as long as the file.
        const TMovementTypeList::Entry &entry = entries[type.number - 1];
        EXPECT_EQ(entry.Number, type.number);
        EXPECT_EQ(entry.MovementClass, type.movementClass);
        EXPECT_EQ(entry.Name, type.name);
    }
    for (const TMovementTypeList::Entry &entry : entries) {
        // Individual types are the numbers from mtiHowelltype to mtiShomate and from mtiUser1 to
        // mtiUser5; every other number is a pairs type.
        const bool individuals = (entry.Number >= mtiHowelltype && entry.Number <= mtiShomate)
                                 || (entry.Number >= mtiUser1 && entry.Number <= mtiUser5);
        EXPECT_EQ(entry.MovementClass, individuals ? mcIndividuals : mcPairs) << entry.Number;
        EXPECT_LE(entry.Name.size(), 50u) << entry.Number;
        EXPECT_FALSE(entry.Name.empty()) << entry.Number;
    }
}

TEST(ShippedReferenceList, HoldsTheSourcesSortedWithoutRegardToCase)
{
    ScratchFolder folder;
    // The shipped reference file is copied to where ReadReferenceList looks for it under a scratch
    // folder.
    WriteBytes(ReferencesPath(folder.path()), test::ReadBytes(kSourceData + "/movement.ref"));
    const std::vector<std::string> references = ReadReferenceList(folder.path());

    for (const char *wanted : {"Generic", "None", "Qor Scorer", "Scorebridge", "ACBLScor", "Kelvorn",
                               "Duplicate bridge schedules", "EBU Manual", "Bridge Director's Manual"})
        EXPECT_NE(std::find(references.begin(), references.end(), wanted), references.end()) << wanted;
    auto lower = [](std::string text) {
        std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
        return text;
    };
    EXPECT_TRUE(std::is_sorted(references.begin(), references.end(),
                               [&](const std::string &a, const std::string &b) { return lower(a) < lower(b); }));
    EXPECT_THROW(ReadReferenceList(folder.path() + "/nowhere"), EInOutError);
}
