#pragma once

// The per-user registry of the companion libraries, beside the settings: sections "[name]" of
// "key=value" lines, which a caller reads to find the library that serves a class. The file is
// data only; it is written through a temporary file renamed into place.

#include <string>
#include <utility>
#include <vector>

namespace tavrin::companion {

struct TRegistrySection
{
    std::string Name; // as "CLSID\{…}"
    std::vector<std::pair<std::string, std::string>> Values;
};

// <user config folder>/Brellwick/Classes.conf
std::string RegistryFile();

// Replaces the sections of the same names (without regard to case) and keeps every other one.
// Throws EInOutError when the file cannot be read or written, and ERangeError for a name or
// value holding a line break, "]" in a name or "=" in a key, which would not read back.
void RegisterSections(const std::vector<TRegistrySection> &sections);
// Removes the named sections; a missing file or section is not an error.
void UnregisterSections(const std::vector<std::string> &names);

} // namespace tavrin::companion
