#pragma once

// The data the reference editors maintain: the movement parameters the generators read, the
// description templates, the movement-type list and the reference list. Lists are written as
// Windows-1252 lines ended by CR LF, through a temporary file renamed into place.

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace tavrin {

class TSettings;

inline constexpr const char *kMustBeSignMessage = "Must be + or -";
inline constexpr const char *kDefaultParametersSection = "default";
inline constexpr const char *kSaveChangesQuestion = "Do you want to save the changes?";
inline constexpr const char *kCopyDescriptionQuestion = "Do you want to copy the original description too?";
inline constexpr const char *kDeleteItemQuestion = "Do you want to delete the selected item?";

// Movement parameters: how many tables E-W, N-S and the boards move at each change, per family
// of movements ("01" Mitchell types, "02" Howell types, "03" Appendix Mitchell, "04" Whist), and
// the "In base" text per family.
struct TParameterSetting {
    std::string name;
    std::string fallback;
};
// The 28 settings: for E-W, N-S and Board the sign then the digit of columns 01 to 04, then the
// four "In base" texts.
const std::vector<TParameterSetting> &MovementParameterSettings();
using TMovementParameters = std::map<std::string, std::string>;
// Every setting from `section`, a missing one taking its built-in value.
TMovementParameters ReadMovementParameters(const TSettings &settings, const std::string &section);
// Writes every setting to "Profile". Throws EInOutError when the settings cannot be written.
void WriteMovementParameters(TSettings &settings, const TMovementParameters &parameters);
bool IsParameterSign(std::string_view text);

// Description templates (Windows-1252 lines) of a type name; a name that cannot be a file name
// has none and cannot be written (EInOutError).
std::vector<std::string> ReadDescriptionTemplate(const std::string &appPath, const std::string &typeName);
void WriteDescriptionTemplate(const std::string &appPath, const std::string &typeName,
                              const std::vector<std::string> &lines);
bool HasDescriptionTemplate(const std::string &appPath, const std::string &typeName);
// Copies the template of `from` to that of `to`; the original stays.
void CopyDescriptionTemplate(const std::string &appPath, const std::string &from, const std::string &to);

// Items sorted as the editors show them: without regard to case.
void SortItems(std::vector<std::string> &items);

// The movement-type list held in memory while it is edited: each line a class digit and a name;
// a type's number is its line number, which renaming keeps.
class TTypeListEditor
{
public:
    explicit TTypeListEditor(std::vector<std::string> lines);
    // The data folder's list. Throws EInOutError naming the file when it cannot be read.
    static TTypeListEditor Load(const std::string &appPath);

    // The names (characters 2 to 101 of each line) of the class, sorted.
    std::vector<std::string> Names(std::uint8_t movementClass) const;
    // Renames the class's type `oldName` (found without regard to case) to the trimmed
    // `newName`, in its own line. Returns the type number; 0 when there is no such type or the
    // new name is empty.
    int Rename(std::uint8_t movementClass, const std::string &oldName, const std::string &newName);
    const std::vector<std::string> &Lines() const { return m_lines; }
    // Writes the whole list to the data folder.
    void Save(const std::string &appPath) const;

private:
    std::vector<std::string> m_lines;
};

// The reference list, sorted as the reference editor shows it.
std::vector<std::string> SortedReferences(const std::string &appPath);
void WriteReferenceList(const std::string &appPath, const std::vector<std::string> &references);

// Trims blanks and control characters at both ends.
std::string TrimmedItem(std::string_view text);

} // namespace tavrin
