/*
 * Holds what the command-line tool shares. CommandLine wraps a QCommandLineParser with the options
 * every command has, checks the count of positionals, prints usage errors and finds the data
 * folder. RunTavrin picks a command from the Commands table by its first argument, and
 * RunSubcommand does the same with a group's own table. Guarded turns an exception from a command
 * body into a message and exit code 1. Stored text is Windows-1252 and is converted before it
 * reaches the streams.
 */
#include "cli/command.h"

#include "store/datafolder.h"
#include "store/encoding.h"
#include "store/paths.h"
#include "store/settingkeys.h"
#include "store/settings.h"
#include "store/errors.h"

#include <exception>
#include <filesystem>

namespace tavrin::cli {

CommandLine::CommandLine(const char *name, const char *description, const char *syntax)
    : m_name(name)
    , m_syntax(syntax)
{
    m_parser.setApplicationDescription(QString::fromUtf8(description));
    // In this mode a single-dash word such as -data is read as --data, not as the letters d, a, t,
    // a.
    m_parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    m_parser.addHelpOption();
    m_parser.addOption({QStringLiteral("data"), QStringLiteral("Use DIR as the data folder for this call."),
                        QStringLiteral("DIR")});
}

void CommandLine::addJsonOption()
{
    m_parser.addOption({QStringLiteral("json"), QStringLiteral("Print the result as JSON.")});
}

std::optional<int> CommandLine::parse(const QStringList &arguments, Streams streams, int minPositional,
                                      int maxPositional)
{
    // A parse failure, such as an unknown option or an option missing its value, ends as a usage
    // error that carries the parser's text.
    if (!m_parser.parse(arguments))
        return usageError(streams, m_parser.errorText().toStdString());
    if (m_parser.isSet(QStringLiteral("help"))) {
        QString help = m_parser.helpText();
        const qsizetype firstLineEnd = help.indexOf(QLatin1Char('\n'));
        // The first line of the parser's help text is its generic usage line. It is replaced with
        // this command's name and syntax, and the option list after it is kept.
        help.replace(0, firstLineEnd, QString::fromStdString("Usage: tavrin " + m_name + " " + m_syntax));
        streams.out << help.toStdString();
        return kExitOk;
    }
    const auto count = m_parser.positionalArguments().size();
    if (count < minPositional)
        return usageError(streams, "missing argument");
    // A negative maximum means there is no upper bound.
    if (maxPositional >= 0 && count > maxPositional)
        return usageError(streams, "too many arguments");
    return std::nullopt;
}

std::string CommandLine::chosenAppPath() const
{
    std::optional<std::string> given;
    if (m_parser.isSet(QStringLiteral("data")))
        given = m_parser.value(QStringLiteral("data")).toStdString();
    return ResolveAppPath(given, TSettings(), DefaultAppPath());
}

std::string CommandLine::appPath() const
{
    const std::string folder = chosenAppPath();
    std::error_code error;
    // A failure inside is_directory is reported through `error`, not thrown, and counts as a
    // missing folder.
    if (!folder.empty() && std::filesystem::is_directory(folder, error))
        return folder;
    const bool stored = TSettings().ValueExists(kProfileSection, keys::kAppPath);
    // The message names where the folder came from, in the same order of precedence that
    // chosenAppPath uses: --data, then the stored setting, then the default.
    const std::string where = m_parser.isSet(QStringLiteral("data")) ? "the folder given with --data"
                              : stored                              ? "the data folder of the AppPath setting"
                                                                    : "the default data folder";
    throw EInOutError("There is no data folder at " + (folder.empty() ? std::string("(none)") : folder) + " ("
                      + where + "); tavrin setup creates it");
}

int CommandLine::usageError(Streams streams, const std::string &reason) const
{
    streams.err << "tavrin " << m_name << ": " << reason << "\n"
                << "Usage: tavrin " << m_name << " " << m_syntax << "\n"
                << "Try 'tavrin " << m_name << " --help' for more information.\n";
    return kExitUsage;
}

std::string Shown(std::string_view stored)
{
    return FromWindows1252(stored).toStdString();
}

QString ShownQ(std::string_view stored)
{
    return FromWindows1252(stored);
}

void PrintJson(std::ostream &out, const QJsonDocument &document)
{
    out << document.toJson(QJsonDocument::Indented).toStdString();
}

int Guarded(Streams streams, const std::function<int()> &body)
{
    try {
        return body();
    } catch (const std::exception &error) {
        // The message is converted from Windows-1252 the same way stored text is.
        streams.err << "tavrin: " << Shown(error.what()) << "\n";
        return kExitFailure;
    }
}

namespace {

void PrintOverview(std::ostream &out)
{
    out << "Usage: tavrin COMMAND [options] [arguments]\n\n"
           "The movement workbench for duplicate bridge directors, without a window.\n\n"
           "Commands:\n";
    for (const CommandInfo &command : Commands()) {
        std::string name = command.name;
        // Pads or cuts each name to 14 characters so the summaries line up in one column. A longer
        // name would be truncated.
        name.resize(14, ' ');
        out << "  " << name << command.summary << "\n";
    }
    out << "\nEvery command takes --help, and --data DIR to use another data folder for one call.\n";
}

} // namespace

int RunTavrin(const QStringList &arguments, Streams streams)
{
    // With only the program name, the overview goes to standard error and the exit code is 2.
    if (arguments.size() < 2) {
        PrintOverview(streams.err);
        return kExitUsage;
    }
    const QString name = arguments.at(1);
    if (name == QLatin1String("--help") || name == QLatin1String("-h") || name == QLatin1String("help")) {
        PrintOverview(streams.out);
        return kExitOk;
    }
    for (const CommandInfo &command : Commands()) {
        if (name == QLatin1String(command.name))
            return command.run(arguments.mid(1), streams);
    }
    streams.err << "tavrin: unknown command '" << name.toStdString() << "'\n"
                << "Try 'tavrin --help' for the list of commands.\n";
    return kExitUsage;
}

namespace {

void PrintSubcommands(std::ostream &out, const char *group, const char *description,
                      std::span<const SubcommandInfo> subcommands)
{
    out << "Usage: tavrin " << group << " COMMAND [options] [arguments]\n\n" << description << "\n\nCommands:\n";
    for (const SubcommandInfo &subcommand : subcommands) {
        std::string name = subcommand.name;
        name.resize(14, ' ');
        out << "  " << name << subcommand.summary << "\n";
    }
    out << "\nEvery command takes --help, --json, and --data DIR to use another data folder for one call.\n";
}

} // namespace

int RunSubcommand(const char *group, const char *description, std::span<const SubcommandInfo> subcommands,
                  const QStringList &arguments, Streams streams)
{
    // A missing name becomes empty and matches no subcommand. The list is then printed on standard
    // error without the unknown-command line.
    const QString name = arguments.size() > 1 ? arguments.at(1) : QString();
    if (name == QLatin1String("--help") || name == QLatin1String("-h")) {
        PrintSubcommands(streams.out, group, description, subcommands);
        return kExitOk;
    }
    for (const SubcommandInfo &subcommand : subcommands) {
        if (name == QLatin1String(subcommand.name))
            return subcommand.run(arguments.mid(1), streams);
    }
    if (!name.isEmpty())
        streams.err << "tavrin " << group << ": unknown command '" << name.toStdString() << "'\n";
    PrintSubcommands(streams.err, group, description, subcommands);
    return kExitUsage;
}

} // namespace tavrin::cli
