/*
 * Drives TBalanceSearch in process on movements built in memory or loaded as fixtures. Results are
 * compared with the slow references SlowWalkBest and SlowRandomBest, which switch and measure one
 * candidate at a time, and with the files that WriteBalanceResult produces. Options() fills the
 * search settings and Balance() runs with a stop flag that is never set, unless a test builds its
 * own search. The cases cover agreement at any worker count, ties going to fewer switches and then
 * the earlier candidate, the header written, refusals, stop and progress reports, and the
 * barometer type with TBarometerStarts' difference classes and quality.
 */
#include "analysis/balance.h"
#include "analysis/balancebarometer.h"
#include "analysis/balancesearch.h"
#include "balancemovements.h"
#include "testsupport.h"

#include "store/errors.h"
#include "store/mvtfile.h"

#include <gtest/gtest.h>

#include <limits>

using namespace tavrin;
using namespace tavrin::test;

namespace {

TBalanceOptions Options(int type, int switches, int workers = 2)
{
    TBalanceOptions options;
    options.Type = type;
    options.Switches = switches;
    options.Workers = workers;
    // Threads is fixed at 1 here. The progress tests set it themselves, because it governs how
    // often reports come.
    options.Threads = 1;
    return options;
}

TBalanceResult Balance(TMovementFile &file, const TBalanceOptions &options, const TBalanceProgressCallback &progress = {})
{
    // Never set, so a run ends only by exhausting its walk, by a limit, by a perfect or accepted
    // candidate, or by a change when StopOnChange is set.
    const std::atomic<bool> never{false};
    TBalanceSearch search(file, options);
    return search.Run(progress, never);
}

// The movement as a file would hold it after the result is written.
std::string WrittenBytes(TMovementFile &file, const TBalanceResult &result)
{
    ScratchFolder scratch;
    // The result is written into the caller's movement itself, so later uses of that movement see
    // the written pattern. An empty result gives the bytes of the movement unchanged.
    WriteBalanceResult(file, result);
    file.SetFileName(scratch.file("M00001.mvt"));
    file.Save();
    return ReadBytes(file.FileName());
}

// Three tables, two rounds. Switching every arrow changes no comparison, so switching round 1
// and switching round 2 measure the same; round 2 leaves table 3 empty when `sitOut` is set.
std::unique_ptr<TMovementFile> TwoRounds(bool sitOut)
{
    // Records read {round, table, N-S pair, E-W pair, board set, switched}. With sitOut, pairs 0
    // leave table 3 of round 2 empty, so switching round 2 turns two arrows where round 1 turns
    // three.
    return BuildMovement(PairsHeader(3, 2, 1), {{1, 1, 1, 2, 1, false},
                                                {1, 2, 3, 4, 2, false},
                                                {1, 3, 5, 6, 3, false},
                                                {2, 1, 3, 6, 1, false},
                                                {2, 2, 5, 2, 2, false},
                                                {2, 3, sitOut ? 0 : 1, sitOut ? 0 : 4, 3, false}});
}

void ClearArrows(TMovementFile &file)
{
    for (int round = 1; round <= file.GetHeader()->Rounds; ++round) {
        for (int table = 1; table <= file.GetHeader()->Tables; ++table) {
            const tTableRecord *record = file.FindTable(round, table);
            // Absent tables and unswitched records are skipped. Only switched ones are rewritten,
            // so the start is unswitched as SlowWalkBest assumes.
            if (!record || !record->Switched)
                continue;
            tTableRecord unswitched = *record;
            unswitched.Switched = false;
            file.PutTable(unswitched);
        }
    }
}

} // namespace

