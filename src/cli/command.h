#pragma once

// What every `tavrin` command shares: option parsing with --help, --data and --json,
// exit codes, and output of stored 8-bit text as UTF-8.

#include <QCommandLineParser>
#include <QJsonDocument>
#include <QStringList>

#include <functional>
#include <optional>
#include <span>
#include <ostream>
#include <string>
#include <string_view>

namespace tavrin::cli {

constexpr int kExitOk = 0;
constexpr int kExitFailure = 1;
constexpr int kExitUsage = 2;

struct Streams {
    std::ostream &out;
    std::ostream &err;
};

class CommandLine
{
public:
    // `syntax` is what follows "tavrin NAME" in the usage line.
    CommandLine(const char *name, const char *description, const char *syntax);

    QCommandLineParser &parser() { return m_parser; }
    void addJsonOption();
    void addOption(const QCommandLineOption &option) { m_parser.addOption(option); }

    // Parses `arguments` (the command name first). Returns an exit code when the command must
    // end here: after --help, or on a usage error with the reason on standard error.
    std::optional<int> parse(const QStringList &arguments, Streams streams, int minPositional, int maxPositional);

    bool isSet(const QString &option) const { return m_parser.isSet(option); }
    bool json() const { return m_parser.isSet(QStringLiteral("json")); }
    QString value(const QString &option) const { return m_parser.value(option); }
    QStringList positional() const { return m_parser.positionalArguments(); }
    // The data folder: --data, else the stored "AppPath", else the default one. Throws
    // EInOutError saying where it looked, and that `tavrin setup` creates it, when it is not there.
    std::string appPath() const;
    // The same folder, whether it exists or not.
    std::string chosenAppPath() const;
    int usageError(Streams streams, const std::string &reason) const;

private:
    std::string m_name;
    std::string m_syntax;
    QCommandLineParser m_parser;
};

// Stored 8-bit text shown as UTF-8.
std::string Shown(std::string_view stored);
QString ShownQ(std::string_view stored);
void PrintJson(std::ostream &out, const QJsonDocument &document);
// Runs `body`, turning any exception into its message on standard error and exit code 1.
int Guarded(Streams streams, const std::function<int()> &body);

using CommandFunction = int (*)(const QStringList &arguments, Streams streams);

struct CommandInfo {
    const char *name;
    const char *summary;
    CommandFunction run;
};

// A command of a group such as "tavrin library NAME".
struct SubcommandInfo {
    const char *name;
    const char *summary;
    CommandFunction run;
};

// Runs "tavrin GROUP NAME ..." with the subcommand NAME; --help lists the subcommands, an
// unknown or missing name lists them on standard error (exit code 2).
int RunSubcommand(const char *group, const char *description, std::span<const SubcommandInfo> subcommands,
                  const QStringList &arguments, Streams streams);

// Every command, in the order `tavrin --help` lists them.
const std::vector<CommandInfo> &Commands();

// The whole command line, program name first.
int RunTavrin(const QStringList &arguments, Streams streams);

} // namespace tavrin::cli
