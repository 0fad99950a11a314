/*
 * Reads the movement-type and reference lists from the data folder. TMovementTypeList keeps the
 * raw lines of one file. Each line starts with a class digit followed by a name, and the list
 * filters by the class given at construction. NextName walks the names of that class after Load,
 * while Name and Entries address lines by 1-based position across all classes.
 */
#include "store/referencedata.h"

#include "store/encoding.h"
#include "store/errors.h"
#include "store/paths.h"
#include "store/textfile.h"

#include <cassert>

namespace tavrin {

namespace {

bool IsWellFormed(const std::string &line)
{
    // Any digit passes here, not only the class digits 0 and 1.
    return !line.empty() && line.front() >= '0' && line.front() <= '9';
}

std::string NameOfLine(const std::string &line)
{
    // "1Howell" gives "Howell", cut to kMaxTypeNameLength characters.
    return line.size() > 1 ? line.substr(1, kMaxTypeNameLength) : std::string();
}

} // namespace

std::string MovementTypesPath(const std::string &appPath)
{
    return ResolveCase(JoinPath(DataFolder(appPath), kMovementTypesFileName));
}

std::string ReferencesPath(const std::string &appPath)
{
    return ResolveCase(JoinPath(DataFolder(appPath), kReferencesFileName));
}

std::vector<std::string> ReadReferenceList(const std::string &appPath)
{
    return ReadTextLines(ReferencesPath(appPath));
}

TMovementTypeList::TMovementTypeList(std::uint8_t loadedClass)
    : m_loadedClass(loadedClass)
{
    assert(loadedClass <= 1 && "a movement-type list is loaded for pairs or individuals");
}

void TMovementTypeList::Load(const std::string &fileName)
{
    m_lines.clear();
    m_position = -1;
    m_lines = ReadTextLines(fileName);
}

std::optional<std::string> TMovementTypeList::NextName()
{
    for (++m_position; m_position < Count(); ++m_position) {
        const std::string &line = m_lines[m_position];
        // Throws on the first malformed line reached, even when it belongs to another class; the
        // number in the message is 1-based.
        if (!IsWellFormed(line))
            throw EConvertError("Movement type " + std::to_string(m_position + 1) + " has no class digit");
        if (line.front() - '0' == m_loadedClass)
            return NameOfLine(line);
    }
    // The position stays at Count, so later calls keep returning nullopt.
    m_position = Count();
    return std::nullopt;
}

int TMovementTypeList::IndexOf(std::string_view name) const
{
    // The whole line is compared, so class 0 and "howell" match "0Howell". The result is 0-based,
    // while Name takes 1-based numbers.
    const QString wanted = QString(QChar(u'0' + m_loadedClass)) + FromWindows1252(name);
    for (int position = 0; position < Count(); ++position) {
        if (FromWindows1252(m_lines[position]).compare(wanted, Qt::CaseInsensitive) == 0)
            return position;
    }
    return -1;
}

std::string TMovementTypeList::Name(int number) const
{
    // The number counts every line, whatever its class, and the class is not checked.
    if (number < 1 || number > Count())
        throw ERangeError("Movement type " + std::to_string(number) + " is outside 1 to " + std::to_string(Count()));
    return NameOfLine(m_lines[number - 1]);
}

std::vector<TMovementTypeList::Entry> TMovementTypeList::Entries() const
{
    std::vector<Entry> entries;
    for (int position = 0; position < Count(); ++position) {
        const std::string &line = m_lines[position];
        // Malformed lines are skipped here rather than thrown on, and numbers keep their line
        // positions, so gaps can appear.
        if (IsWellFormed(line))
            entries.push_back({position + 1, static_cast<std::uint8_t>(line.front() - '0'), NameOfLine(line)});
    }
    return entries;
}

std::string MovementTypeTitle(const std::string &appPath, int movementClass, int number)
{
    if (movementClass < 0 || movementClass > 1 || appPath.empty())
        return {};
    try {
        TMovementTypeList list(static_cast<std::uint8_t>(movementClass));
        list.Load(MovementTypesPath(appPath));
        return number >= 1 && number <= list.Count() ? list.Name(number) : std::string();
    } catch (const std::exception &) {
        return {};
    }
}

} // namespace tavrin