TEST(BalanceSearch, FindsTheBestCandidateOfTheWalk)
{
    struct Case {
        const char *movement;
        int type;
        int switches;
    };
    const Case cases[] = {
        {"mitchell7", btRounds, 1}, {"mitchell7", btRounds, 2}, {"mitchell7", btTables, 3},
        {"howell6", btRounds, 2},   {"howell6", btRounds, 3},   {"howell6", btTables, 2},
    };
    for (const Case &c : cases) {
        // Only two movements are named, so any name but mitchell7 means the six-table Howell of
        // nine rounds.
        auto file = std::string(c.movement) == "mitchell7" ? TwoWinnerMitchell(7) : TurningHowell(6, 9, 9);
        const SlowBest slow = SlowWalkBest(*file, c.type == btRounds, c.switches);
        // One worker and three workers must both match the slow walk in deviation, switch count
        // and sequence, and so in its tie-breaks too.
        for (int workers : {1, 3}) {
            const TBalanceResult result = Balance(*file, Options(c.type, c.switches, workers));
            EXPECT_EQ(result.Outcome, TBalanceOutcome::Exhausted) << c.movement;
            EXPECT_EQ(result.BestSD, slow.Deviation) << c.movement << " type " << c.type << " N " << c.switches;
            EXPECT_EQ(result.BestSwitchCount, slow.Switches) << c.movement << " type " << c.type;
            EXPECT_EQ(result.BestSeq, slow.Seq) << c.movement << " type " << c.type << " N " << c.switches;
        }
    }
}

// Every pairs movement of the set, its arrows cleared as the search clears them, with any
// number of workers.
TEST(BalanceSearch, EveryMovementFindsTheBestOfTheSlowWalk)
{
    for (const char *name : kBalanceMovements) {
        auto file = BalanceMovement(name);
        const TMovementRecord header = *file->GetHeader();
        // Non-pairs fixtures are skipped, as are switch counts that TooManySwitches refuses for a
        // movement's size.
        if (header.MovementClass != mcPairs)
            continue;
        ClearArrows(*file);
        for (int type : {btRounds, btTables}) {
            for (int switches : {1, 2, 3}) {
                if (TooManySwitches(type, switches, header.Rounds, header.Tables))
                    continue;
                const SlowBest slow = SlowWalkBest(*file, type == btRounds, switches);
                for (int workers : {1, 2, 8}) {
                    const TBalanceResult result = Balance(*file, Options(type, switches, workers));
                    const auto where = ::testing::Message() << name << " type " << type << " N " << switches
                                                            << " with " << workers << " workers";
                    EXPECT_EQ(result.BestSD, slow.Deviation) << where;
                    // A perfect candidate ends the search; the slow walk goes on to fewer switches.
                    if (result.Outcome == TBalanceOutcome::Perfect)
                        continue;
                    EXPECT_EQ(result.Outcome, TBalanceOutcome::Exhausted) << where;
                    EXPECT_EQ(result.BestSwitchCount, slow.Switches) << where;
                    EXPECT_EQ(result.BestSeq, slow.Seq) << where;
                }
            }
        }
    }
}

// The random type's candidates are measured without switching where their seats allow it;
// the best is the one of the steps switched one by one, from the arrows of the file.
TEST(BalanceSearch, TheRandomTypeFindsTheBestOfTheSlowSteps)
{
    // Counts the runs in which the slow steps found something better than the start (Seq > 0). The
    // closing check asks for at least six.
    int improved = 0;
    for (const char *name : kBalanceMovements) {
        auto file = BalanceMovement(name);
        if (file->GetHeader()->MovementClass != mcPairs)
            continue;
        for (int seed : {3, 11}) {
            const SlowBest slow = SlowRandomBest(*file, seed, 3000);
            improved += slow.Seq > 0 ? 1 : 0;
            for (int workers : {1, 2, 8}) {
                // The seed goes in through the second argument, which sets Switches. The results
                // must match SlowRandomBest run with that same seed.
                TBalanceOptions options = Options(btRandom, seed, workers);
                // Caps the run at the 3000 candidates the slow steps take, since the random type
                // does not end on its own.
                options.MaxCandidates = 3000;
                const TBalanceResult result = Balance(*file, options);
                const auto where = ::testing::Message() << name << " seed " << seed << " with " << workers
                                                        << " workers";
                EXPECT_EQ(result.BestSD, slow.Deviation) << where;
                if (result.Outcome == TBalanceOutcome::Perfect)
                    continue;
                EXPECT_EQ(result.BestSwitchCount, slow.Switches) << where;
                EXPECT_EQ(result.BestSeq, slow.Seq) << where;
            }
        }
    }
    EXPECT_GE(improved, 6) << "most runs find a better candidate than the start";
}

