/*
 * Prints the libraries of the data folder, one per line or as a JSON array, each with the first
 * line of its description. RunLibs accepts no positional arguments. Inside Guarded it opens a
 * LibraryDataScope, so that SearchLibraries and ReadLibraryDescription both look in the command's
 * data folder. The scope must stay alive until every description has been read.
 */
#include "cli/commands.h"
#include "cli/librarydata.h"

#include "browser/libraryfunctions.h"
#include "browser/librarylist.h"

#include <QJsonArray>
#include <QJsonObject>

#include <algorithm>

namespace tavrin::cli {

namespace {

// Gives an empty string when the library has no description lines.
std::string FirstDescriptionLine(const std::string &library)
{
    const std::vector<std::string> description = ReadLibraryDescription(LibraryDataFolder(), library);
    return description.empty() ? std::string() : description.front();
}

} // namespace

int RunLibs(const QStringList &arguments, Streams streams)
{
    CommandLine command("libs", "List the libraries of the data folder, sorted by name, each with the first "
                                "line of its description.",
                        "[--json]");
    command.addJsonOption();
    if (auto exitCode = command.parse(arguments, streams, 0, 0))
        return *exitCode;

    return Guarded(streams, [&] {
        LibraryDataScope scope(command);
        const std::vector<std::string> libraries = SearchLibraries();
        if (command.json()) {
            QJsonArray librariesJson;
            for (const std::string &library : libraries) {
                librariesJson.append(QJsonObject{{QStringLiteral("name"), QString::fromStdString(library)},
                                                 {QStringLiteral("description"), ShownQ(FirstDescriptionLine(library))}});
            }
            PrintJson(streams.out, QJsonDocument(librariesJson));
            return kExitOk;
        }
        // The widest name sets the column where descriptions start. For names "A" and "Std" the
        // width is 3, so "A" gets 3 - 1 + 2 = 4 spaces before its description. A library without a
        // description gets no padding at all.
        std::size_t width = 0;
        for (const std::string &library : libraries)
            width = std::max(width, library.size());
        for (const std::string &library : libraries) {
            std::string row = library;
            if (const std::string description = FirstDescriptionLine(library); !description.empty())
                row += std::string(width - library.size() + 2, ' ') + Shown(description);
            streams.out << row << "\n";
        }
        return kExitOk;
    });
}

} // namespace tavrin::cli
