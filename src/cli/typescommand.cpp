/*
 * Implements the types command, which lists the movement types from the library data folder's
 * types file, either for one class or for all classes with a class column. The optional CLASS
 * argument is parsed before Guarded. Inside Guarded, a LibraryDataScope is held while the list
 * loads, and entries are filtered by class again when one was named. Output is aligned text or a
 * JSON array.
 */
#include "cli/commands.h"
#include "cli/librarydata.h"

#include "browser/libraryfunctions.h"
#include "store/referencedata.h"

#include <QJsonArray>
#include <QJsonObject>

#include <cstdio>

namespace tavrin::cli {

namespace {

// Any class other than 0 or 1 prints as "?", so an unexpected value in the file still gets a row.
const char *ClassName(int movementClass)
{
    return movementClass == 0 ? "pairs" : movementClass == 1 ? "individuals" : "?";
}

} // namespace

int RunTypes(const QStringList &arguments, Streams streams)
{
    CommandLine command("types", "List the movement types with their numbers: those of one class, or all of them "
                                 "with their class.",
                        "[pairs|individuals] [--json]");
    command.addJsonOption();
    command.parser().addPositionalArgument(QStringLiteral("CLASS"), QStringLiteral("pairs or individuals."));
    if (auto exitCode = command.parse(arguments, streams, 0, 1))
        return *exitCode;
    std::optional<int> wantedClass;
    if (!command.positional().isEmpty()) {
        wantedClass = ParseClass(command.positional().at(0));
        if (!wantedClass)
            return command.usageError(streams, "the class must be pairs or individuals");
    }

    return Guarded(streams, [&] {
        LibraryDataScope scope(command);
        // With no class named, 0 is passed, but wantedClass stays empty, so the loop below shows
        // entries of every class.
        TMovementTypeList list(static_cast<std::uint8_t>(wantedClass.value_or(0)));
        list.Load(MovementTypesPath(LibraryDataFolder()));
        QJsonArray typesJson;
        for (const TMovementTypeList::Entry &entry : list.Entries()) {
            if (wantedClass && entry.MovementClass != *wantedClass)
                continue;
            if (command.json()) {
                typesJson.append(QJsonObject{{QStringLiteral("Number"), entry.Number},
                                             {QStringLiteral("Class"), entry.MovementClass},
                                             {QStringLiteral("Name"), ShownQ(entry.Name)}});
                continue;
            }
            char number[16];
            // Right-aligned in three columns with two spaces after, so 7 prints as "  7  "; 16
            // bytes hold this for any int.
            std::snprintf(number, sizeof number, "%3d  ", entry.Number);
            // The class column appears only when every class is listed.
            streams.out << number << (wantedClass ? "" : std::string(ClassName(entry.MovementClass)) + "\t")
                        << Shown(entry.Name) << "\n";
        }
        if (command.json())
            PrintJson(streams.out, QJsonDocument(typesJson));
        return kExitOk;
    });
}

} // namespace tavrin::cli
