#pragma once

// The barometer search: it swaps the start positions of the barometer tables, one combination
// after another, until the pattern reaches the quality asked for. It runs on the calling thread;
// each candidate is a change of a few start positions, too little work to share out.

#include "analysis/balance.h"
#include "analysis/balancebarometer.h"
#include "analysis/balancestate.h"
#include "analysis/balancewalk.h"
#include "analysis/movement.h"

#include <atomic>
#include <cstdint>
#include <optional>

namespace tavrin {

class TBarometerSearch
{
public:
    // `base` is the state with no arrow switched; the model and the state outlive the search.
    TBarometerSearch(const TMovement &model, const TBalanceState &base, const TBalanceOptions &options);

    // Fills the outcome, the figures and the pattern of `result`, which holds the movement's
    // figures and a pattern of the file's size. Reports every `cadence` candidates.
    TBalanceResult Run(TBalanceResult result, const TBalanceProgressCallback &progress, int cadence,
                       const std::atomic<bool> &stop);

private:
    bool Begin();
    bool NextStartCombination();
    bool CheckStartQuality();
    TBalanceState PatternState(const TBarometerStarts &starts) const;

    const TMovement &m_model;
    const TBalanceState &m_base;
    TBalanceOptions m_options;
    std::optional<TCombinationWalk> m_walk;
    std::optional<TBarometerStarts> m_starts;
    std::optional<TBarometerStarts> m_bestStarts;
    bool m_finished = false;
    double m_bestQuality = 0;
    std::int64_t m_bestStartSeq = 0;
};

} // namespace tavrin
