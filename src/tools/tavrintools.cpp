// The C exports of the movement tools library: each takes its integers from the low bits of
// their 32-bit slots, calls the library function of the same name and lets nothing escape.

#include "tools/tavrintools.h"

#include "browser/libraryfunctions.h"
#include "browser/ui/pickmovement.h"

#ifdef TAVRIN_SCRIPTED_FINDER
#include "browser/ui/openmvt.h"
#include "gui/dialogscript.h"
#endif

#include <QApplication>

#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

std::int16_t Low16(std::int32_t slot)
{
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(static_cast<std::uint32_t>(slot) & 0xffffu));
}

std::uint8_t Low8(std::int32_t slot)
{
    return static_cast<std::uint8_t>(static_cast<std::uint32_t>(slot) & 0xffu);
}

template <typename Call>
std::int32_t Exported(Call &&call) noexcept
{
    try {
        return call() ? tavrin::kSuccess : tavrin::kFailure;
    } catch (...) {
        return tavrin::kFailure;
    }
}

bool IsSet(const char *name)
{
    const char *value = std::getenv(name);
    return value && *value;
}

bool StartsWith(const char *text, const char *prefix)
{
    return std::strncmp(text, prefix, std::strlen(prefix)) == 0;
}

// Whether a Qt application can start here: one that cannot find its display ends the process,
// and a library must never end its caller.
bool DisplayAvailable()
{
    const char *platform = std::getenv("QT_QPA_PLATFORM");
    if (!platform || !*platform)
        return IsSet("DISPLAY") || IsSet("WAYLAND_DISPLAY");
    if (StartsWith(platform, "xcb"))
        return IsSet("DISPLAY");
    if (StartsWith(platform, "wayland"))
        return IsSet("WAYLAND_DISPLAY");
    return true;
}

// The Qt application of a calling program that has none, for the length of one call.
class ApplicationForCall
{
public:
    ApplicationForCall()
    {
        if (QCoreApplication::instance() || !DisplayAvailable())
            return;
        m_application = std::make_unique<QApplication>(m_argc, m_argv);
    }

private:
    char m_name[16] = "TavrinTools";
    char *m_argv[2] = {m_name, nullptr};
    int m_argc = 1;
    std::unique_ptr<QApplication> m_application;
};

#ifdef TAVRIN_SCRIPTED_FINDER
// Built only with TAVRIN_SCRIPTED_FINDER, for the automated check: the finder runs the steps in
// TAVRIN_TOOLS_FINDER_SCRIPT in place of a person, for one call.
class ScriptFromEnvironment
{
public:
    ScriptFromEnvironment()
    {
        const char *steps = std::getenv("TAVRIN_TOOLS_FINDER_SCRIPT");
        if (!steps || !*steps)
            return;
        tavrin::ScriptDialog<tavrin::TfrmOpenMvt>(tavrin::DialogSteps(steps));
        m_installed = true;
    }
    ~ScriptFromEnvironment()
    {
        if (m_installed)
            tavrin::ScriptDialog<tavrin::TfrmOpenMvt>(nullptr);
    }
    ScriptFromEnvironment(const ScriptFromEnvironment &) = delete;
    ScriptFromEnvironment &operator=(const ScriptFromEnvironment &) = delete;

private:
    bool m_installed = false;
};
#endif

// The finder's class: 0 or 1 fixed, 2 to 4 chosen by the user; anything else lets the user
// choose, pairs first.
std::uint8_t FinderClass(std::int32_t slot)
{
    const std::int16_t movementClass = Low16(slot);
    return movementClass >= 0 && movementClass <= 4 ? static_cast<std::uint8_t>(movementClass) : 2;
}

// A type number that no type can have searches for any type.
std::uint8_t FinderType(std::int32_t slot)
{
    const std::int16_t type = Low16(slot);
    return type >= 0 && type <= 255 ? static_cast<std::uint8_t>(type) : 0;
}

} // namespace

