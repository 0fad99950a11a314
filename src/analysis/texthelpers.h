#pragma once

// Line splitters and digit tests that the generators, importers and guide writers share.

#include <string>
#include <string_view>
#include <vector>

namespace tavrin {

// Fields of a comma-separated line; a field may be enclosed in double quotes and then holds
// commas. a,"b,c",d gives a / b,c / d; "x","y" gives x / y / an empty third field. A line
// with no separator is one field, cut before its first double quote.
void SplitCsvLine(std::string_view line, std::vector<std::string> &list);
// Blanks and control characters are trimmed from both ends, then the line is split at every
// TAB; empty fields between two TABs stay.
void SplitTabLine(std::string_view line, std::vector<std::string> &list);
// Words separated by runs of blanks, "-" counting as a blank; a leading "-" gives an empty
// first word.
void SplitWords(std::string_view line, std::vector<std::string> &list);

// True when the text is not empty and every character is 0-9.
bool IsAllDigits(std::string_view text);
bool IsDigit(char c);
// True for the fourteen odd primes 3 to 47 only.
bool IsSmallOddPrime(int n);

// The items of a comma text, each followed by CR LF.
std::string CommaTextToLines(std::string_view text);

} // namespace tavrin
