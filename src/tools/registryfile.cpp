/*
 * Reads, edits and rewrites the per-user registry file as a list of named sections of raw lines.
 * RegisterSections converts and checks every new section first, so a bad name or value throws
 * before the file is read or written. It then drops stored sections whose names match new ones by
 * SameName, appends the new sections at the end and writes the whole file. UnregisterSections
 * writes only when it removed something.
 */
#include "tools/registryfile.h"

#include "store/errors.h"
#include "store/paths.h"
#include "store/settings.h"
#include "store/textfile.h"

#include <algorithm>
#include <filesystem>

namespace tavrin::companion {

namespace {

struct TStoredSection
{
    std::string Name;
    std::vector<std::string> Lines;
};

std::vector<TStoredSection> ReadSections(const std::string &file)
{
    std::error_code error;
    // A missing file reads as no sections, so the first registration creates it.
    if (!std::filesystem::exists(file, error))
        return {};
    const std::string bytes = ReadFileBytes(file);
    std::vector<TStoredSection> sections;
    for (std::string_view line : SplitLines(bytes)) {
        // "[x]" starts a section named x; blank lines and lines before the first header are
        // dropped.
        if (line.size() >= 2 && line.front() == '[' && line.back() == ']') {
            sections.push_back({std::string(line.substr(1, line.size() - 2)), {}});
            continue;
        }
        if (line.empty() || sections.empty())
            continue;
        // Lines are kept as raw text, not split at '=', so they are written back unchanged.
        sections.back().Lines.emplace_back(line);
    }
    return sections;
}

void WriteSections(const std::string &file, const std::vector<TStoredSection> &sections)
{
    std::string bytes;
    for (const TStoredSection &section : sections) {
        bytes += '[' + section.Name + "]\n";
        for (const std::string &line : section.Lines)
            bytes += line + '\n';
    }
    std::error_code error;
    // Errors creating the folder are ignored here and left to the write.
    std::filesystem::create_directories(std::filesystem::path(file).parent_path(), error);
    WriteFileAtomically(file, bytes);
}

void RemoveNamed(std::vector<TStoredSection> &sections, const std::string &name)
{
    std::erase_if(sections, [&](const TStoredSection &section) { return SameName(section.Name, name); });
}

bool Readable(std::string_view text, std::string_view forbidden)
{
    return text.find_first_of(forbidden) == std::string_view::npos;
}

TStoredSection Stored(const TRegistrySection &section)
{
    using namespace std::string_view_literals;
    // The sv literal keeps the embedded NUL in the forbidden set, where a plain literal would end
    // at it; a ']' would end the header early when read back.
    if (section.Name.empty() || !Readable(section.Name, "\r\n]\0"sv))
        throw ERangeError("Registry section name cannot be stored: " + section.Name);
    TStoredSection stored{section.Name, {}};
    for (const auto &[key, value] : section.Values) {
        // '=' is forbidden only in the key, so each line splits unambiguously at its first '='.
        if (key.empty() || !Readable(key, "\r\n=\0"sv) || !Readable(value, "\r\n\0"sv))
            throw ERangeError("Registry value cannot be stored in " + section.Name);
        stored.Lines.push_back(key + '=' + value);
    }
    return stored;
}

} // namespace

std::string RegistryFile()
{
    const std::string settings = TSettings::UserSettingsFile();
    return (std::filesystem::path(settings).parent_path() / "Classes.conf").string();
}

void RegisterSections(const std::vector<TRegistrySection> &sections)
{
    std::vector<TStoredSection> stored;
    for (const TRegistrySection &section : sections)
        stored.push_back(Stored(section));
    const std::string file = RegistryFile();
    std::vector<TStoredSection> kept = ReadSections(file);
    // Example: stored A, CLSID\{X}, B plus new CLSID\{x} give A, B, CLSID\{x}, so a replaced
    // section moves to the end.
    for (const TStoredSection &section : stored)
        RemoveNamed(kept, section.Name);
    kept.insert(kept.end(), stored.begin(), stored.end());
    WriteSections(file, kept);
}

void UnregisterSections(const std::vector<std::string> &names)
{
    const std::string file = RegistryFile();
    std::vector<TStoredSection> kept = ReadSections(file);
    const std::size_t before = kept.size();
    for (const std::string &name : names)
        RemoveNamed(kept, name);
    // An unchanged list leaves the file as it was, and a missing file is not created.
    if (kept.size() != before)
        WriteSections(file, kept);
}

} // namespace tavrin::companion
