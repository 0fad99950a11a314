/*
 * Implements the setup command, which prepares a data folder without the desktop window. RunSetup
 * takes no positional arguments and resolves the folder from --data or the stored setting. It
 * needs an installation folder to unpack from, unpacks the libraries through SetUpLibraries, then
 * stores the folder and writes the first-time flag as false through TSettings. Unpack failures are
 * reported after the summary and make the exit code a failure, but the settings are still written.
 */
#include "cli/commands.h"

#include "app/firstrun.h"
#include "browser/librarylist.h"
#include "store/errors.h"
#include "store/paths.h"
#include "store/settingkeys.h"
#include "store/settings.h"

#include <filesystem>

namespace tavrin::cli {

int RunSetup(const QStringList &arguments, Streams streams)
{
    CommandLine command("setup",
                        "Set the data folder up as the desktop program's first start does, without a window: "
                        "create it with its libraries, reports, text and data folders, unpack the shipped "
                        "libraries that do not exist there yet and the shipped reference data, and remember it "
                        "as the data folder. Without --data: the stored data folder, else the default one.",
                        "[--data DIR]");
    if (auto exitCode = command.parse(arguments, streams, 0, 0))
        return *exitCode;
    return Guarded(streams, [&] {
        const std::string chosen = command.chosenAppPath();
        if (chosen.empty())
            throw EInOutError("There is no data folder to set up; name one with --data DIR");
        // Making the path absolute and normalized keeps the stored setting independent of the
        // working directory; run from /home/u, the name data/../lib becomes /home/u/lib.
        const std::string appPath = std::filesystem::absolute(chosen).lexically_normal().string();
        const std::string installPath = InstallPath();
        std::error_code error;
        // The error_code overload keeps a failed status check from throwing; such a folder simply
        // counts as not a directory.
        if (installPath.empty() || !std::filesystem::is_directory(installPath, error))
            throw EInOutError("The shipped libraries are not found: there is no installation folder "
                              + (installPath.empty() ? std::string("(none)") : installPath));
        // Failures are collected rather than thrown, so the folder is still recorded and its
        // libraries listed even when some archives could not be unpacked.
        const std::vector<std::string> failures = SetUpLibraries(installPath, appPath);
        TSettings settings;
        settings.WriteString(kProfileSection, keys::kAppPath, appPath);
        settings.WriteBool(kProfileSection, keys::kFirstTime, false);
        streams.out << "The data folder " << appPath << " is set up.\nLibraries:";
        for (const std::string &library : ListLibraries(appPath))
            streams.out << " " << library;
        streams.out << "\nNext: tavrin list, tavrin show Standard 1, tavrin analyse Standard 1\n";
        for (const std::string &archive : failures)
            streams.err << "tavrin setup: could not unpack " << archive << "\n";
        // Any archive that could not be unpacked makes the exit code a failure, even though
        // standard output has already reported the folder as set up.
        return failures.empty() ? kExitOk : kExitFailure;
    });
}

} // namespace tavrin::cli
