/*
 * Writes guide cards for one movement. It checks that exactly one output was asked for and opens
 * the movement. When a PDF is wanted it makes sure a graphics application exists, then builds a
 * guide generator over a throwaway copy of the user's settings. The generator picks a report and
 * orders the records. The records are either written raw as a data file or paginated into HTML or
 * PDF, and the page count is printed. Bad option values are thrown as the local UsageError and
 * turned into usage messages by RunGuide, while other exceptions are left to Guarded.
 */
#include "cli/commands.h"
#include "cli/movementargument.h"

#include "reports/guidegenerator.h"
#include "reports/paint/reportpainter.h"
#include "store/movementfile.h"
#include "store/settingkeys.h"
#include "store/settings.h"
#include "store/textfile.h"

#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>

namespace tavrin::cli {

namespace {

// A local error class, separate from the one in generateoptions.h; RunGuide catches it to print
// the usage message.
class UsageError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// Maps --kind to report type 0, 1 or 2; "table" is the option's default.
int ReportType(const QString &kind)
{
    if (kind == QLatin1String("table"))
        return 0;
    if (kind == QLatin1String("personal"))
        return 1;
    if (kind == QLatin1String("director"))
        return 2;
    throw UsageError("--kind must be table, personal or director");
}

// Drawing a PDF needs a graphics application; without a display the offscreen platform serves.
std::unique_ptr<QGuiApplication> EnsureGuiApplication()
{
    // An existing graphics application is used as it is; the null result means nothing new needs
    // to be kept alive.
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return nullptr;
    // A plain core application cannot be replaced by a graphics one in the same process.
    if (QCoreApplication::instance())
        throw std::runtime_error("A PDF can only be drawn when tavrin runs the guide command on its own");
    // A platform already chosen in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Static storage because QGuiApplication keeps referring to argc and argv for its whole
    // lifetime.
    static int argc = 1;
    static char name[] = "tavrin";
    static char *argv[] = {name, nullptr};
    return std::make_unique<QGuiApplication>(argc, argv);
}

// The user's settings as they are, on a copy: a command run changes none of the windows' state.
std::unique_ptr<TSettings> SettingsCopy(const QTemporaryDir &folder)
{
    // The copy lives in the temporary folder, so it disappears with it.
    const QString copy = folder.filePath(QStringLiteral("settings.conf"));
    QFile::copy(QString::fromStdString(TSettings::UserSettingsFile()), copy);
    // Owner read and write are set so the copy can be written even when the user's file was
    // read-only.
    QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner);
    return std::make_unique<TSettings>(copy.toStdString());
}

// Chooses the layout in this order of precedence: a --report file, then a named --default, then
// the first default report, with an error when there is none.
void ChooseReport(TGuideGenerator &generator, const CommandLine &command)
{
    if (command.isSet(QStringLiteral("report"))) {
        generator.openReportFile(command.value(QStringLiteral("report")).toStdString());
        return;
    }
    if (command.isSet(QStringLiteral("default"))) {
        const std::string name = command.value(QStringLiteral("default")).toStdString();
        const int index = generator.findDefault(name);
        if (index < 0)
            throw std::runtime_error("There is no default report \"" + name + "\" of " + generator.reportName());
        generator.selectDefault(index);
        return;
    }
    if (generator.defaults().empty())
        throw std::runtime_error("There is no default report of " + generator.reportName() + "; give --report");
    generator.selectDefault(0);
}

int Guide(const CommandLine &command, Streams streams)
{
    // Each set option counts as 1, so exactly one output must be chosen.
    const int outputs = command.isSet(QStringLiteral("pdf")) + command.isSet(QStringLiteral("html"))
                        + command.isSet(QStringLiteral("data-file"));
    if (outputs != 1)
        throw UsageError("give one of --pdf, --html and --data-file");
    const int reportType = ReportType(command.value(QStringLiteral("kind")));
    auto movement = OpenMovementArgument(command);
    const TMovementRecord header = *movement->GetHeader();

    // The application must outlive WriteReportPdf, so it is held until Guide returns.
    std::unique_ptr<QGuiApplication> application;
    if (command.isSet(QStringLiteral("pdf")))
        application = EnsureGuiApplication();
    QTemporaryDir scratch;
    auto settings = SettingsCopy(scratch);
    // Without a chosen application path, the temporary folder stands in.
    std::string appPath = command.chosenAppPath();
    if (appPath.empty())
        appPath = scratch.path().toStdString();

    TGuideGenerator generator(VariantFor(reportType, header.MovementClass), ReportNameFor(reportType, header.MovementClass),
                              appPath, *settings, ReportMetrics());
    ChooseReport(generator, command);
    const std::vector<std::string> records = generator.orderedRecords(*movement);
    // The data file holds the ordered records alone and skips pagination.
    if (command.isSet(QStringLiteral("data-file"))) {
        WriteDataFile(command.value(QStringLiteral("data-file")).toStdString(), records);
        return kExitOk;
    }
    TReportFunctions functions;
    functions.userName = settings->ReadString(kProfileSection, keys::kUserName, "");
    const QStringList positional = command.positional();
    // The library name is passed only in the LIBRARY NUMBER form, which has two positional
    // arguments.
    functions.library = positional.size() == 2 ? positional.front().toStdString() : std::string();
    functions.description = DescriptionText(header.Description);
    const TPagedReport report = generator.paginate(records, functions);
    const std::string title = std::string(generator.info().caption) + " " + generator.reportName();
    if (command.isSet(QStringLiteral("html")))
        WriteFileAtomically(command.value(QStringLiteral("html")).toStdString(), ReportToHtml(report, title));
    else
        WriteReportPdf(report, command.value(QStringLiteral("pdf")).toStdString(), title,
                       std::string(generator.info().caption) + " report");
    // Prints "1 page" or, for example, "3 pages".
    streams.out << report.pages.size() << (report.pages.size() == 1 ? " page" : " pages") << "\n";
    return kExitOk;
}

} // namespace

