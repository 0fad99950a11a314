/*
 * Implements the change command, which applies one header change to a list of movements in a
 * library. The option table maps each option name to a change kind. After parsing, exactly one
 * option must be set; its value is checked and stored in a TChangeRequest, and the movement
 * numbers are parsed. Only then is the library index opened, and ChangeMovements does the work
 * inside Guarded, which turns any exception into exit code 1.
 */
#include "cli/commands.h"
#include "cli/librarydata.h"

#include "app/changemovements.h"
#include "app/librarymanager.h"
#include "store/encoding.h"
#include "store/indexfile.h"

#include <QJsonArray>
#include <QJsonObject>

namespace tavrin::cli {

namespace {

// Pairs a command-line option name with the change kind it selects.
struct ChangeChoice {
    const char *option;
    TChangeKind kind;
};
// Scanned in order to find which options are set. Each entry needs a matching addOption call
// below, since the scan only asks the parser about these names.
constexpr ChangeChoice kChoices[] = {
    {"boards-per-set", TChangeKind::BoardsPerSet}, {"max-board", TChangeKind::MaxBoard},
    {"reference", TChangeKind::Reference},         {"reload-descriptions", TChangeKind::ReloadDescriptions},
    {"page", TChangeKind::Page},
};

} // namespace

int RunChange(const QStringList &arguments, Streams streams)
{
    CommandLine command("change",
                        "Set one header property on many movements of a library at once, as Change selected "
                        "movements does.",
                        "LIBRARY NUMBER... (--boards-per-set N | --max-board N | --reference TEXT | "
                        "--reload-descriptions | --page TEXT) [--json]");
    command.addJsonOption();
    command.addOption({QStringLiteral("boards-per-set"), QStringLiteral("Boards per set, 1 to 99."), QStringLiteral("N")});
    command.addOption({QStringLiteral("max-board"), QStringLiteral("Maximum board number, 1 to 99."), QStringLiteral("N")});
    command.addOption({QStringLiteral("reference"), QStringLiteral("The reference, also in the index."),
                       QStringLiteral("TEXT")});
    command.addOption({QStringLiteral("reload-descriptions"),
                       QStringLiteral("Describe each movement again from its type's template.")});
    command.addOption({QStringLiteral("page"), QStringLiteral("The reference page, also in the index."),
                       QStringLiteral("TEXT")});
    // At least two positionals are needed: the library, then one or more movement numbers.
    if (auto exitCode = command.parse(arguments, streams, 2, 100000))
        return *exitCode;
    std::vector<const ChangeChoice *> chosen;
    for (const ChangeChoice &choice : kChoices) {
        if (command.isSet(QLatin1String(choice.option)))
            chosen.push_back(&choice);
    }
    // Giving no change option and giving several are rejected alike, so "--page X --reference Y"
    // is a usage error.
    if (chosen.size() != 1)
        return command.usageError(streams, "give exactly one change");
    TChangeRequest request;
    request.Kind = chosen.front()->kind;
    // For --reload-descriptions, which takes no value, this is an empty string.
    const QString value = command.value(QLatin1String(chosen.front()->option));
    if (request.Kind == TChangeKind::BoardsPerSet || request.Kind == TChangeKind::MaxBoard) {
        const std::optional<int> number = ParseNumber(value, 1, 99);
        if (!number)
            return command.usageError(streams, std::string("--") + chosen.front()->option + " must be from 1 to 99");
        request.Number = *number;
    }
    // Text is set for every kind, in the stored 8-bit encoding. For the number kinds it holds the
    // digits as typed, for example "12" alongside Number 12.
    request.Text = ToWindows1252(value);
    const QStringList positional = command.positional();
    std::vector<int> numbers;
    // Starts at 1 because positional 0 is the library name. Every number is checked before the
    // library is opened, so one bad number leaves the library untouched.
    for (int i = 1; i < positional.size(); ++i) {
        const std::optional<int> number = ParseNumber(positional.at(i), 1, 99999);
        if (!number)
            return command.usageError(streams, "NUMBER must be a movement number from 1 to 99999");
        numbers.push_back(*number);
    }
    return Guarded(streams, [&] {
        const std::string library = positional.at(0).toStdString();
        const std::unique_ptr<TIndexFile> index = OpenLibraryIndex(command.appPath(), library);
        // Numbers are passed as given, in the order typed, with no duplicates removed here.
        ChangeMovements(command.appPath(), library, *index, numbers, request);
        if (command.json()) {
            QJsonArray changed;
            for (int number : numbers)
                changed.append(number);
            PrintJson(streams.out, QJsonDocument(QJsonObject{{QStringLiteral("changed"), changed}}));
        } else {
            // Counts the numbers given, so one number prints "Changed 1 movement" and three print
            // "Changed 3 movements".
            streams.out << "Changed " << numbers.size() << (numbers.size() == 1 ? " movement\n" : " movements\n");
        }
        return kExitOk;
    });
}

} // namespace tavrin::cli
