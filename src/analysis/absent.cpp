/*
 * Measures how well a pairs movement holds up when each pair in turn is missing. For every pair it
 * copies the movement with that pair's table places emptied, builds the comparison model of the
 * copy, and takes the calibre and imbalance of the comparisons among the remaining pairs. Across
 * all pairs it keeps the pair whose absence gives the lowest calibre and the mean calibre.
 */
#include "analysis/absent.h"

#include "analysis/headerof.h"
#include "analysis/movement.h"
#include "store/movementfile.h"
#include "store/mvtfile.h"

namespace tavrin {

namespace {

// The movement without the plays of `pair`: its records keep their place with no pairs.
std::unique_ptr<TMovementFile> WithoutPair(TMovementFile &file, int pair, int ewOffset)
{
    // The copy has no file name and the source's header. Rounds the source lacks are skipped, and
    // tables it lacks are written as empty records for their round and table.
    const TMovementRecord header = HeaderOf(file);
    auto copy = TMovementFile::CreateNew(std::string(), header);
    for (int round = 1; round <= header.Rounds; ++round) {
        const tRoundRecord *roundRecord = file.FindRound(round);
        if (!roundRecord)
            continue;
        copy->PutRound({round, 0});
        for (int table = 1; table <= roundRecord->Tables; ++table) {
            const tTableRecord *found = file.FindTable(round, table);
            tTableRecord record = found ? *found : tTableRecord{round, table};
            // E-W numbers are shifted by ewOffset before comparing. For example, with two winners
            // and MaxNS 5, E-W pair 2 is pair 7. EW 0 is excluded so that an empty E-W place never
            // matches the pair equal to ewOffset.
            if (record.NS == pair || (record.EW != 0 && record.EW + ewOffset == pair)) {
                record.NS = 0;
                record.EW = 0;
            }
            copy->PutTable(record);
        }
    }
    return copy;
}

} // namespace

TAbsentQuality AbsentPairQuality(TMovementFile &file, bool halfBoards)
{
    TAbsentQuality quality;
    if (HeaderOf(file).MovementClass != mcPairs)
        return quality;
    const TMovement whole = TMovement::Create(file, halfBoards);
    // With two winners the E-W pairs are numbered after the N-S ones, so the offset is the highest
    // N-S number. With one winner, N-S and E-W share one numbering.
    const int ewOffset = HeaderOf(file).Winners != 1 ? whole.MaxNS() : 0;
    double sum = 0;
    for (int pair = 1; pair <= whole.Players(); ++pair) {
        auto without = WithoutPair(file, pair, ewOffset);
        TMovement model = TMovement::Create(*without, halfBoards);
        model.CountPairComparisons();
        std::vector<int> scores;
        // The lower triangle (j < i) counts each unordered couple once. Skipping index pair-1
        // drops the absent pair's own row and column from the scores.
        for (int i = 0; i < model.ScoredPairs(); ++i) {
            for (int j = 0; j < i; ++j) {
                if (i != pair - 1 && j != pair - 1)
                    scores.push_back(model.PairComparison(i, j));
            }
        }
        const TStatistics statistics = StatisticsOfScores(scores, 1.0);
        quality.Pairs.push_back({pair, statistics.Caliber, statistics.Imbalance});
        sum += statistics.Caliber;
        // The first pair always becomes the worst; after that only a strictly lower calibre
        // replaces it, so ties keep the earlier pair.
        if (quality.WorstPair == 0 || statistics.Caliber < quality.WorstCaliber) {
            quality.WorstPair = pair;
            quality.WorstCaliber = statistics.Caliber;
        }
    }
    // This guard avoids dividing by zero when the movement has no pairs.
    if (!quality.Pairs.empty())
        quality.MeanCaliber = sum / static_cast<double>(quality.Pairs.size());
    return quality;
}

} // namespace tavrin
