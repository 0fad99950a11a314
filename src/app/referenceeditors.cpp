/*
 * Maintains the data behind the reference editors: the 28 movement-parameter settings with their
 * built-in values, the description template of each type, the movement-type list tagged by class
 * digit, and the reference list. The parameter table is built once and cached. Reading takes any
 * section, while writing always goes to "Profile". The lists are loaded whole, edited in memory
 * and written back whole after the data folder is created. Sorting and name matching decode
 * Windows-1252 first, so case is ignored for accented letters too.
 */
#include "app/referenceeditors.h"

#include "app/autodescription.h"
#include "store/encoding.h"
#include "store/errors.h"
#include "store/paths.h"
#include "store/referencedata.h"
#include "store/settings.h"
#include "store/textfile.h"

#include <QString>

#include <algorithm>
#include <filesystem>

namespace tavrin {

namespace {

// Names are at most this long in a type-list line (characters 2 to 101).
constexpr std::size_t kMaxListedName = 100;

// For each row and each column, the sign setting comes first and the digit setting second, giving
// 24 settings. The four "In base" texts follow, for 28 in all. Example: the first two are
// "W2024-EW-SIGN-01" = "+" and "W2024-EW-01" = "1".
std::vector<TParameterSetting> BuildParameterSettings()
{
    struct Row {
        const char *sign;
        const char *digit;
        const char *signs[4];
        const char *digits[4];
    };
    static const Row rows[] = {
        {"W2024-EW-SIGN-", "W2024-EW-", {"+", "-", "-", "+"}, {"1", "1", "2", "2"}},
        {"W2024-NS-SIGN-", "W2024-NS-", {"+", "-", "+", "+"}, {"0", "1", "1", "0"}},
        {"W2024-BD-SIGN-", "W2024-BD-", {"-", "-", "-", "+"}, {"1", "1", "1", "1"}},
    };
    static const char *const columns[] = {"01", "02", "03", "04"};
    // Only column "03" has a built-in "In base" text; the others are two blanks.
    static const char *const base[] = {"  ", "  ", "EW", "  "};
    std::vector<TParameterSetting> settings;
    for (const Row &row : rows) {
        for (int column = 0; column < 4; ++column) {
            settings.push_back({std::string(row.sign) + columns[column], row.signs[column]});
            settings.push_back({std::string(row.digit) + columns[column], row.digits[column]});
        }
    }
    for (int column = 0; column < 4; ++column)
        settings.push_back({std::string("P2024-BS-MOVE-") + columns[column], base[column]});
    return settings;
}

// Reading treats an unusable name as having no template, but writing and copying throw. The
// message decodes the name from Windows-1252 so it shows correctly.
std::string TemplatePath(const std::string &appPath, const std::string &typeName)
{
    const std::string path = DescriptionTemplatePathForName(appPath, typeName);
    if (path.empty())
        throw EInOutError("The type name \"" + FromWindows1252(typeName).toStdString() +
                          "\" cannot name a description file");
    return path;
}

bool IsFile(const std::string &path)
{
    std::error_code error;
    // An empty path, given for a name that cannot be a file, counts as no file. The error_code
    // overload makes a failed check return false instead of throwing.
    return !path.empty() && std::filesystem::is_regular_file(path, error);
}

void WriteLines(const std::string &path, const std::vector<std::string> &lines)
{
    // The views borrow from `lines`, which outlives the call.
    WriteTextLines(path, std::vector<std::string_view>(lines.begin(), lines.end()));
}

} // namespace

const std::vector<TParameterSetting> &MovementParameterSettings()
{
    // The table is built on first use, and a function-local static is initialized once even with
    // several threads. The reference stays valid until the program ends.
    static const std::vector<TParameterSetting> settings = BuildParameterSettings();
    return settings;
}

TMovementParameters ReadMovementParameters(const TSettings &settings, const std::string &section)
{
    TMovementParameters parameters;
    for (const TParameterSetting &setting : MovementParameterSettings())
        parameters[setting.name] = settings.ReadString(section, setting.name, setting.fallback);
    return parameters;
}

void WriteMovementParameters(TSettings &settings, const TMovementParameters &parameters)
{
    for (const TParameterSetting &setting : MovementParameterSettings()) {
        const auto found = parameters.find(setting.name);
        // A setting missing from `parameters` is written with its built-in value, so "Profile"
        // always receives all 28; unknown keys are ignored.
        settings.WriteString(kProfileSection, setting.name, found == parameters.end() ? setting.fallback : found->second);
    }
}

bool IsParameterSign(std::string_view text)
{
    return text == "+" || text == "-";
}

std::vector<std::string> ReadDescriptionTemplate(const std::string &appPath, const std::string &typeName)
{
    const std::string path = DescriptionTemplatePathForName(appPath, typeName);
    return IsFile(path) ? ReadTextLines(path) : std::vector<std::string>();
}

void WriteDescriptionTemplate(const std::string &appPath, const std::string &typeName,
                              const std::vector<std::string> &lines)
{
    // The data folder may not exist yet on a first write.
    std::filesystem::create_directories(DataFolder(appPath));
    WriteLines(TemplatePath(appPath, typeName), lines);
}

bool HasDescriptionTemplate(const std::string &appPath, const std::string &typeName)
{
    return IsFile(DescriptionTemplatePathForName(appPath, typeName));
}

void CopyDescriptionTemplate(const std::string &appPath, const std::string &from, const std::string &to)
{
    // Both names go through TemplatePath, so an unusable name throws before anything is written.
    // The bytes are copied as they are, without splitting them into lines.
    WriteFileAtomically(TemplatePath(appPath, to), ReadFileBytes(TemplatePath(appPath, from)));
}

void SortItems(std::vector<std::string> &items)
{
    // A stable sort keeps names that differ only in case in their list order. Each comparison
    // decodes both texts.
    std::stable_sort(items.begin(), items.end(), [](const std::string &a, const std::string &b) {
        return FromWindows1252(a).compare(FromWindows1252(b), Qt::CaseInsensitive) < 0;
    });
}

std::string TrimmedItem(std::string_view text)
{
    // Every byte up to the space counts as blank, including tab, CR and LF. The unsigned cast
    // keeps bytes above 127 from counting.
    const auto blank = [](char c) { return static_cast<unsigned char>(c) <= ' '; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    return std::string(text);
}

TTypeListEditor::TTypeListEditor(std::vector<std::string> lines)
    : m_lines(std::move(lines))
{
}

TTypeListEditor TTypeListEditor::Load(const std::string &appPath)
{
    return TTypeListEditor(ReadTextLines(ResolveCase(MovementTypesPath(appPath))));
}

std::vector<std::string> TTypeListEditor::Names(std::uint8_t movementClass) const
{
    // Example: class 3 matches lines starting with '3'.
    const char digit = static_cast<char>('0' + movementClass);
    std::vector<std::string> names;
    for (const std::string &line : m_lines) {
        if (!line.empty() && line.front() == digit)
            names.push_back(line.substr(1, kMaxListedName));
    }
    SortItems(names);
    return names;
}

int TTypeListEditor::Rename(std::uint8_t movementClass, const std::string &oldName, const std::string &newName)
{
    const std::string name = TrimmedItem(newName);
    if (name.empty())
        return 0;
    const char digit = static_cast<char>('0' + movementClass);
    // The whole line, digit included, must match without regard to case: "3Howell" matches
    // "3HOWELL" but not "3Howell x".
    const QString wanted = FromWindows1252(std::string(1, digit) + oldName);
    for (std::size_t line = 0; line < m_lines.size(); ++line) {
        if (FromWindows1252(m_lines[line]).compare(wanted, Qt::CaseInsensitive) != 0)
            continue;
        m_lines[line] = digit + name;
        // Only the first matching line is renamed; the result counts lines from 1, so it is the
        // type number.
        return static_cast<int>(line) + 1;
    }
    return 0;
}

void TTypeListEditor::Save(const std::string &appPath) const
{
    std::filesystem::create_directories(DataFolder(appPath));
    // The lines are written in their own order, not sorted, so type numbers stay the same.
    WriteLines(ResolveCase(MovementTypesPath(appPath)), m_lines);
}

std::vector<std::string> SortedReferences(const std::string &appPath)
{
    // The sorted copy is only for showing. WriteReferenceList writes the order it is given.
    std::vector<std::string> references = ReadReferenceList(appPath);
    SortItems(references);
    return references;
}

void WriteReferenceList(const std::string &appPath, const std::vector<std::string> &references)
{
    std::filesystem::create_directories(DataFolder(appPath));
    WriteLines(ResolveCase(ReferencesPath(appPath)), references);
}

} // namespace tavrin