// Runs the guide command: it declares the options, parses the movement arguments, and runs Guide
// inside Guarded so that usage errors print the usage message.
int RunGuide(const QStringList &arguments, Streams streams)
{
    CommandLine command("guide",
                        "Write the guide cards of a movement as the print dialog does: table guide cards, personal "
                        "guide cards or the director's instructions, laid out by a report file or a default "
                        "report (the first one when neither is given), to a PDF file, an HTML file or the "
                        "fixed-width data file alone.",
                        "FILE.mvt | LIBRARY NUMBER --kind table|personal|director [--report FILE.rpt] "
                        "[--default NAME] (--pdf OUT.pdf | --html OUT.html | --data-file OUT.txt) [--data DIR]");
    // --kind falls back to "table" when not given.
    command.addOption({QStringLiteral("kind"), QStringLiteral("table, personal or director."), QStringLiteral("KIND"),
                       QStringLiteral("table")});
    command.addOption({QStringLiteral("report"), QStringLiteral("Lay the cards out by this report file."),
                       QStringLiteral("FILE.rpt")});
    command.addOption({QStringLiteral("default"), QStringLiteral("Lay the cards out by this default report."),
                       QStringLiteral("NAME")});
    command.addOption({QStringLiteral("pdf"), QStringLiteral("Write a PDF file."), QStringLiteral("OUT.pdf")});
    command.addOption({QStringLiteral("html"), QStringLiteral("Write an HTML file."), QStringLiteral("OUT.html")});
    command.addOption({QStringLiteral("data-file"), QStringLiteral("Write the data file only."), QStringLiteral("OUT.txt")});
    if (auto exitCode = ParseMovementCommand(command, arguments, streams))
        return *exitCode;
    return Guarded(streams, [&] {
        try {
            return Guide(command, streams);
        } catch (const UsageError &error) {
            return command.usageError(streams, error.what());
        }
    });
}

} // namespace tavrin::cli
