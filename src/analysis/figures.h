#pragma once

// How the analysis shows its figures: truncated, not rounded, to four decimals, with "." as the
// decimal point whatever the locale.

#include <string>

namespace tavrin {

// Trunc(value x 10000) / 10000. A value a rounding error below a four-decimal step counts as
// that step, so a calibre of exactly 100 does not show as 99.9999.
double TruncateFigure(double value);

// printf's "%W.Pf" (width W, P decimals, rounded) without regard to the locale.
std::string FormatFixed(double value, int decimals, int width);

// The truncated figure with four decimals: 0.123456789 shows as "0.1234".
std::string FormatFigure(double value);

// The balance label of a calibre, from its integer part: 90..100 "Balance quality excellent"
// down to "Balance quality undesirable" below 30 or above 100.
std::string BalanceLabel(double caliber);

} // namespace tavrin
