#pragma once

// Comma text: several lines kept in one field. Lines are joined by commas; a line holding a
// blank, a comma, a double quote or a control character is enclosed in double quotes with its
// inner double quotes doubled. On reading, an unquoted blank also separates lines.

#include <string>
#include <string_view>
#include <vector>

namespace tavrin {

std::vector<std::string> SplitCommaText(std::string_view text);
std::string JoinCommaText(const std::vector<std::string> &lines);
// The first line of a comma text, or empty when it has none.
std::string FirstCommaTextLine(std::string_view text);

} // namespace tavrin