TEST(BalanceSearch, AnyThreadsSettingGivesOneWorkerPerCoreAtMost)
{
    // 1000 is taken as more than any core count, so its result is the cap that any larger setting
    // must also give. Zero and the most negative int fall back to one worker.
    const int most = BalanceWorkers(1000);
    for (int threads : {std::numeric_limits<int>::max(), std::numeric_limits<int>::max() - 1, 1000})
        EXPECT_EQ(BalanceWorkers(threads), most) << threads;
    EXPECT_EQ(BalanceWorkers(std::numeric_limits<int>::min()), 1);
    EXPECT_EQ(BalanceWorkers(0), 1);
}

// The written movement measures as the search said, and the header remembers the run.
TEST(BalanceSearch, WritesTheBestPatternAndTheHeader)
{
    struct Case {
        int type;
        int switches;
        int balanceType;
    };
    // A board set played twice is scored on a path of its own.
    for (const bool replayed : {false, true}) {
        // balanceType is the header value WriteBalanceResult must store for that type and switch
        // count. The random case passes 5 as its seed.
        for (const Case &c : {Case{btRounds, 2, 20}, Case{btTables, 3, 31}, Case{btRandom, 5, 3}}) {
            auto file = TurningHowell(6, 9, 9);
            if (replayed) {
                // Round 2's table 1 gets round 1's board set, so that set is played twice.
                tTableRecord second = *file->FindTable(2, 1);
                second.BoardSet = file->FindTable(1, 1)->BoardSet;
                file->PutTable(second);
            }
            TBalanceOptions options = Options(c.type, c.switches);
            // Bounds the random type, which would not otherwise end.
            options.MaxCandidates = 400;
            const TBalanceResult result = Balance(*file, options);
            const auto where = ::testing::Message() << (replayed ? "replayed" : "clean") << " type " << c.type;
            ASSERT_TRUE(result.HasPattern) << where;
            ASSERT_TRUE(WriteBalanceResult(*file, result));
            EXPECT_EQ(file->GetHeader()->BalanceType, c.balanceType);
            // The header stores the best candidate's number plus one.
            EXPECT_EQ(file->GetHeader()->BestSequence, result.BestSeq + 1);
            // Reloading the written movement as a model must give exactly the deviation and arrow
            // count that the search reported.
            TMovement written = TMovement::Create(*file, false);
            EXPECT_EQ(written.StandardDeviation(), result.BestSD) << where;
            EXPECT_EQ(written.SwitchCount(), result.BestSwitchCount) << where;
            EXPECT_LE(result.BestSD, result.StartSD);
        }
    }
}

TEST(BalanceSearch, AnyNumberOfWorkersWritesTheSameFile)
{
    for (int type : {btRounds, btTables, btRandom}) {
        std::string first;
        for (int workers : {1, 2, 8}) {
            // Built anew for each worker count because WrittenBytes writes the result into the
            // movement. The random type uses seed 11; the others use 3 switches.
            auto file = TurningHowell(7, 11, 11);
            TBalanceOptions options = Options(type, type == btRandom ? 11 : 3, workers);
            options.MaxCandidates = 3000;
            const TBalanceResult result = Balance(*file, options);
            const std::string bytes = WrittenBytes(*file, result);
            if (first.empty())
                first = bytes;
            EXPECT_EQ(bytes, first) << "type " << type << " with " << workers << " workers";
        }
    }
}

