/*
 * Prints the header fields, type name and MII of one library movement as GetDetails reports them,
 * either as aligned text or as a JSON object. RunDetails checks the library and number first.
 * Inside a LibraryDataScope, it then reads everything through one GetDetails call into local
 * numbers and text buffers. Both outputs walk the same two label tables, numbers first.
 */
#include "cli/commands.h"
#include "cli/librarydata.h"

#include "browser/libraryfunctions.h"
#include "store/errors.h"

#include <QJsonObject>

#include <limits>

namespace tavrin::cli {

namespace {

std::string Label(const char *label)
{
    std::string text = label;
    // Pads to fifteen columns so the values line up. The longest label here, MovementClass, has
    // thirteen characters, so none is cut.
    text.resize(15, ' ');
    return text;
}

} // namespace

int RunDetails(const QStringList &arguments, Streams streams)
{
    CommandLine command("details", "Show what a scoring program learns of one library movement: its header "
                                   "fields, its type's name and MII.",
                        "LIBRARY NUMBER [--json]");
    command.addJsonOption();
    command.parser().addPositionalArgument(QStringLiteral("LIBRARY"), QStringLiteral("The library."));
    command.parser().addPositionalArgument(QStringLiteral("NUMBER"), QStringLiteral("The movement number."));
    if (auto exitCode = command.parse(arguments, streams, 2, 2))
        return *exitCode;
    const std::optional<int> number =
        ParseNumber(command.positional().at(1), 0, std::numeric_limits<std::int16_t>::max());
    if (!number)
        return command.usageError(streams, "NUMBER must be a movement number from 0 to 32767");

    return Guarded(streams, [&] {
        LibraryDataScope scope(command);
        const std::string library = command.positional().at(0).toStdString();
        const std::int16_t fileNo = static_cast<std::int16_t>(*number);
        // GetDetails fills these numbers and the buffers below through pointers. A false return
        // throws EInOutError before anything is printed.
        std::int16_t tables = 0, rounds = 0, winners = 0, brdPerSet = 0, players = 0, brdSets = 0, balance = 0,
                     movementClass = 0;
        char name[kTextBufferSize], type[kTextBufferSize], description[kTextBufferSize], reference[kTextBufferSize],
            page[kTextBufferSize], mii[kTextBufferSize];
        if (!GetDetails(&tables, &rounds, &winners, &brdPerSet, &players, &brdSets, &balance, &movementClass, &fileNo,
                        name, type, description, reference, page, mii, library.c_str()))
            throw EInOutError("Cannot read movement " + std::to_string(fileNo) + " of library \"" + library + "\"");

        const std::pair<const char *, std::string> texts[] = {
            {"Name", BufferText(name)},           {"MovementType", BufferText(type)},
            {"Description", BufferText(description)}, {"Reference", BufferText(reference)},
            {"Page", BufferText(page)},           {"MII", BufferText(mii)},
        };
        const std::pair<const char *, int> numbers[] = {
            {"Tables", tables},   {"Rounds", rounds},   {"Winners", winners}, {"BrdPerSet", brdPerSet},
            {"Players", players}, {"BrdSets", brdSets}, {"Balance", balance}, {"MovementClass", movementClass},
        };
        if (command.json()) {
            // QJsonObject keeps its keys sorted, so the JSON fields come out in key order, not in
            // the order of the two tables.
            QJsonObject details{{QStringLiteral("FileNo"), fileNo}};
            for (const auto &[label, value] : numbers)
                details.insert(QString::fromLatin1(label), value);
            for (const auto &[label, value] : texts)
                details.insert(QString::fromLatin1(label), ShownQ(value));
            PrintJson(streams.out, QJsonDocument(details));
            return kExitOk;
        }
        // Text output keeps the table order: the eight numbers first, then the six texts.
        for (const auto &[label, value] : numbers)
            streams.out << Label(label) << value << "\n";
        for (const auto &[label, value] : texts)
            streams.out << Label(label) << Shown(value) << "\n";
        return kExitOk;
    });
}

} // namespace tavrin::cli
