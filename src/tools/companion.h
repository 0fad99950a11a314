#pragma once

// What the companion libraries share at their C boundary: integers from the low bits of their
// slots, a Qt application for callers that have none, and the pick that every library offers.

#include <QApplication>

#include <cstdint>
#include <memory>
#include <string>

namespace tavrin::companion {

std::int16_t Low16(std::int32_t slot);
std::uint8_t Low8(std::int32_t slot);

// Whether a Qt application can start here: one that cannot find its display ends the process,
// and a library must never end its caller.
bool DisplayAvailable();

// The Qt application of a calling program that has none, for the life of this object; nothing
// when the program has one or there is no display to start one on.
class ApplicationForCall
{
public:
    ApplicationForCall();
    ApplicationForCall(const ApplicationForCall &) = delete;
    ApplicationForCall &operator=(const ApplicationForCall &) = delete;

private:
    char m_name[16] = "TavrinTools";
    char *m_argv[2] = {m_name, nullptr};
    int m_argc = 1;
    std::unique_ptr<QApplication> m_application;
};

// The finder for a caller of a companion library: the class and type slots are read as the
// tools library reads them, the outputs as the library functions' PickMovement. True when a
// movement was picked. Makes a Qt application for the call when the program has none, and
// leaves no enumeration or display index open.
bool PickForCaller(std::int32_t movementClass, std::int32_t movementType, std::int32_t players, std::int32_t rounds,
                   std::int32_t winners, std::int16_t *fileNo, std::int16_t *brdPerSet, char *libName);

// Automation wide strings (tools/widestring.h): the length in bytes in the four bytes before the
// text, a NUL after it. Allocation answers null when memory runs out; null reads as empty.
std::uint16_t *AllocateWide(const std::uint16_t *text);
std::uint16_t *AllocateWide(const std::uint16_t *text, std::uint32_t length);
void FreeWide(std::uint16_t *text);
std::uint32_t WideLength(const std::uint16_t *text);

// Text a caller passes: its first 1,023 characters up to any NUL.
QString WideArgument(const std::uint16_t *text);
// The same as the library functions take it, in Windows-1252 (characters it cannot hold become "?").
std::string NarrowArgument(const std::uint16_t *text);
// A new wide string holding `text`; null when memory runs out.
std::uint16_t *WideText(const QString &text);
// A text result buffer (up to its NUL, at most 1,024 characters) as a new wide string.
std::uint16_t *WideResult(const char *buffer);
// Replaces *output with a copy of the buffer's text; false, leaving *output, when memory runs out.
bool SetWideResult(std::uint16_t **output, const char *buffer);

// The file of the shared library that holds `address`; empty when it cannot be told.
std::string ModulePath(const void *address);

} // namespace tavrin::companion
