#pragma once

// The version information of the running program or companion library: version, description
// and copyright, compiled in by the build.

#include <map>
#include <string>

namespace tavrin {

inline constexpr const char *kVersionNotFound = "<<not found>>";

class TAppInfo
{
public:
    // The values the build compiled in, for the module (program or library) holding this code.
    TAppInfo();
    // Given values, by name ("FileVersion", "FileDescription", "LegalCopyright").
    explicit TAppInfo(std::map<std::string, std::string> strings, std::string modulePath = {});

    // The file of the running module: the library's own file inside a library, else the program.
    const std::string &ModulePath() const { return m_modulePath; }
    std::string FileVersion() const { return Value("FileVersion"); }
    std::string FileDescription() const { return Value("FileDescription"); }
    std::string LegalCopyright() const { return Value("LegalCopyright"); }
    // The named value, or "<<not found>>" when it is missing or empty.
    std::string Value(const std::string &name) const;

private:
    std::map<std::string, std::string> m_strings;
    std::string m_modulePath;
};

// The one instance of the process.
const TAppInfo &AppInfo();

} // namespace tavrin
