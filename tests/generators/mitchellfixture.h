#pragma once

// Generates Mitchells in memory the way the dialog does, and reads their analysis.

#include "analysis/checks.h"
#include "generators/mitchell.h"
#include "generators/newmovement.h"
#include "store/movementfile.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace tavrin::test {

inline TMitchellOptions MitchellOptions(int tables, int type, int halfTable = htNone)
{
    TMitchellOptions options;
    options.Tables = tables;
    options.MovementType = type;
    options.HalfTable = halfTable;
    options.HalfTableAt = halfTable == htNone ? 0 : tables;
    options.Rounds = tables;
    options.Sets = tables;
    options.Name = "Test";
    ApplyMitchellTypeDefaults(options, false, false);
    return options;
}

inline std::unique_ptr<TMovementFile> Generate(const TMitchellOptions &options, TRoverList *rovers = nullptr)
{
    TNewMovementOptions fresh;
    fresh.Kind = TNewMovementKind::Mitchell;
    fresh.Tables = options.Tables;
    fresh.Rounds = options.Rounds;
    fresh.Name = options.Name;
    // Made from the header alone, so sizes the New movement dialog refuses reach the engine.
    std::unique_ptr<TMovementFile> file = TMovementFile::CreateNew({}, NewMovementHeader(fresh));
    MakeMitchell(*file, options, TMitchellParameters{}, {}, rovers);
    return file;
}

// The lines of the pairs checks, with the default check items, that start with `prefix`.
inline std::vector<std::string> CheckLines(TMovementFile &file, const std::string &prefix)
{
    int highestSet = 0;
    const TMovementRecord &header = *file.GetHeader();
    for (int round = 1; round <= header.Rounds; ++round) {
        const int tables = file.FindRound(round)->Tables;
        for (int table = 1; table <= tables; ++table)
            highestSet = std::max(highestSet, file.FindTable(round, table)->BoardSet);
    }
    std::vector<std::string> lines;
    for (const std::string &line : PairsChecks(file, TAnalysisOptions{}, highestSet)) {
        if (line.rfind(prefix, 0) == 0)
            lines.push_back(line);
    }
    return lines;
}

} // namespace tavrin::test
