#pragma once

// Stored files are Windows-1252 bytes; windows and the command show them as Unicode.

#include <QString>

#include <string>
#include <string_view>

namespace tavrin {

QString FromWindows1252(std::string_view bytes);
// Characters that Windows-1252 cannot hold become "?".
std::string ToWindows1252(const QString &text);

} // namespace tavrin
