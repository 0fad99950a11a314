/*
 * Helpers shared by the generate commands: they register option tables with the command-line
 * parser, read whole-number options within bounds, and report a saved movement as text or JSON.
 */
#include "cli/generateoptions.h"

#include "cli/librarydata.h"
#include "store/commatext.h"
#include "store/movementfile.h"

#include <QJsonObject>

namespace tavrin::cli {

// An option with a value name takes a value; one without is a switch.
void AddOption(CommandLine &command, const OptionDef &option)
{
    const QString name = QString::fromLatin1(option.name);
    const QString description = QString::fromUtf8(option.description);
    if (option.valueName)
        command.addOption({name, description, QString::fromLatin1(option.valueName)});
    else
        command.addOption({name, description});
}

// A missing option returns the fallback without checking it against the bounds. A value that is
// given must parse within low to high, for example "--rounds must be a whole number from 0 to 99".
int Number(const CommandLine &command, const char *option, int low, int high, int fallback)
{
    const QString name = QString::fromLatin1(option);
    if (!command.isSet(name))
        return fallback;
    const std::optional<int> value = ParseNumber(command.value(name), low, high);
    if (!value)
        throw UsageError("--" + std::string(option) + " must be a whole number from " + std::to_string(low) + " to "
                         + std::to_string(high));
    return *value;
}

// Always returns kExitOk. The JSON form adds "number" only when it is positive, so a movement
// written with -o, or one whose number is 0, reports none.
int Saved(const CommandLine &command, Streams streams, const TMovementFile &movement, int number)
{
    const TMovementRecord &header = *movement.GetHeader();
    if (command.json()) {
        QJsonObject json{{QStringLiteral("file"), QString::fromStdString(movement.FileName())},
                         {QStringLiteral("name"), ShownQ(FirstCommaTextLine(header.Name))},
                         {QStringLiteral("type"), header.MovementType},
                         {QStringLiteral("tables"), header.Tables},
                         {QStringLiteral("rounds"), header.Rounds}};
        if (number > 0)
            json.insert(QStringLiteral("number"), number);
        PrintJson(streams.out, QJsonDocument(json));
        return kExitOk;
    }
    streams.out << "Saved as " << movement.FileName() << "\n";
    return kExitOk;
}

} // namespace tavrin::cli
