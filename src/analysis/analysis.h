#pragma once

// The analysis the editor runs when the director presses Analyse or Verify, and that the
// command runs without a window: the figures of the movement, its imbalance figure MII, and
// the problems the checks list.

#include "analysis/checks.h"
#include "analysis/movement.h"

#include <string>
#include <vector>

namespace tavrin {

class TMovementFile;

// A header MII of 9.9999 means "not yet computed".
constexpr double kDefaultMII = 9.9999;
bool IsDefaultMII(double mii);

struct TAnalysisReport {
    bool Individual = false;
    double AverageComparison = 0; // "Av. Comparison"
    double StoredMII = kDefaultMII; // the header's MII before the analysis
    double StandardDeviation = 0;   // the MII just computed
    bool MIIStored = false;         // the header's MII now holds StandardDeviation
    bool BoardSetsStored = false;   // the header's BrdSets was 0 and now holds the board sets
    TStatistics Statistics;         // Caliber is "Calibre", Imbalance "Normalized SD"
    double MitchellImbalance = 0;
    int Tables = 0;
    int Rounds = 0;
    int BoardSets = 0; // "Max board set no."
    int MaxPlays = 0;  // "Max board played"
    int MaxNS = 0;
    int MaxEW = 0;
    int MaxNorth = 0;
    int MaxEast = 0;
    int MaxSouth = 0;
    int MaxWest = 0;
    std::string BalanceLabel;
    std::vector<std::string> Problems; // error and warning lines, in the order found
    std::string Message;               // individuals: "Movement appears to be valid but" ...
    TIndividualsFindings Findings;     // individuals: what the checks found

    bool Valid() const { return Problems.empty(); }
};

// Analyses a pairs movement with the options. Unless `force` is set or an analysis file is
// given, a header MII that is already computed is kept; otherwise the new figure is stored in
// the header, as is the number of board sets when the header has none (the file is changed in
// memory only, through SetHeader). With an analysis file name the ".imb" file is written.
// Throws EMovementException or ERangeError when the movement does not fit the model, and
// EInOutError when the analysis file cannot be written.
TAnalysisReport PrAnalyze(TMovementFile &file, const TAnalysisOptions &options, bool force,
                          const std::string &analysisFileName = {});
// The same for an individuals movement, with the individuals checks.
TAnalysisReport InAnalyze(TMovementFile &file, const TAnalysisOptions &options, bool force,
                          const std::string &analysisFileName = {});
// PrAnalyze or InAnalyze by the header's class. A pairs movement that passes with "Check
// teams" is analysed again without it, so the board and pair checks it suppresses run too.
TAnalysisReport Analyze(TMovementFile &file, const TAnalysisOptions &options, bool force,
                        const std::string &analysisFileName = {});

struct TVerificationReport {
    std::vector<std::string> Problems;
    std::string Message; // "Movement appears to be valid", or "... valid but" with the repeats
};

// The Verify command of an individuals movement: the checks only, no figures.
TVerificationReport Verify(TMovementFile &file, const TAnalysisOptions &options);

} // namespace tavrin