TEST(BalanceSearch, EqualDeviationsGoToFewerSwitchesThenTheEarlierCandidate)
{
    auto full = TwoRounds(false);
    // The walk starts with round 1 switched as candidate 0. Candidate 1, round 2, measures the
    // same with three arrows, so the earlier candidate wins.
    const TBalanceResult same = Balance(*full, Options(btRounds, 1));
    EXPECT_EQ(same.BestSeq, 0) << "round 2 measures as round 1 with as many arrows: the start stays";
    EXPECT_EQ(same.BestSD, same.StartSD);
    EXPECT_TRUE(same.BestSwitched(1, 3));
    WriteBalanceResult(*full, same);
    // Best candidate 0 is stored as sequence 1.
    EXPECT_EQ(full->GetHeader()->BestSequence, 1);

    auto sitOut = TwoRounds(true);
    const TBalanceResult fewer = Balance(*sitOut, Options(btRounds, 1));
    // Round 2 now turns only two arrows for the same deviation, so fewer switches beat the earlier
    // candidate.
    EXPECT_EQ(fewer.BestSeq, 1) << "round 2 measures the same with two arrows, not three";
    EXPECT_EQ(fewer.BestSwitchCount, 2);
    EXPECT_FALSE(fewer.BestSwitched(1, 1));
    EXPECT_TRUE(fewer.BestSwitched(2, 1));
}

TEST(BalanceSearch, StartingAtTheLastBestEndsWithTheSameBest)
{
    auto file = TurningHowell(6, 9, 9);
    const TBalanceResult first = Balance(*file, Options(btRounds, 2));
    // Stores the rounds type, the two switches and the best sequence in the header, where the
    // helpers below read them back.
    WriteBalanceResult(*file, first);
    const TMovementRecord header = *file->GetHeader();
    ASSERT_EQ(DefaultSwitches(header, btRounds), 2);
    // -1 means there is no stored best for a type other than the one written.
    ASSERT_EQ(LastBestStartSequence(header, btTables), -1);
    TBalanceOptions options = Options(btRounds, DefaultSwitches(header, btRounds));
    options.StartSequence = LastBestStartSequence(header, btRounds);
    ASSERT_EQ(options.StartSequence, first.BestSeq);

    const TBalanceResult again = Balance(*file, options);
    EXPECT_EQ(again.BestSeq, first.BestSeq);
    // Starting at the last best, the start measures what that best measured.
    EXPECT_EQ(again.StartSD, first.BestSD);
    EXPECT_EQ(again.Pattern, first.Pattern);
    EXPECT_EQ(again.HeaderBestSequence(), options.StartSequence + 1);
}

TEST(BalanceSearch, NothingToSwitchLeavesTheMovementAsItWas)
{
    auto file = TurningHowell(4, 7, 7);
    tTableRecord record = *file->FindTable(2, 3);
    record.Switched = true;
    file->PutTable(record);
    // The reference bytes keep the arrow at round 2, table 3. An empty result writes nothing over
    // it.
    const std::string before = WrittenBytes(*file, {});
    // No switches at all, and a start at the last combination of the walk.
    for (const auto &[switches, startSequence] : {std::pair{0, 0}, {1, 6}}) {
        TBalanceOptions options = Options(btRounds, switches);
        options.StartSequence = startSequence;
        const TBalanceResult result = Balance(*file, options);
        EXPECT_EQ(result.Outcome, TBalanceOutcome::NoSwitching);
        EXPECT_EQ(result.Message, kNoSwitchingDone);
        EXPECT_FALSE(result.HasPattern);
        EXPECT_FALSE(WriteBalanceResult(*file, result));
        // Neither case writes anything, so the file keeps its original arrow.
        EXPECT_EQ(WrittenBytes(*file, result), before);
    }
}

