#pragma once

// The settings store every deliverable shares: (section, name, default) -> string, integer or
// boolean. Sections and names match without regard to case, so "Profile" and "profile" are one
// section. Writes reach the file at once, through a temporary file renamed into place.

#include <memory>
#include <string>

class QSettings;

namespace tavrin {

constexpr const char *kProfileSection = "Profile";

class TSettings
{
public:
    // The per-user store, or the file given (tests and one-off data folders use their own).
    explicit TSettings(const std::string &fileName = UserSettingsFile());
    ~TSettings();
    TSettings(const TSettings &) = delete;
    TSettings &operator=(const TSettings &) = delete;

    // <user config folder>/Brellwick/Qor_Movements.conf
    static std::string UserSettingsFile();
    const std::string &FileName() const { return m_fileName; }

    bool ValueExists(const std::string &section, const std::string &name) const;
    std::string ReadString(const std::string &section, const std::string &name, const std::string &fallback) const;
    // A stored value that is not a number reads as the default.
    int ReadInteger(const std::string &section, const std::string &name, int fallback) const;
    // "1"/"true" and "0"/"false" in any case; anything else reads as the default.
    bool ReadBool(const std::string &section, const std::string &name, bool fallback) const;

    // Throw EInOutError when the file cannot be written.
    void WriteString(const std::string &section, const std::string &name, const std::string &value);
    void WriteInteger(const std::string &section, const std::string &name, int value);
    void WriteBool(const std::string &section, const std::string &name, bool value);
    void DeleteKey(const std::string &section, const std::string &name);

private:
    // The key as stored when one matches without regard to case, else "section/name".
    std::string StoredKey(const std::string &section, const std::string &name) const;
    void Write(const std::string &section, const std::string &name, const std::string &value);
    void Commit();

    std::string m_fileName;
    std::unique_ptr<QSettings> m_settings;
};

// The machine-wide value "Path" (the installation folder), or empty when it is not set.
std::string MachinePath();

} // namespace tavrin
