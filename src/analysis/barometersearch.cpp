/*
 * Searches barometer start patterns by walking combinations of tables from 10 upward and swapping
 * the start record of each table the walk turns off or on, so that m_starts always mirrors the
 * walk's current combination. Each candidate's quality is compared with the requested level, and
 * the best one seen is kept. Begin builds the walk and the starts and skips to the start sequence.
 * Run then steps until a candidate is accepted, the walk ends, the limit is reached or stop is
 * set, and writes the pattern into the result.
 */
#include "analysis/barometersearch.h"

#include <algorithm>

namespace tavrin {

TBarometerSearch::TBarometerSearch(const TMovement &model, const TBalanceState &base, const TBalanceOptions &options)
    : m_model(model)
    , m_base(base)
    , m_options(options)
{
}

bool TBarometerSearch::Begin()
{
    const int n = m_options.Switches;
    m_walk = TCombinationWalk::ForBarometer(n, std::min(m_model.Tables(), kMaxBalanceItems));
    m_starts.emplace(m_model);
    // The walk's first combination holds items 10..n+9, so those tables are swapped before any
    // step; e.g. n = 2 swaps tables 10 and 11.
    for (int table = kFirstBarometerTable; table < kFirstBarometerTable + n; ++table)
        m_starts->SwapStart(table);
    m_bestQuality = 0;
    // Steps past the walk's end are still counted, so StepCount equals StartSequence and
    // m_finished tells that no candidate remains.
    m_finished = !m_walk->SkipSteps(m_options.StartSequence, [&] {
        for (const std::vector<int> *items : {&m_walk->TurnedOff(), &m_walk->TurnedOn()}) {
            for (int table : *items)
                m_starts->SwapStart(table);
        }
    });
    return CheckStartQuality();
}

bool TBarometerSearch::NextStartCombination()
{
    if (!m_walk->NextCombination()) {
        m_finished = true;
        return false;
    }
    for (const std::vector<int> *items : {&m_walk->TurnedOff(), &m_walk->TurnedOn()}) {
        for (int table : *items)
            m_starts->SwapStart(table);
    }
    return true;
}

bool TBarometerSearch::CheckStartQuality()
{
    // The best start is kept at every level, so that a stopped search can say how near it came.
    const double quality = m_starts->Quality();
    // Strictly greater: ties keep the earliest step, and a quality of 0 is never kept, leaving
    // m_bestStarts empty.
    if (quality > m_bestQuality) {
        m_bestQuality = quality;
        m_bestStarts = *m_starts;
        m_bestStartSeq = m_walk->StepCount();
    }
    // At 100 or more only a perfect start is accepted; at 0 or less none is, and the best start
    // seen is written at the end.
    if (m_options.QualityLevel >= 100)
        return m_starts->Perfect();
    return m_options.QualityLevel > 0 && quality >= m_options.QualityLevel;
}

TBalanceState TBarometerSearch::PatternState(const TBarometerStarts &starts) const
{
    TBalanceState state = m_base;
    for (int table = 1; table <= starts.Tables(); ++table) {
        if (starts.StartSwapped(table))
            ToggleTable(state, table);
    }
    return state;
}

TBalanceResult TBarometerSearch::Run(TBalanceResult result, const TBalanceProgressCallback &progress, int cadence,
                                     const std::atomic<bool> &stop)
{
    const std::int64_t startSeq = m_options.StartSequence;
    const std::int64_t lastSeq = LastSequence(startSeq, m_options.MaxCandidates);
    bool accepted = Begin();
    result.StartSD = PatternState(*m_starts).StandardDeviation();
    std::int64_t sequence = startSeq;
    bool stopped = false;
    while (!accepted && !m_finished) {
        if (stop.load()) {
            stopped = true;
            break;
        }
        // The limit is tested before stepping: with startSeq 100 and lastSeq 150, the last
        // candidate evaluated is step 150.
        if (sequence >= lastSeq || !NextStartCombination())
            break;
        sequence = m_walk->StepCount();
        ++result.Candidates;
        accepted = CheckStartQuality();
        if (progress && (sequence - startSeq) % cadence == 0) {
            TBalanceProgress report;
            report.Sequence = sequence;
            report.BestQuality = m_bestQuality;
            report.BestSeq = m_bestStartSeq;
            progress(report);
        }
    }
    result.Sequence = sequence;

    const TBarometerStarts *written = nullptr;
    if (accepted) {
        result.Outcome = TBalanceOutcome::Accepted;
        written = &*m_starts;
        result.BestSeq = m_walk->StepCount();
        result.BestQuality = m_starts->Quality();
    } else {
        result.Outcome = stopped ? TBalanceOutcome::Stopped
                         : m_finished ? TBalanceOutcome::Exhausted
                                      : TBalanceOutcome::Limit;
        if (m_options.QualityLevel <= 0 && m_bestStarts) {
            written = &*m_bestStarts;
            result.BestSeq = m_bestStartSeq;
            result.BestQuality = m_bestQuality;
        } else if (m_finished) {
            result.Outcome = TBalanceOutcome::NoBalanceFound;
            result.Message = kNoBalanceFound;
        } else {
            result.BestQuality = m_bestQuality;
        }
    }
    if (!written)
        return result;
    const TBalanceState best = PatternState(*written);
    result.BestSD = best.StandardDeviation();
    result.BestSwitchCount = best.SwitchCount();
    // A barometer pattern switches the same tables in every round.
    for (int round = 1; round <= result.Rounds; ++round) {
        for (int table = 1; table <= result.Tables; ++table)
            result.Pattern[static_cast<std::size_t>(round - 1) * result.Tables + table - 1] = written->StartSwapped(table);
    }
    result.HasPattern = true;
    return result;
}

} // namespace tavrin