TEST(BalanceSearch, RefusesWhatItCannotSwitch)
{
    struct Case {
        int type;
        int switches;
        int tables;
        int rounds;
    };
    // Case lists tables before rounds, while TooManySwitches takes rounds before tables; the call
    // below passes them in its order.
    const Case refused[] = {
        {btRounds, 8, 4, 7},   {btTables, 5, 4, 7},       {btRounds, 26, 30, 30},
        {btTables, 26, 30, 4}, {btBarometer, 2, 10, 1}, {btBarometer, 1, 9, 1},
    };
    for (const Case &c : refused) {
        EXPECT_TRUE(TooManySwitches(c.type, c.switches, c.rounds, c.tables)) << c.type << " " << c.switches;
        // One record is enough, because the refusal must come from the constructor before any
        // search.
        auto file = BuildMovement(PairsHeader(c.tables, c.rounds, 1), {{1, 1, 1, 2, 1, false}});
        try {
            TBalanceSearch search(*file, Options(c.type, c.switches));
            ADD_FAILURE() << "type " << c.type << " with " << c.switches << " switches was accepted";
        } catch (const EBalanceException &error) {
            // The refusal must carry exactly the kTooManySwitches text, which the command also
            // prints.
            EXPECT_STREQ(error.what(), kTooManySwitches);
        }
    }
    // Accepted limits: seven switches over seven rounds, and three barometer switches with twelve
    // tables. Any count is accepted for the random type, where the field carries a seed.
    EXPECT_FALSE(TooManySwitches(btRounds, 7, 7, 4));
    EXPECT_FALSE(TooManySwitches(btBarometer, 3, 1, 12));
    EXPECT_FALSE(TooManySwitches(btRandom, 5000, 2, 2));
    // 64 rounds is too large for the rounds walk but does not affect the tables walk.
    EXPECT_TRUE(SearchTooLarge(btRounds, 64, 10));
    EXPECT_FALSE(SearchTooLarge(btTables, 64, 10));

    auto individuals = LoadFixture("individual8.mvt");
    // A non-pairs movement is refused with EBalanceException. A negative switch count is refused
    // with ERangeError.
    EXPECT_THROW({ TBalanceSearch search(*individuals, Options(btRounds, 1)); }, EBalanceException);
    auto pairs = TwoWinnerMitchell(5);
    EXPECT_THROW({ TBalanceSearch search(*pairs, Options(btRounds, -1)); }, ERangeError);
}

TEST(BalanceSearch, OnlyTheFirstSixtyThreeRoundsTakePart)
{
    auto file = TurningHowell(2, 64, 64);
    ASSERT_TRUE(SearchTooLarge(btRounds, 64, 2));
    for (int switches : {1, 2}) {
        const TBalanceResult result = Balance(*file, Options(btRounds, switches));
        EXPECT_TRUE(result.HasPattern);
        // Round 64 lies beyond the items that take part, so neither of its tables may come back
        // switched.
        EXPECT_FALSE(result.BestSwitched(64, 1));
        EXPECT_FALSE(result.BestSwitched(64, 2));
        // SlowWalkBest also caps its items at kMaxBalanceItems, so the deviations must agree.
        EXPECT_EQ(result.BestSD, SlowWalkBest(*file, true, switches).Deviation);
    }
}

TEST(BalanceSearch, APerfectStartEndsTheSearch)
{
    // One table: the two pairs compare with nobody else.
    auto file = BuildMovement(PairsHeader(1, 3, 1), {{1, 1, 1, 2, 1, false}, {2, 1, 1, 2, 2, false}, {3, 1, 2, 1, 3, false}});
    // The starting candidate already measures 0. No further candidate is tried, yet that start is
    // kept as the pattern.
    const TBalanceResult result = Balance(*file, Options(btRounds, 1));
    EXPECT_EQ(result.Outcome, TBalanceOutcome::Perfect);
    EXPECT_EQ(result.BestSD, 0);
    EXPECT_EQ(result.Candidates, 0);
    EXPECT_TRUE(result.HasPattern);
}

TEST(BalanceSearch, StopOnChangeEndsAtTheFirstNewBest)
{
    auto file = TurningHowell(6, 9, 9);
    TBalanceOptions options = Options(btRounds, 2, 3);
    options.StopOnChange = true;
    const TBalanceResult result = Balance(*file, options);
    ASSERT_EQ(result.Outcome, TBalanceOutcome::Changed);
    EXPECT_LT(result.BestSD, result.StartSD);
    // The run ended at the very candidate that first improved on the start.
    EXPECT_EQ(result.Sequence, result.BestSeq);

    // Every earlier candidate was no better than the start.
    TBalanceOptions shorter = Options(btRounds, 2, 1);
    // A single-worker run capped just before that candidate must keep the start. It is skipped
    // when the change came at candidate 1, since no earlier candidate exists then.
    shorter.MaxCandidates = result.BestSeq - 1;
    if (shorter.MaxCandidates > 0) {
        EXPECT_EQ(Balance(*file, shorter).BestSeq, 0);
    }
}

