/*
 * Serves the companion libraries at their C boundary. It narrows 32-bit integer slots, checks for
 * a usable display before making a Qt application, runs the movement finder for callers, and
 * handles length-prefixed wide strings. PickForCaller keeps an ApplicationForCall on its stack,
 * and in scripted builds a ScriptFromEnvironment, so both end with the call; it then closes the
 * enumeration and display index. A wide string keeps its byte count in the four bytes before the
 * returned pointer, so FreeWide and WideLength must only get pointers from AllocateWide.
 * WideArgument, WideText and WideResult convert between these strings, QString and Windows-1252
 * buffers bounded by kTextBufferSize.
 */
#include "tools/companion.h"

#include "browser/libraryfunctions.h"
#include "browser/ui/pickmovement.h"
#include "gui/focusstyle.h"
#include "store/encoding.h"

#ifdef TAVRIN_SCRIPTED_FINDER
#include "browser/ui/openmvt.h"
#include "gui/dialogscript.h"
#endif

#include <dlfcn.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <limits>

namespace tavrin::companion {

namespace {

bool IsSet(const char *name)
{
    const char *value = std::getenv(name);
    // An unset variable and one set to an empty string both count as absent.
    return value && *value;
}

bool StartsWith(const char *text, const char *prefix)
{
    // Compares only strlen(prefix) characters, so a platform value with options after the prefix
    // still matches.
    return std::strncmp(text, prefix, std::strlen(prefix)) == 0;
}

#ifdef TAVRIN_SCRIPTED_FINDER
// Built only with TAVRIN_SCRIPTED_FINDER, for the automated checks: the finder runs the steps in
// TAVRIN_TOOLS_FINDER_SCRIPT in place of a person, for one call.
class ScriptFromEnvironment
{
public:
    ScriptFromEnvironment()
    {
        const char *steps = std::getenv("TAVRIN_TOOLS_FINDER_SCRIPT");
        if (!steps || !*steps)
            return;
        // Installs the steps for TfrmOpenMvt dialogs; the destructor passes nullptr to remove
        // them, but only when this object installed them.
        ScriptDialog<TfrmOpenMvt>(DialogSteps(steps));
        m_installed = true;
    }
    ~ScriptFromEnvironment()
    {
        if (m_installed)
            ScriptDialog<TfrmOpenMvt>(nullptr);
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
    // Example: slot 0x00010003 gives Low16 3, which is kept; a slot of 7 or -1 falls back to 2,
    // where the user chooses with pairs first.
    const std::int16_t movementClass = Low16(slot);
    return movementClass >= 0 && movementClass <= 4 ? static_cast<std::uint8_t>(movementClass) : 2;
}

// A type number that no type can have searches for any type.
std::uint8_t FinderType(std::int32_t slot)
{
    const std::int16_t type = Low16(slot);
    // Numbers outside 0..255 become 0, the type number that searches for any type; slot 300 gives
    // 0.
    return type >= 0 && type <= 255 ? static_cast<std::uint8_t>(type) : 0;
}

} // namespace

std::int16_t Low16(std::int32_t slot)
{
    // Keeps the low 16 bits and reads them as signed, so both 0x0001FFFF and 65535 give -1; going
    // through unsigned types keeps the masking well defined for negative slots.
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(static_cast<std::uint32_t>(slot) & 0xffffu));
}

std::uint8_t Low8(std::int32_t slot)
{
    // Slot 0x1FF gives 255, and -1 gives 255 too.
    return static_cast<std::uint8_t>(static_cast<std::uint32_t>(slot) & 0xffu);
}

bool DisplayAvailable()
{
    // With no platform named, either display variable will do; xcb needs DISPLAY, wayland needs
    // WAYLAND_DISPLAY, and any other named platform is taken to need neither.
    const char *platform = std::getenv("QT_QPA_PLATFORM");
    if (!platform || !*platform)
        return IsSet("DISPLAY") || IsSet("WAYLAND_DISPLAY");
    if (StartsWith(platform, "xcb"))
        return IsSet("DISPLAY");
    if (StartsWith(platform, "wayland"))
        return IsSet("WAYLAND_DISPLAY");
    return true;
}

ApplicationForCall::ApplicationForCall()
{
    // Qt allows only one application object per process, so an existing one is used as it is;
    // m_application then stays null.
    if (QCoreApplication::instance() || !DisplayAvailable())
        return;
    // QApplication needs argc and argv to stay valid for its lifetime; they are members declared
    // before m_application, so they are destroyed after it.
    m_application = std::make_unique<QApplication>(m_argc, m_argv);
    UseFocusStyle();
}

bool PickForCaller(std::int32_t movementClass, std::int32_t movementType, std::int32_t players, std::int32_t rounds,
                   std::int32_t winners, std::int16_t *fileNo, std::int16_t *brdPerSet, char *libName)
{
    // Before any Qt application starts: one that cannot start ends the calling program.
    if (!fileNo || !brdPerSet || !libName)
        return false;
    // Constructed before the script, so it is destroyed after the script when PickForCaller
    // returns.
    const ApplicationForCall application;
#ifdef TAVRIN_SCRIPTED_FINDER
    const ScriptFromEnvironment script;
#endif
    const int picked = PickMovement(FinderClass(movementClass), FinderType(movementType), Low16(players),
                                    Low16(rounds), Low16(winners), fileNo, brdPerSet, libName);
    // Runs whether or not a movement was picked, so nothing stays open after the call.
    GetMvtClose();
    CloseDisplayIndex();
    return picked == kSuccess;
}

std::uint16_t *AllocateWide(const std::uint16_t *text)
{
    if (!text)
        return nullptr;
    std::uint32_t length = 0;
    // Counts code units up to the terminating zero, which is not counted.
    while (text[length] != 0)
        ++length;
    return AllocateWide(text, length);
}

std::uint16_t *AllocateWide(const std::uint16_t *text, std::uint32_t length)
{
    // Keeps length * 2 within 32 bits: (4294967295 - 8) / 2 = 2147483643.
    constexpr std::uint32_t kMaxLength = (std::numeric_limits<std::uint32_t>::max() - 8) / 2;
    if (length > kMaxLength)
        return nullptr;
    const std::uint32_t bytes = length * 2;
    // Layout is a four-byte byte count, the code units, then a zero code unit; length 3 takes 4 +
    // 6 + 2 = 12 bytes.
    auto *block = static_cast<unsigned char *>(std::malloc(sizeof(std::uint32_t) + bytes + 2));
    if (!block)
        return nullptr;
    std::memcpy(block, &bytes, sizeof bytes);
    auto *characters = reinterpret_cast<std::uint16_t *>(block + sizeof(std::uint32_t));
    // A null text gives `length` zero code units, while the prefix still says length * 2 bytes.
    if (text)
        std::memcpy(characters, text, bytes);
    else
        std::memset(characters, 0, bytes);
    characters[length] = 0;
    return characters;
}

void FreeWide(std::uint16_t *text)
{
    // Steps back over the prefix to the address malloc returned.
    if (text)
        std::free(reinterpret_cast<unsigned char *>(text) - sizeof(std::uint32_t));
}

std::uint32_t WideLength(const std::uint16_t *text)
{
    if (!text)
        return 0;
    std::uint32_t bytes = 0;
    // Reads the stored count, not the position of the first zero, so an embedded zero does not
    // shorten the result.
    std::memcpy(&bytes, reinterpret_cast<const unsigned char *>(text) - sizeof(std::uint32_t), sizeof bytes);
    return bytes / 2;
}

QString WideArgument(const std::uint16_t *text)
{
    // Scans at most the stored length and at most kTextBufferSize - 1 units, stopping at an
    // earlier zero; a null text gives limit 0, so nothing is read.
    const std::uint32_t limit = std::min<std::uint32_t>(WideLength(text), kTextBufferSize - 1);
    std::uint32_t length = 0;
    while (length < limit && text[length] != 0)
        ++length;
    return QString::fromUtf16(reinterpret_cast<const char16_t *>(text), length);
}

std::string NarrowArgument(const std::uint16_t *text)
{
    return ToWindows1252(WideArgument(text));
}

std::uint16_t *WideText(const QString &text)
{
    return AllocateWide(reinterpret_cast<const std::uint16_t *>(text.utf16()), static_cast<std::uint32_t>(text.size()));
}

std::uint16_t *WideResult(const char *buffer)
{
    // strnlen stops at kTextBufferSize bytes when the buffer holds no zero.
    return WideText(FromWindows1252(std::string_view(buffer, strnlen(buffer, kTextBufferSize))));
}

bool SetWideResult(std::uint16_t **output, const char *buffer)
{
    std::uint16_t *text = WideResult(buffer);
    if (!text)
        return false;
    // The old string is freed only after the new one exists, so a failed allocation leaves *output
    // as it was.
    FreeWide(*output);
    *output = text;
    return true;
}

std::string ModulePath(const void *address)
{
    Dl_info info{};
    // dladdr returns 0 when the address lies in no loaded object.
    if (dladdr(address, &info) == 0 || !info.dli_fname)
        return {};
    std::error_code error;
    // canonical resolves links and relative parts; the error_code overload reports failure instead
    // of throwing, and any error gives an empty path.
    const std::filesystem::path module = std::filesystem::canonical(info.dli_fname, error);
    return error ? std::string() : module.string();
}

} // namespace tavrin::companion
