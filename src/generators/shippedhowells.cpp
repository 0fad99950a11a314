/*
 * Builds the Howell and individuals Mitchell movements for the shipped library and rejects any
 * that fails the analysis checks. For each table count 3..15 it searches a first round for three
 * forms: the complete Howell of 2T - 1 rounds, each stanza form offered, and a reduced length near
 * three quarters. Each form is built with CreateNewMovement, PutHowellFirstRound and SaveHowell,
 * then checked. The individuals Mitchells for 5, 7 and 11 tables follow. A failed save or check
 * throws, so the caller gets either every movement or none.
 */
#include "generators/shippedhowells.h"

#include "analysis/checks.h"
#include "analysis/movement.h"
#include "generators/howell.h"
#include "generators/howellsearch.h"
#include "generators/imitchell.h"
#include "generators/newmovement.h"
#include "store/movementfile.h"
#include "store/mvtfile.h"

#include <cmath>

namespace tavrin {

namespace {

constexpr int kFewestTables = 3;
constexpr int kMostTables = 15;
constexpr int kIndividualsTables[] = {5, 7, 11};

// Generated as the dialog does, answering Yes to its stanza question when `stanzas` is set.
std::unique_ptr<TMovementFile> Howell(int tables, int rounds, const std::vector<tTableRecord> &firstRound,
                                      const std::string &name, const std::string &appPath, bool stanzas = false)
{
    TNewMovementOptions fresh;
    fresh.Kind = TNewMovementKind::Howell;
    fresh.Name = name;
    fresh.Tables = tables;
    fresh.Rounds = rounds;
    std::unique_ptr<TMovementFile> file = CreateNewMovement(fresh);
    PutHowellFirstRound(*file, firstRound);
    THowellOptions options;
    ApplyHowellDefaults(*file->GetHeader(), rounds, options);
    options.Name = name;
    options.Reference = "Generic";
    std::string refusal;
    // Every question SaveHowell asks is answered with `stanzas`, so complete and reduced Howells
    // answer No and stanza forms Yes.
    const auto ask = [stanzas](const std::string &) { return stanzas; };
    // A refusal leaves its reason in `refusal`, which is thrown with the movement name.
    if (!SaveHowell(*file, options, TMoveAmounts{-1, -1, -1}, appPath, ask, refusal))
        throw EMovementException(name + ": " + refusal);
    return file;
}

void RequireClean(TMovementFile &file, const std::string &name)
{
    const TMovementRecord &header = *file.GetHeader();
    std::vector<std::string> problems;
    // Individuals also fail when any two players meet as opponents or as partners too often, shown
    // by either maximum being above zero.
    if (header.MovementClass == mcIndividuals) {
        const TIndividualsFindings findings = IndividualsChecks(file, TAnalysisOptions{});
        problems = findings.Problems;
        if (findings.MaxAgainst > 0 || findings.MaxPartner > 0)
            problems.push_back("players meet too often");
    } else {
        // The pairs checks are given the header's board set count.
        problems = PairsChecks(file, TAnalysisOptions{}, header.BrdSets);
    }
    if (!problems.empty())
        throw EMovementException(name + " fails its checks: " + problems.front());
}

// The rounds nearest three quarters of a complete Howell's for which a round 1 exists.
std::vector<tTableRecord> ReducedFirstRound(int tables, int &rounds)
{
    const int complete = 2 * tables - 1;
    // Example: 8 tables give complete 15 and target lround(11.25) = 11. Candidates run 11, 12, 10,
    // 13, 9, 14, skipping 8 or fewer and 15 or more, and each search is allowed 60 seconds.
    const int target = static_cast<int>(std::lround(0.75 * complete));
    for (int distance = 0; distance < complete; ++distance) {
        for (int candidate : {target + distance, target - distance}) {
            if (candidate <= tables || candidate >= complete)
                continue;
            THowellSearchResult result = FindHowellFirstRound({tables, candidate, std::chrono::seconds(60)});
            if (!result.FirstRound.empty()) {
                // `rounds` is written only on success; when no candidate is found the caller sees
                // an empty round and skips the reduced form.
                rounds = candidate;
                return result.FirstRound;
            }
        }
    }
    return {};
}

// The stanza forms the dialog offers for `tables` that make a complete Howell.
void AddStanzaHowells(int tables, const std::string &appPath, std::vector<std::unique_ptr<TMovementFile>> &movements)
{
    // Only round counts for which StanzasOffered is nonzero are searched, and that stanza count
    // goes to the search and into the name.
    for (int rounds = 1; rounds <= tables; ++rounds) {
        const int stanzas = StanzasOffered(tables, rounds);
        if (stanzas == 0)
            continue;
        const THowellSearchResult found = FindHowellFirstRound({tables, rounds, std::chrono::seconds(60), stanzas});
        if (found.FirstRound.empty())
            continue;
        const std::string name = "Howell " + std::to_string(tables) + " tables " + std::to_string(stanzas) + " stanzas";
        movements.push_back(Howell(tables, rounds, found.FirstRound, name, appPath, true));
        // Checked after it is added; a failure throws, so nothing is returned.
        RequireClean(*movements.back(), name);
    }
}

} // namespace

std::vector<std::unique_ptr<TMovementFile>> ShippedHowells(const std::string &appPath)
{
    std::vector<std::unique_ptr<TMovementFile>> movements;
    for (int tables = kFewestTables; tables <= kMostTables; ++tables) {
        const int complete = 2 * tables - 1;
        // A count whose search finds nothing gets no complete Howell but is still tried for its
        // stanza and reduced forms.
        const THowellSearchResult found = FindHowellFirstRound({tables, complete, std::chrono::seconds(60)});
        if (!found.FirstRound.empty()) {
            const std::string name = "Howell " + std::to_string(tables) + " tables";
            movements.push_back(Howell(tables, complete, found.FirstRound, name, appPath));
            RequireClean(*movements.back(), name);
        }
        AddStanzaHowells(tables, appPath, movements);
        int rounds = 0;
        const std::vector<tTableRecord> reduced = ReducedFirstRound(tables, rounds);
        if (reduced.empty())
            continue;
        const std::string name =
            "3/4 Howell " + std::to_string(tables) + " tables " + std::to_string(rounds) + " rounds";
        movements.push_back(Howell(tables, rounds, reduced, name, appPath));
        RequireClean(*movements.back(), name);
    }
    for (int tables : kIndividualsTables) {
        // Each individuals Mitchell has as many rounds and board sets as tables and four players a
        // table, with Unique set in its options.
        TIMitchellOptions options;
        options.Tables = tables;
        options.Rounds = tables;
        options.Unique = true;
        options.Name = "Individuals Mitchell " + std::to_string(tables) + " tables";
        TNewMovementOptions fresh;
        fresh.MovementClass = mcIndividuals;
        fresh.Kind = TNewMovementKind::Mitchell;
        fresh.Tables = tables;
        fresh.Players = 4 * tables;
        fresh.Rounds = tables;
        fresh.Sets = tables;
        fresh.Name = options.Name;
        std::unique_ptr<TMovementFile> file = CreateNewMovement(fresh);
        MakeIndividualsMitchell(*file, options, appPath);
        // Checked before it is added to the list.
        RequireClean(*file, options.Name);
        movements.push_back(std::move(file));
    }
    return movements;
}

} // namespace tavrin
