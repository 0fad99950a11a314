/*
 * Helpers shared by the command-line commands. They cover a scope that points the library data
 * folder at the app path, a listing of libraries, parsing of movement numbers and classes, text
 * from fixed buffers, and filing a movement either to a path or into a library.
 */
#include "cli/librarydata.h"

#include "app/librarymanager.h"
#include "browser/libraryfunctions.h"
#include "store/indexfile.h"
#include "store/movementfile.h"
#include "store/paths.h"

#include <cstring>

namespace tavrin::cli {

LibraryDataScope::LibraryDataScope(const CommandLine &command)
{
    // The folder stays set until the scope ends.
    SetLibraryDataFolder(command.appPath());
}

LibraryDataScope::~LibraryDataScope()
{
    // Clears the folder rather than restoring an earlier one, so two scopes must not overlap.
    SetLibraryDataFolder(std::string());
}

std::vector<std::string> SearchLibraries()
{
    std::vector<std::string> libraries;
    char name[kTextBufferSize];
    // Fills name through GetFirstLib and then GetNexttLib until one returns zero. GetLibClose runs
    // after the loop.
    for (int found = GetFirstLib(name); found; found = GetNexttLib(name))
        libraries.push_back(BufferText(name));
    GetLibClose();
    return libraries;
}

std::optional<int> ParseNumber(const QString &text, int low, int high)
{
    bool ok = false;
    // Surrounding spaces are dropped, so " 12 " with range 1 to 99 gives 12, while 0 or "12a"
    // gives nullopt.
    const int number = text.trimmed().toInt(&ok);
    if (!ok || number < low || number > high)
        return std::nullopt;
    return number;
}

std::optional<int> ParseClass(const QString &text)
{
    // Accepts the name in any case or the bare digit: "Pairs" or "0" gives 0, "INDIVIDUALS" or "1"
    // gives 1.
    if (text.compare(QLatin1String("pairs"), Qt::CaseInsensitive) == 0 || text == QLatin1String("0"))
        return 0;
    if (text.compare(QLatin1String("individuals"), Qt::CaseInsensitive) == 0 || text == QLatin1String("1"))
        return 1;
    return std::nullopt;
}

std::string BufferText(const char *buffer)
{
    // Stops at the first NUL or after kTextBufferSize bytes, so an unterminated buffer is not read
    // past its end.
    return std::string(buffer, strnlen(buffer, kTextBufferSize));
}

int FileMovementAsAsked(const CommandLine &command, TMovementFile &movement)
{
    // With -o the movement is written to that path and 0 is returned. Otherwise it is filed in
    // --library and the number it got there is returned.
    if (command.isSet(QStringLiteral("o"))) {
        movement.SetFileName(command.value(QStringLiteral("o")).toStdString());
        movement.Save();
        return 0;
    }
    const std::string library = command.value(QStringLiteral("library")).toStdString();
    const std::unique_ptr<TIndexFile> index = OpenLibraryIndex(command.appPath(), library);
    return TLibraryManager(command.appPath(), InstallPath()).SaveMovementIn(library, *index, movement);
}

} // namespace tavrin::cli
