/*
 * Text splitters and character tests. Each splitter clears its output list first and appends at
 * least one field, so an empty line gives a single empty field. Trimming treats every byte up to
 * blank as white space.
 */
#include "analysis/texthelpers.h"

#include "store/commatext.h"

#include <algorithm>
#include <array>

namespace tavrin {

namespace {

bool IsBlankOrControl(char c)
{
    // The cast to unsigned char keeps bytes above 127 from counting as control characters, since
    // they would be negative as char.
    return static_cast<unsigned char>(c) <= ' ';
}

std::string_view Trimmed(std::string_view text)
{
    while (!text.empty() && IsBlankOrControl(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsBlankOrControl(text.back()))
        text.remove_suffix(1);
    return text;
}

// Drops an opening double quote; true when there was one.
bool TakeOpeningQuote(std::string_view &rest)
{
    if (rest.empty() || rest.front() != '"')
        return false;
    rest.remove_prefix(1);
    return true;
}

} // namespace

void SplitCsvLine(std::string_view line, std::vector<std::string> &list)
{
    list.clear();
    std::string_view rest = line;
    bool quoted = TakeOpeningQuote(rest);
    for (bool firstField = true;; firstField = false) {
        if (quoted) {
            // A quoted field ends only at a quote followed directly by a comma, so commas inside
            // it are kept.
            if (const auto end = rest.find("\","); end != std::string_view::npos) {
                list.emplace_back(rest.substr(0, end));
                rest.remove_prefix(end + 2);
                quoted = TakeOpeningQuote(rest);
                continue;
            }
            // The closing quote of the last quoted field goes with the character after it.
            if (const auto end = rest.find('"'); end != std::string_view::npos) {
                list.emplace_back(rest.substr(0, end));
                // The min covers a closing quote at the very end. For "x","y", the rest is y", so
                // end + 2 passes the size and everything is dropped. The unquoted branch then adds
                // the empty third field.
                rest.remove_prefix(std::min(rest.size(), end + 2));
                quoted = false;
                continue;
            }
            list.emplace_back(rest);
            return;
        }
        if (const auto end = rest.find(','); end != std::string_view::npos) {
            list.emplace_back(rest.substr(0, end));
            rest.remove_prefix(end + 1);
            quoted = TakeOpeningQuote(rest);
            continue;
        }
        // Only a line with no comma at all is cut at a double quote; a last field after a comma is
        // kept whole.
        list.emplace_back(firstField ? rest.substr(0, rest.find('"')) : rest);
        return;
    }
}

void SplitTabLine(std::string_view line, std::vector<std::string> &list)
{
    list.clear();
    std::string_view rest = Trimmed(line);
    for (auto tab = rest.find('\t'); tab != std::string_view::npos; tab = rest.find('\t')) {
        list.emplace_back(rest.substr(0, tab));
        rest.remove_prefix(tab + 1);
    }
    list.emplace_back(rest);
}

void SplitWords(std::string_view line, std::vector<std::string> &list)
{
    list.clear();
    std::string text(Trimmed(line));
    // Hyphens become blanks after trimming, so a leading "-" leaves a leading blank and an empty
    // first word.
    std::replace(text.begin(), text.end(), '-', ' ');
    std::string_view rest = text;
    for (auto blank = rest.find(' '); blank != std::string_view::npos; blank = rest.find(' ')) {
        list.emplace_back(rest.substr(0, blank));
        // Trimming what follows the blank swallows a run of blanks, so consecutive blanks never
        // produce empty words.
        rest = Trimmed(rest.substr(blank));
    }
    list.emplace_back(rest);
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool IsAllDigits(std::string_view text)
{
    return !text.empty() && std::all_of(text.begin(), text.end(), IsDigit);
}

bool IsSmallOddPrime(int n)
{
    static constexpr std::array<int, 14> kPrimes = {3, 5, 7, 11, 13, 17, 19, 23, 29, 31, 37, 41, 43, 47};
    return std::find(kPrimes.begin(), kPrimes.end(), n) != kPrimes.end();
}

std::string CommaTextToLines(std::string_view text)
{
    std::string lines;
    for (const std::string &item : SplitCommaText(text))
        lines += item + "\r\n";
    return lines;
}

} // namespace tavrin
