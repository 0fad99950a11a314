/*
 * Splits and joins comma-separated lists of items. An item holding a blank, a quote or a comma is
 * written in quotes, with each quote inside doubled. Parsing stops at the end of the text or at a
 * NUL character.
 */
#include "store/commatext.h"

namespace tavrin {

namespace {

// Control characters and space are blank; NUL is not, as it ends the text.
bool IsBlank(char c)
{
    return c != '\0' && static_cast<unsigned char>(c) <= ' ';
}

// Bytes above 127 never force quotes.
bool NeedsQuotes(std::string_view line)
{
    for (char c : line) {
        if (static_cast<unsigned char>(c) <= ' ' || c == '"' || c == ',')
            return true;
    }
    return false;
}

// Reads a quoted item starting at the opening quote; `position` ends after the closing quote.
std::string ReadQuoted(std::string_view text, std::size_t &position)
{
    // A doubled quote gives one quote and a missing closing quote takes the rest of the text:
    // "a""b",c gives a"b and leaves position at the comma.
    std::string item;
    ++position;
    while (position < text.size()) {
        const char c = text[position++];
        if (c != '"') {
            item += c;
            continue;
        }
        if (position < text.size() && text[position] == '"') {
            item += '"';
            ++position;
            continue;
        }
        break;
    }
    return item;
}

} // namespace

std::vector<std::string> SplitCommaText(std::string_view text)
{
    std::vector<std::string> lines;
    std::size_t position = 0;
    auto skipBlanks = [&] {
        while (position < text.size() && IsBlank(text[position]))
            ++position;
    };
    skipBlanks();
    // Unquoted items end at a blank or a comma, so ` a, "b c" ,d` gives a, b c and d.
    while (position < text.size() && text[position] != '\0') {
        if (text[position] == '"') {
            lines.push_back(ReadQuoted(text, position));
        } else {
            const std::size_t start = position;
            while (position < text.size() && static_cast<unsigned char>(text[position]) > ' ' && text[position] != ',')
                ++position;
            lines.emplace_back(text.substr(start, position - start));
        }
        skipBlanks();
        if (position < text.size() && text[position] == ',') {
            // Only a comma that is the very last character adds an empty item: "a," gives a and an
            // empty item, but "a, " gives only a. Two commas in a row ("a,,b") give an empty item
            // between.
            if (position + 1 == text.size())
                lines.emplace_back();
            ++position;
            skipBlanks();
        }
    }
    return lines;
}

std::string JoinCommaText(const std::vector<std::string> &lines)
{
    // A single empty item is written as "" so it differs from an empty list, which gives empty
    // text.
    if (lines.size() == 1 && lines.front().empty())
        return "\"\"";
    std::string text;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string &line = lines[i];
        if (i > 0)
            text += ',';
        if (!NeedsQuotes(line)) {
            text += line;
            continue;
        }
        text += '"';
        for (char c : line) {
            if (c == '"')
                text += '"';
            text += c;
        }
        text += '"';
    }
    return text;
}

std::string FirstCommaTextLine(std::string_view text)
{
    const std::vector<std::string> lines = SplitCommaText(text);
    return lines.empty() ? std::string() : lines.front();
}

} // namespace tavrin