TEST(BalanceSearch, ProgressComesEveryThreadsPlusOneCandidates)
{
    auto file = TurningHowell(6, 9, 9);
    TBalanceOptions options = Options(btTables, 3, 2);
    // With Threads 2, reports come every three candidates. Integer division by 3 leaves out a
    // final partial stretch that has no report.
    options.Threads = 2;
    std::vector<TBalanceProgress> reports;
    const TBalanceResult result = Balance(*file, options, [&](const TBalanceProgress &progress) {
        reports.push_back(progress);
    });
    ASSERT_EQ(static_cast<std::int64_t>(reports.size()), result.Sequence / 3);
    for (std::size_t index = 0; index < reports.size(); ++index) {
        EXPECT_EQ(reports[index].Sequence, 3 * static_cast<std::int64_t>(index + 1));
        if (index > 0) {
            // The best deviation reported never rises from one report to the next.
            EXPECT_LE(reports[index].BestSD, reports[index - 1].BestSD);
        }
    }

    TBalanceOptions random = Options(btRandom, 3, 2);
    // The random type reports on its own cadence. Up to the 3500 cap, reports are expected at
    // 1001, 2002 and 3003, and none at the cap itself.
    random.MaxCandidates = 3500;
    std::vector<std::int64_t> sequences;
    Balance(*file, random, [&](const TBalanceProgress &progress) { sequences.push_back(progress.Sequence); });
    EXPECT_EQ(sequences, (std::vector<std::int64_t>{1001, 2002, 3003}));
}

// A block passes over the candidates that measure worse than its best or its reference
// without taking their deviation; the best reported at every mark is still the best of every
// candidate up to it.
TEST(BalanceSearch, ProgressReportsTheBestOfTheSlowWalkSoFar)
{
    auto file = TwoWinnerMitchell(7);
    ClearArrows(*file);
    for (int type : {btRounds, btTables}) {
        for (int workers : {1, 2}) {
            // A mark at every candidate.
            TBalanceOptions options = Options(type, 3, workers);
            // With Threads 0, every candidate is a mark, so there is one report per candidate.
            options.Threads = 0;
            std::vector<TBalanceProgress> reports;
            const TBalanceResult result =
                Balance(*file, options, [&](const TBalanceProgress &progress) { reports.push_back(progress); });
            ASSERT_EQ(static_cast<std::int64_t>(reports.size()), result.Sequence);
            for (const TBalanceProgress &report : reports) {
                // The slow walk cut off at the report's candidate gives the best up to that mark.
                const SlowBest slow = SlowWalkBest(*file, type == btRounds, 3, report.Sequence);
                const auto where = ::testing::Message() << "type " << type << " with " << workers
                                                        << " workers at " << report.Sequence;
                EXPECT_EQ(report.BestSD, slow.Deviation) << where;
                EXPECT_EQ(report.BestSeq, slow.Seq) << where;
            }
        }
    }
}

TEST(BalanceSearch, TheRandomTypeStartsFromTheArrowsOfTheFile)
{
    auto file = TurningHowell(6, 9, 9);
    for (const auto &[round, table] : {std::pair{1, 2}, {4, 4}}) {
        tTableRecord record = *file->FindTable(round, table);
        record.Switched = true;
        file->PutTable(record);
    }
    TBalanceOptions options = Options(btRandom, 9);
    options.MaxCandidates = 2000;
    const TBalanceResult random = Balance(*file, options);
    // The random type measures its start with the file's two arrows, so that start equals the
    // movement as it stands.
    EXPECT_EQ(random.OriginalSD, random.MovementSD);
    EXPECT_EQ(random.Outcome, TBalanceOutcome::Limit);
    EXPECT_EQ(random.Sequence, 2000);
    EXPECT_EQ(random.Candidates, 2000);
    // Round 9, table 6 is the last seat of this nine-round, six-table movement.
    EXPECT_FALSE(random.BestSwitched(9, 6)) << "the last seat is never drawn";

    const TBalanceResult rounds = Balance(*file, Options(btRounds, 1));
    // The rounds type starts from cleared arrows, so its original equals the unswitched Howell and
    // not the file.
    EXPECT_NE(rounds.OriginalSD, rounds.MovementSD);
    auto unswitched = TurningHowell(6, 9, 9);
    EXPECT_EQ(rounds.OriginalSD, TMovement::Create(*unswitched, false).StandardDeviation());
}

