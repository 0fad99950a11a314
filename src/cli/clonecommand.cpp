/*
 * Implements the clone command. The movement named by a file, or by a library and number, must be
 * a pairs movement. CloneMovement re-orders it so that the chosen side or the board sets stay at
 * fixed tables, and the result is filed either in a library or in a file. Arguments are checked
 * before Guarded opens anything, so usage errors exit with code 2 and errors while reading or
 * saving exit with code 1.
 */
#include "cli/commands.h"
#include "cli/librarydata.h"
#include "cli/movementargument.h"

#include "generators/clonemovement.h"
#include "store/movementfile.h"

#include <QJsonObject>

namespace tavrin::cli {

namespace {

// Matching ignores case, so "NS" and "Ns" both give NSStationary. Any other text, including the
// empty value when --keep is missing, gives nullopt.
std::optional<TCloneKeep> KeepOf(const QString &text)
{
    const QString keep = text.toLower();
    if (keep == QLatin1String("ns"))
        return TCloneKeep::NSStationary;
    if (keep == QLatin1String("ew"))
        return TCloneKeep::EWStationary;
    if (keep == QLatin1String("boards"))
        return TCloneKeep::BoardsStationary;
    return std::nullopt;
}

} // namespace

int RunClone(const QStringList &arguments, Streams streams)
{
    CommandLine command("clone",
                        "Clone a pairs movement as Clone movement does: every round re-ordered so that the N-S "
                        "pairs, the E-W pairs or the board sets stay at fixed tables, filed as a new movement.",
                        "FILE.mvt | LIBRARY NUMBER --keep ns|ew|boards (--library LIB | -o FILE.mvt) [--json]");
    command.addJsonOption();
    command.addOption({QStringLiteral("keep"), QStringLiteral("ns, ew or boards: what stays at each table."),
                       QStringLiteral("WHAT")});
    command.addOption({QStringLiteral("library"), QStringLiteral("File the clone in this library under its next number."),
                       QStringLiteral("LIB")});
    command.addOption({QStringLiteral("o"), QStringLiteral("Write the clone to this file instead."),
                       QStringLiteral("FILE.mvt")});
    if (auto exitCode = ParseMovementCommand(command, arguments, streams))
        return *exitCode;
    const std::optional<TCloneKeep> keep = KeepOf(command.value(QStringLiteral("keep")));
    if (!keep)
        return command.usageError(streams, "--keep must be ns, ew or boards");
    // Exactly one destination is required. Both set, or both missing, make the two isSet results
    // equal.
    if (command.isSet(QStringLiteral("library")) == command.isSet(QStringLiteral("o")))
        return command.usageError(streams, "give either --library LIB or -o FILE.mvt");
    return Guarded(streams, [&] {
        auto source = OpenMovementArgument(command);
        // MovementClass 0 is the only class accepted. Any other class is refused with exit code 1,
        // before anything is written.
        if (source->GetHeader()->MovementClass != 0) {
            streams.err << "Only a pairs movement can be cloned\n";
            return kExitFailure;
        }
        auto clone = CloneMovement(*source, *keep);
        const int number = FileMovementAsAsked(command, *clone);
        if (command.json()) {
            QJsonObject json{{QStringLiteral("file"), QString::fromStdString(clone->FileName())}};
            // The JSON always has the file name. The number key is added only when
            // FileMovementAsAsked returns a positive value.
            if (number > 0)
                json.insert(QStringLiteral("number"), number);
            PrintJson(streams.out, QJsonDocument(json));
        } else {
            streams.out << "Saved as " << clone->FileName() << "\n";
        }
        return kExitOk;
    });
}

} // namespace tavrin::cli