extern "C" {

std::int32_t GetNextMvtName(char *name)
{
    return Exported([&] { return tavrin::GetNextMvtName(name); });
}

std::int32_t GetFirstMvtName(char *name)
{
    return Exported([&] { return tavrin::GetFirstMvtName(name); });
}

std::int32_t GetMovementIndex(std::int16_t *index, const char *name)
{
    return Exported([&] { return tavrin::GetMovementIndex(index, name); });
}

std::int32_t GetMovementTitle(std::int32_t movementClass, std::int32_t index, char *name)
{
    return Exported([&] { return tavrin::GetMovementTitle(Low16(movementClass), Low16(index), name); });
}

std::int32_t GetMovementName(std::int32_t index, char *name)
{
    return Exported([&] { return tavrin::GetMovementName(Low16(index), name); });
}

std::int32_t UnLoadMovementText(void)
{
    return Exported([&] { return tavrin::UnLoadMovementText(); });
}

std::int32_t LoadMovementText(std::int32_t movementClass)
{
    return Exported([&] { return tavrin::LoadMovementText(Low16(movementClass)); });
}

std::int32_t GetLibClose(void)
{
    return Exported([&] { return tavrin::GetLibClose(); });
}

std::int32_t GetNexttLib(char *name)
{
    return Exported([&] { return tavrin::GetNexttLib(name); });
}

std::int32_t GetFirstLib(char *name)
{
    return Exported([&] { return tavrin::GetFirstLib(name); });
}

std::int32_t ExportMovement(std::int32_t format, std::int32_t fileNo, const char *libName, const char *fileName)
{
    return Exported([&] { return tavrin::ExportMovement(Low16(format), Low16(fileNo), libName, fileName); });
}

std::int32_t PickMovement(std::int32_t movementClass, std::int32_t movementType, std::int32_t players,
                          std::int32_t rounds, std::int32_t winners, std::int16_t *fileNo, std::int16_t *brdPerSet,
                          char *libName)
{
    return Exported([&] {
        // Before any Qt application starts: one that cannot start ends the calling program.
        if (!fileNo || !brdPerSet || !libName)
            return false;
        const ApplicationForCall application;
#ifdef TAVRIN_SCRIPTED_FINDER
        const ScriptFromEnvironment script;
#endif
        const std::int32_t picked = tavrin::PickMovement(FinderClass(movementClass), FinderType(movementType),
                                                         Low16(players), Low16(rounds), Low16(winners), fileNo,
                                                         brdPerSet, libName);
        // A pick leaves no enumeration and no display index open.
        tavrin::GetMvtClose();
        tavrin::CloseDisplayIndex();
        return picked == tavrin::kSuccess;
    });
}

std::int32_t GetDisplay(std::int16_t *tables, std::int16_t *rounds, std::int16_t *winners, std::int16_t *players,
                        std::int16_t *balance, std::int16_t *brdSets, std::int16_t *movementType,
                        const std::int16_t *fileNo, char *name, char *reference, char *page)
{
    return Exported([&] {
        return tavrin::GetDisplay(tables, rounds, winners, players, balance, brdSets, movementType, fileNo, name,
                                  reference, page);
    });
}

std::int32_t GetDetails(std::int16_t *tables, std::int16_t *rounds, std::int16_t *winners, std::int16_t *brdPerSet,
                        std::int16_t *players, std::int16_t *brdSets, std::int16_t *balance,
                        std::int16_t *movementClass, const std::int16_t *fileNo, char *name, char *movementType,
                        char *description, char *reference, char *page, char *mii, const char *libName)
{
    return Exported([&] {
        return tavrin::GetDetails(tables, rounds, winners, brdPerSet, players, brdSets, balance, movementClass, fileNo,
                                  name, movementType, description, reference, page, mii, libName);
    });
}

std::int32_t GetMvtClose(void)
{
    return Exported([&] { return tavrin::GetMvtClose(); });
}

std::int32_t GetNextMvt(std::int16_t *fileNo)
{
    return Exported([&] { return tavrin::GetNextMvt(fileNo); });
}

std::int32_t GetFirstMvt(std::int32_t movementClass, std::int32_t tables, std::int32_t players, std::int32_t rounds,
                         std::int32_t winners, std::int32_t balance, std::int32_t movementType, std::int16_t *fileNo,
                         const char *reference, const char *libName)
{
    return Exported([&] {
        return tavrin::GetFirstMvt(Low8(movementClass), Low16(tables), Low16(players), Low16(rounds), Low16(winners),
                                   Low8(balance), Low8(movementType), fileNo, reference, libName);
    });
}

} // extern "C"