TEST(BalanceSearch, StopKeepsTheBestSoFar)
{
    auto file = TurningHowell(6, 9, 9);
    // Already set before Run, so the search stops at once but still keeps a best pattern that is
    // no worse than its start.
    std::atomic<bool> stop{true};
    TBalanceSearch before(*file, Options(btRounds, 2));
    const TBalanceResult stoppedAtOnce = before.Run({}, stop);
    EXPECT_EQ(stoppedAtOnce.Outcome, TBalanceOutcome::Stopped);
    EXPECT_LE(stoppedAtOnce.BestSD, stoppedAtOnce.StartSD);
    EXPECT_TRUE(stoppedAtOnce.HasPattern);

    // The random type never ends by itself.
    stop = false;
    TBalanceSearch random(*file, Options(btRandom, 4));
    // The first progress report sets the stop flag. The run therefore goes at least as far as the
    // first report at kRandomProgressCadence.
    const TBalanceResult stopped = random.Run([&](const TBalanceProgress &) { stop = true; }, stop);
    EXPECT_EQ(stopped.Outcome, TBalanceOutcome::Stopped);
    EXPECT_GE(stopped.Sequence, kRandomProgressCadence);
    EXPECT_TRUE(stopped.HasPattern);
    ASSERT_TRUE(WriteBalanceResult(*file, stopped));
    // The pattern kept at the stop is written and measures as reported.
    EXPECT_EQ(TMovement::Create(*file, false).StandardDeviation(), stopped.BestSD);
}

// Table 12 of the file is exchanged against a perfect start. With one switch the candidates
// swap table 10 (quality 95.96), 11 (94.33) and 12 (perfect); with two, none is perfect and
// {11, 12} is best (98.23).
namespace {

const std::vector<std::pair<int, int>> kBarometerStart = {{1, 22}, {17, 11}, {23, 20}, {10, 9}, {8, 6},  {24, 13},
                                                          {4, 7},  {19, 14}, {21, 15}, {18, 3}, {16, 12}, {2, 5}};

TBalanceResult Barometer(TMovementFile &file, int switches, double level)
{
    // QualityLevel is the quality at which a start is accepted; the tests use 100 for only
    // perfect, 95 for nearly perfect and 0 for keep the best.
    TBalanceOptions options = Options(btBarometer, switches);
    options.QualityLevel = level;
    return Balance(file, options);
}

} // namespace

