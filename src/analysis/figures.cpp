/*
 * Turns analysis figures into text: truncation to four decimals with a small relative slack,
 * fixed-point text that ignores the locale, and the balance label of a calibre. FormatFigure
 * chains the first two.
 */
#include "analysis/figures.h"

#include "store/errors.h"

#include <charconv>
#include <cmath>

namespace tavrin {

double TruncateFigure(double value)
{
    if (!std::isfinite(value))
        return value;
    // For 99.99999999999999, scaled is 999999.9999999999 and the slack of about 1e-6 lifts it to
    // 1000000, so the result is 100, not 99.9999.
    const double scaled = value * 10000.0;
    // Relative slack of a few units in the last place of the scaled value.
    const double slack = std::fabs(scaled) * 1e-12;
    // Floor for positive values and ceil for negative ones both cut toward zero; the slack is
    // pushed away from zero in each case.
    const double truncated = value >= 0 ? std::floor(scaled + slack) : std::ceil(scaled - slack);
    return truncated / 10000.0 + 0.0;
}

std::string FormatFixed(double value, int decimals, int width)
{
    char buffer[512];
    // Adding 0.0 turns a negative zero into zero, so nothing shows as "-0.0000".
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value + 0.0, std::chars_format::fixed,
                                            decimals);
    if (error != std::errc())
        throw ERangeError("number too large to write");
    std::string text(buffer, end);
    // Pads on the left only and never cuts: FormatFixed(3.14159, 2, 6) gives "  3.14", while a
    // longer text is returned whole.
    if (static_cast<int>(text.size()) < width)
        text.insert(0, width - text.size(), ' ');
    return text;
}

std::string FormatFigure(double value)
{
    return FormatFixed(TruncateFigure(value), 4, 0);
}

std::string BalanceLabel(double caliber)
{
    // The calibre is truncated first, so 89.99999 becomes 89.9999, then 89, which is "very good".
    // Anything negative or above 100 falls through to "undesirable".
    const double whole = std::trunc(TruncateFigure(caliber));
    if (whole >= 90 && whole <= 100)
        return "Balance quality excellent";
    if (whole >= 80 && whole < 90)
        return "Balance quality very good";
    if (whole >= 70 && whole < 80)
        return "Balance quality good";
    if (whole >= 60 && whole < 70)
        return "Balance quality acceptable";
    if (whole >= 50 && whole < 60)
        return "Balance quality poor";
    if (whole >= 30 && whole < 50)
        return "Balance quality very poor";
    return "Balance quality undesirable";
}

} // namespace tavrin
