#include "cli/librarydata.h"

#include "browser/libraryfunctions.h"

#include <cstring>

namespace tavrin::cli {

LibraryDataScope::LibraryDataScope(const CommandLine &command)
{
    SetLibraryDataFolder(command.appPath());
}

LibraryDataScope::~LibraryDataScope()
{
    SetLibraryDataFolder(std::string());
}

std::vector<std::string> SearchLibraries()
{
    std::vector<std::string> libraries;
    char name[kTextBufferSize];
    for (int found = GetFirstLib(name); found; found = GetNexttLib(name))
        libraries.push_back(BufferText(name));
    GetLibClose();
    return libraries;
}

std::optional<int> ParseNumber(const QString &text, int low, int high)
{
    bool ok = false;
    const int number = text.trimmed().toInt(&ok);
    if (!ok || number < low || number > high)
        return std::nullopt;
    return number;
}

std::optional<int> ParseClass(const QString &text)
{
    if (text.compare(QLatin1String("pairs"), Qt::CaseInsensitive) == 0 || text == QLatin1String("0"))
        return 0;
    if (text.compare(QLatin1String("individuals"), Qt::CaseInsensitive) == 0 || text == QLatin1String("1"))
        return 1;
    return std::nullopt;
}

std::string BufferText(const char *buffer)
{
    return std::string(buffer, strnlen(buffer, kTextBufferSize));
}

} // namespace tavrin::cli
