#pragma once

// The reference data of the data folder: the movement-type list "data/movement.nms" (one type a
// line: the class digit, then the display name; a type's number is its line number counted over
// both classes) and the reference list "data/movement.ref" (one source name a line).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavrin {

constexpr const char *kMovementTypesFileName = "movement.nms";
constexpr const char *kReferencesFileName = "movement.ref";
// Readers take at most this many characters of a type's name.
constexpr int kMaxTypeNameLength = 50;
// The reference that stands for every reference in a search.
constexpr const char *kAnyReference = "Any";

std::string MovementTypesPath(const std::string &appPath);
std::string ReferencesPath(const std::string &appPath);

// The reference list in file order. Throws EInOutError naming the file when it cannot be read.
std::vector<std::string> ReadReferenceList(const std::string &appPath);

// The movement-type list as loaded for one class, with the position of the name enumeration.
class TMovementTypeList
{
public:
    struct Entry {
        int Number = 0;
        std::uint8_t MovementClass = 0;
        std::string Name;
    };

    // An empty list for class 0 (pairs) or 1 (individuals); asserts on any other class.
    explicit TMovementTypeList(std::uint8_t loadedClass);

    // Replaces the lines with those of the file. Throws EInOutError naming the file when it
    // cannot be read; the list is then empty.
    void Load(const std::string &fileName);

    std::uint8_t LoadedClass() const { return m_loadedClass; }
    int Count() const { return static_cast<int>(m_lines.size()); }

    // Puts the enumeration before the first line.
    void Rewind() { m_position = -1; }
    // The name of the next line of the loaded class, or nothing at the end of the list. Throws
    // EConvertError at an empty line or one that does not begin with a digit; the enumeration
    // then stands on that line.
    std::optional<std::string> NextName();

    // 0-based line position of the first line that is the loaded class digit followed by
    // `name`, compared without regard to case; -1 when there is none.
    int IndexOf(std::string_view name) const;
    // The name of type `number` (1 to Count, whatever its class). Throws ERangeError outside.
    std::string Name(int number) const;
    // Every well-formed line, in file order: its number, class and name.
    std::vector<Entry> Entries() const;

private:
    std::uint8_t m_loadedClass;
    std::vector<std::string> m_lines;
    int m_position = -1;
};

// The name of type `number` in the data folder's list, or empty when the class is not 0 or 1,
// the list cannot be read or the number is not in it.
std::string MovementTypeTitle(const std::string &appPath, int movementClass, int number);

} // namespace tavrin