TEST(BalanceSearch, BarometerLevelHundredAcceptsOnlyAPerfectStart)
{
    auto file = BarometerRound(kBarometerStart);
    // Candidates 0, 1 and 2 exchange tables 10, 11 and 12. Only table 12 gives 100, so the search
    // is accepted at sequence 2.
    const TBalanceResult perfect = Barometer(*file, 1, 100);
    EXPECT_EQ(perfect.Outcome, TBalanceOutcome::Accepted);
    EXPECT_EQ(perfect.BestSeq, 2);
    EXPECT_EQ(perfect.BestQuality, 100);
    EXPECT_TRUE(perfect.BestSwitched(1, 12));
    EXPECT_FALSE(perfect.BestSwitched(1, 10));

    // Table 10's 95.96 already meets 95, so the first candidate is accepted.
    const TBalanceResult nearly = Barometer(*file, 1, 95);
    EXPECT_EQ(nearly.Outcome, TBalanceOutcome::Accepted);
    EXPECT_EQ(nearly.BestSeq, 0);
    EXPECT_TRUE(nearly.BestSwitched(1, 10));

    // No two-switch start is perfect. The walk ends after candidate 2, its last, and leaves no
    // pattern to write.
    const TBalanceResult none = Barometer(*file, 2, 100);
    EXPECT_EQ(none.Outcome, TBalanceOutcome::NoBalanceFound);
    EXPECT_EQ(none.Message, kNoBalanceFound);
    EXPECT_FALSE(none.HasPattern);
    EXPECT_EQ(none.Sequence, 2);

    // Stopped before the end, it was not shown that no start reaches the level.
    for (const bool byStop : {true, false}) {
        TBalanceOptions options = Options(btBarometer, 2);
        options.QualityLevel = 100;
        // With byStop, the stop is already set and the cap is 0. Otherwise a cap of one candidate
        // ends with Limit.
        options.MaxCandidates = byStop ? 0 : 1;
        std::atomic<bool> stop{byStop};
        TBalanceSearch search(*file, options);
        const TBalanceResult unfinished = search.Run({}, stop);
        EXPECT_EQ(unfinished.Outcome, byStop ? TBalanceOutcome::Stopped : TBalanceOutcome::Limit);
        EXPECT_EQ(unfinished.Message, "") << "not \"" << kNoBalanceFound << "\"";
        EXPECT_FALSE(unfinished.HasPattern);
        EXPECT_GT(unfinished.BestQuality, 90) << "the best quality so far";
    }
}

TEST(BalanceSearch, BarometerLevelZeroKeepsTheBestStart)
{
    auto file = BarometerRound(kBarometerStart);
    // Level 0 accepts no candidate early. The whole walk runs and {11, 12} is kept as the best, at
    // sequence 2.
    const TBalanceResult best = Barometer(*file, 2, 0);
    EXPECT_EQ(best.Outcome, TBalanceOutcome::Exhausted);
    EXPECT_EQ(best.BestSeq, 2);
    EXPECT_NEAR(best.BestQuality, 98.2288, 1e-4);
    ASSERT_TRUE(WriteBalanceResult(*file, best));
    EXPECT_EQ(file->GetHeader()->BalanceType, btBarometer);
    // Stored as 3, one past candidate 2. Only tables 11 and 12 come out switched.
    EXPECT_EQ(file->GetHeader()->BestSequence, 3);
    for (int table = 1; table <= 12; ++table)
        EXPECT_EQ(file->FindTable(1, table)->Switched, table >= 11) << "table " << table;
}

TEST(BarometerStarts, DifferenceClassesAndQuality)
{
    std::vector<tStartRecord> records;
    for (const auto &[x, y] : kBarometerStart)
        records.push_back({x, y, false});
    TBarometerStarts starts(records);
    // Twelve starts give eleven difference classes. This start is not perfect, and its quality is
    // about 93.798.
    EXPECT_EQ(starts.DifferenceClasses(), (std::vector<int>{11, 15, 9, 11, 7, 15, 11, 15, 11, 9, 7}));
    EXPECT_NEAR(starts.Quality(), 93.798, 1e-3);
    EXPECT_FALSE(starts.Perfect());
    // Exchanging table 12's pairs makes the start perfect. The last record becomes {5, 2} and is
    // marked swapped.
    starts.SwapStart(12);
    EXPECT_TRUE(starts.Perfect());
    EXPECT_EQ(starts.Quality(), 100);
    EXPECT_TRUE(starts.StartSwapped(12));
    EXPECT_EQ(starts.Records().back(), (tStartRecord{5, 2, true}));

    // Three tables (odd): classes may hold 1 to 3. Table 1 is measured by Y, or X once swapped.
    TBarometerStarts odd({{1, 6, false}, {2, 4, false}, {3, 5, false}});
    EXPECT_EQ(odd.DifferenceClasses(), (std::vector<int>{3, 1}));
    // A start can count as perfect while its quality is 80.
    EXPECT_TRUE(odd.Perfect());
    EXPECT_DOUBLE_EQ(odd.Quality(), 80);
    // There are only three tables, so table 4 is out of range and throws ERangeError.
    EXPECT_THROW(odd.SwapStart(4), ERangeError);
}
