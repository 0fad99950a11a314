#pragma once

// What the library functions share at their boundary: exceptions become failures, text
// arguments are read with a bound, text results are cut to the caller's buffer.

#include "browser/libraryfunctions.h"
#include "browser/libraryquery.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tavrin::boundary {

// Runs `body` (which answers true or false) and turns its answer into kSuccess or kFailure;
// any exception is a failure.
template <typename Body>
int Guarded(Body &&body) noexcept
{
    try {
        return body() ? kSuccess : kFailure;
    } catch (...) {
        return kFailure;
    }
}

// The text up to its NUL; empty for a null pointer; nothing when no NUL comes within `limit`
// characters, so an overlong argument is refused rather than cut into another one.
std::optional<std::string> TextArgument(const char *text, std::size_t limit = kTextBufferSize - 1);

// Copies at most kTextBufferSize - 1 characters and a NUL.
void CopyText(char *buffer, std::string_view text);

template <typename... Pointers>
bool AllPresent(const Pointers *...pointers)
{
    return ((pointers != nullptr) && ...);
}

// True when the text holds nothing but blanks and control characters.
bool IsBlank(std::string_view text);

// The library a call names: "Standard" for an empty or all-space name when `blankIsStandard`,
// else the name itself; nothing when it is not one plain folder name.
std::optional<std::string> LibraryArgument(const char *libName, bool blankIsStandard);

} // namespace tavrin::boundary
