/*
 * Runs a movement's analysis. It builds the comparison model for pairs or individuals, gathers the
 * model's figures into a report, and adds the checks for that movement class. The measured MII and
 * the board-set count are written back into the file header when they are unset or recomputed.
 * Analyze chooses the class from the header; for pairs with team checks asked, it makes a second
 * pass without them and returns that pass.
 */
#include "analysis/analysis.h"

#include "analysis/figures.h"
#include "analysis/headerof.h"
#include "store/errors.h"
#include "store/movementfile.h"
#include "store/mvtfile.h"

#include <cmath>

namespace tavrin {

namespace {

// The figures every analysis shows; stores MII and BrdSets in the header as PrAnalyze promises.
TAnalysisReport AnalyseFigures(TMovementFile &file, TMovement &model, bool force, const std::string &analysisFileName)
{
    TMovementRecord header = HeaderOf(file);
    TAnalysisReport report;
    report.Individual = model.IsIndividual();
    report.AverageComparison = model.AverageComparison();
    report.StoredMII = header.MII;
    // The stored MII is kept only when the call is not forced, no analysis file is asked for, and
    // the stored value is not the default one. Otherwise the freshly measured standard deviation
    // replaces it in the header.
    const bool keepMII = !force && analysisFileName.empty() && !IsDefaultMII(header.MII);
    report.StandardDeviation = model.StandardDeviation(keepMII ? std::string() : analysisFileName);
    if (!keepMII) {
        header.MII = report.StandardDeviation;
        report.MIIStored = true;
    }
    model.ComputeStatistics();
    report.Statistics = model.Statistics();
    report.MitchellImbalance = model.MitchellImbalance();
    report.BalanceLabel = BalanceLabel(report.Statistics.Caliber);
    report.Tables = model.Tables();
    report.Rounds = model.Rounds();
    report.BoardSets = model.BoardSets();
    report.MaxPlays = model.MaxPlays();
    report.MaxNS = model.MaxNS();
    report.MaxEW = model.MaxEW();
    report.MaxNorth = model.MaxNorth();
    report.MaxEast = model.MaxEast();
    report.MaxSouth = model.MaxSouth();
    report.MaxWest = model.MaxWest();
    if (header.BrdSets == 0) {
        // The header counts the file's board sets, not the doubled ones of the half-boards model.
        header.BrdSets = model.HalfBoards() ? model.BoardSets() / 2 : model.BoardSets();
        report.BoardSetsStored = true;
    }
    // The file's header is rewritten only when one of the two figures actually changed.
    if (report.MIIStored || report.BoardSetsStored)
        file.SetHeader(header);
    return report;
}

} // namespace

bool IsDefaultMII(double mii)
{
    // Scaling and rounding avoids an exact double comparison. 9.9999 times 10000 can come out as
    // 99998.99…, and llround still gives 99999.
    return std::llround(TruncateFigure(mii) * 10000.0) == 99999;
}

TAnalysisReport PrAnalyze(TMovementFile &file, const TAnalysisOptions &options, bool force,
                          const std::string &analysisFileName)
{
    TMovement model = TMovement::Create(file, options.SwitchHalfBoards);
    TAnalysisReport report = AnalyseFigures(file, model, force, analysisFileName);
    // The pairs checks get the model's board-set count, which is doubled when half boards are
    // switched.
    report.Problems = PairsChecks(file, options, model.BoardSets());
    return report;
}

TAnalysisReport InAnalyze(TMovementFile &file, const TAnalysisOptions &options, bool force,
                          const std::string &analysisFileName)
{
    TMovement model = TMovement::CreateIndividuals(file);
    TAnalysisReport report = AnalyseFigures(file, model, force, analysisFileName);
    report.Findings = IndividualsChecks(file, options);
    report.Message = VerificationMessage(report.Findings, false);
    report.Problems = report.Findings.Problems;
    return report;
}

TAnalysisReport Analyze(TMovementFile &file, const TAnalysisOptions &options, bool force,
                        const std::string &analysisFileName)
{
    if (HeaderOf(file).MovementClass != mcPairs)
        return InAnalyze(file, options, force, analysisFileName);
    // The first pass, with team checks, decides validity. An invalid report or a run without team
    // checks is returned as it is.
    TAnalysisReport first = PrAnalyze(file, options, force, analysisFileName);
    if (!first.Valid() || !options.CheckTeams)
        return first;
    TAnalysisOptions withoutTeams = options;
    withoutTeams.CheckTeams = false;
    // The second pass gets no analysis file name. Because the first pass may already have
    // rewritten the header's MII, this pass would read that new value; so the first pass's
    // StoredMII is copied back, keeping the value found before analysis.
    TAnalysisReport second = PrAnalyze(file, withoutTeams, force);
    second.StoredMII = first.StoredMII;
    // The stored flags are combined so the report shows a header write made by either pass.
    second.MIIStored = second.MIIStored || first.MIIStored;
    second.BoardSetsStored = second.BoardSetsStored || first.BoardSetsStored;
    return second;
}

TVerificationReport Verify(TMovementFile &file, const TAnalysisOptions &options)
{
    // Verify runs only the individuals checks: it builds no model and leaves the header unchanged.
    TIndividualsFindings findings = IndividualsChecks(file, options);
    TVerificationReport report;
    report.Message = VerificationMessage(findings, true);
    report.Problems = std::move(findings.Problems);
    return report;
}

} // namespace tavrin
