/*
 * Builds a movement description from a text template chosen by the movement type's title.
 * AutoDescription reads the template lines and walks them in order. A line naming a condition
 * turns output on or off until the next condition or an <endif>. Other lines holding both '<' and
 * '>' have their placeholders filled from the header, the type title and the given name.
 * IsBarometer decides the barometer conditions from round 1's tables.
 */
#include "app/autodescription.h"

#include "store/encoding.h"
#include "store/movementfile.h"
#include "store/paths.h"
#include "store/referencedata.h"
#include "store/textfile.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <utility>

namespace tavrin {

namespace {

using Condition = std::pair<const char *, std::function<bool(const TMovementRecord &, TMovementFile &)>>;

// ConditionOf tries the tags in this order, and the first tag found anywhere in a line decides it.
// Each test reads the header or, for barometer, the movement.
const std::vector<Condition> &Conditions()
{
    static const std::vector<Condition> conditions = {
        {"<if oddtables>", [](const TMovementRecord &h, TMovementFile &) { return h.Tables % 2 != 0; }},
        {"<if eventables>", [](const TMovementRecord &h, TMovementFile &) { return h.Tables % 2 == 0; }},
        {"<if mod4tables>", [](const TMovementRecord &h, TMovementFile &) { return h.Tables % 4 == 0; }},
        {"<if notmod4tables>", [](const TMovementRecord &h, TMovementFile &) { return h.Tables % 4 != 0; }},
        {"<if 1winner>", [](const TMovementRecord &h, TMovementFile &) { return h.Winners == 1; }},
        {"<if 2winner>", [](const TMovementRecord &h, TMovementFile &) { return h.Winners == 2; }},
        {"<if barometer>", [](const TMovementRecord &, TMovementFile &m) { return IsBarometer(m); }},
        {"<if notbarometer>", [](const TMovementRecord &, TMovementFile &m) { return !IsBarometer(m); }},
    };
    return conditions;
}

// The values come from integer arithmetic on the header. With 7 tables and 9 rounds, <halftables>
// is 3, <halftables+1> is 4, <tables-3> is 4 and <halfrounds> is 4. Each tag includes its closing
// '>', so "<halftables>" cannot match the start of "<halftables+1>".
std::vector<std::pair<const char *, std::string>> Placeholders(const TMovementRecord &header,
                                                               const std::string &typeName,
                                                               const std::string &name)
{
    const int tables = header.Tables;
    return {
        {"<halftables>", std::to_string(tables / 2)},
        {"<halftables+1>", std::to_string(tables / 2 + 1)},
        {"<tables>", std::to_string(tables)},
        {"<tables-3>", std::to_string(tables - 3)},
        {"<tables-2>", std::to_string(tables - 2)},
        {"<tables-1>", std::to_string(tables - 1)},
        {"<tables+1>", std::to_string(tables + 1)},
        {"<tables+2>", std::to_string(tables + 2)},
        {"<rounds>", std::to_string(header.Rounds)},
        {"<halfrounds>", std::to_string(header.Rounds / 2)},
        {"<winners>", std::to_string(header.Winners)},
        {"<players-1>", std::to_string(header.Players - 1)},
        {"<players>", std::to_string(header.Players)},
        {"<boardsperset>", std::to_string(header.BrdPerSet)},
        {"<movement>", typeName},
        {"<name>", name},
    };
}

// One pass from left to right, so a value that holds a placeholder is never filled again.
std::string FillPlaceholders(const std::string &line,
                             const std::vector<std::pair<const char *, std::string>> &placeholders)
{
    // Text before each '<' is copied as it is. A known tag is replaced and scanning resumes after
    // it; an unknown one keeps its '<' and scanning resumes one character later. With 7 tables,
    // "<tables> tables <x>" becomes "7 tables <x>".
    std::string result;
    std::size_t from = 0;
    for (std::size_t at = line.find('<'); at != std::string::npos; at = line.find('<', from)) {
        result.append(line, from, at - from);
        const std::string *value = nullptr;
        std::size_t length = 1;
        for (const auto &[placeholder, text] : placeholders) {
            length = std::char_traits<char>::length(placeholder);
            if (line.compare(at, length, placeholder) == 0) {
                value = &text;
                break;
            }
        }
        if (value) {
            result += *value;
            from = at + length;
        } else {
            result += '<';
            from = at + 1;
        }
    }
    result.append(line, from, std::string::npos);
    return result;
}

// Returns the truth of the first condition tag found in the line, or nullopt when it holds none.
std::optional<bool> ConditionOf(const std::string &line, const TMovementRecord &header, TMovementFile &movement)
{
    for (const auto &[text, holds] : Conditions()) {
        if (line.find(text) != std::string::npos)
            return holds(header, movement);
    }
    return std::nullopt;
}

} // namespace

// True only when round 1 exists with at least one table, and tables 1 to Tables of that round all
// have records with one shared BoardSet. For example, sets 1, 1, 1 give true, while 1, 2, 1 or a
// missing table record give false.
bool IsBarometer(TMovementFile &movement)
{
    const tRoundRecord *round = movement.FindRound(1);
    if (!round || round->Tables < 1)
        return false;
    const int tables = round->Tables;
    std::optional<int> boardSet;
    for (int table = 1; table <= tables; ++table) {
        const tTableRecord *record = movement.FindTable(1, table);
        if (!record || (boardSet && *boardSet != record->BoardSet))
            return false;
        boardSet = record->BoardSet;
    }
    return true;
}

std::string DescriptionTemplatePath(const std::string &appPath, int movementType)
{
    return DescriptionTemplatePathForName(appPath, MovementTypeTitle(appPath, 0, movementType));
}

std::string DescriptionTemplatePathForName(const std::string &appPath, const std::string &typeName)
{
    // Type names are Windows-1252 text; file names on disk are UTF-8.
    const std::string fileName = FromWindows1252(typeName).toStdString() + ".txt";
    // An empty type name, or a file name that IsPlainName rejects, gives an empty path, which
    // AutoDescription treats as no template.
    if (typeName.empty() || !IsPlainName(fileName))
        return {};
    return ResolveCase(JoinPath(DataFolder(appPath), fileName));
}

bool AutoDescription(const std::string &appPath, int movementType, const std::string &name, TMovementFile &movement,
                     std::vector<std::string> &lines)
{
    const std::string path = DescriptionTemplatePath(appPath, movementType);
    std::error_code error;
    // The error_code overload turns a filesystem failure into a false result instead of an
    // exception. On false, lines is left unchanged.
    if (path.empty() || !std::filesystem::is_regular_file(path, error))
        return false;
    const std::vector<std::string> templateLines = ReadTextLines(path);
    // The movement must have a header here, because the result of GetHeader is dereferenced
    // directly.
    const TMovementRecord header = *movement.GetHeader();
    const auto placeholders = Placeholders(header, MovementTypeTitle(appPath, 0, movementType), name);

    std::vector<std::string> output;
    bool emitting = true;
    for (const std::string &line : templateLines) {
        const bool opens = line.find('<') != std::string::npos;
        const bool closes = line.find('>') != std::string::npos;
        // A line without both '<' and '>' is copied without any placeholder filling.
        if (!opens || !closes) {
            if (emitting || opens)
                output.push_back(line);
            continue;
        }
        // The condition line itself is never output. Conditions do not nest: a later condition
        // replaces the current state, and any <endif> turns output back on.
        if (const std::optional<bool> condition = ConditionOf(line, header, movement)) {
            emitting = *condition;
            continue;
        }
        if (line.find("<endif>") != std::string::npos) {
            emitting = true;
            continue;
        }
        if (!emitting)
            continue;
        output.push_back(FillPlaceholders(line, placeholders));
    }
    // lines is replaced only when a template was found and read.
    lines = std::move(output);
    return true;
}

} // namespace tavrin
