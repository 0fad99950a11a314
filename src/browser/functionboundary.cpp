/*
 * Reads caller text and writes results for the exported library functions. TextArgument reads a C
 * string with a length bound, CopyText writes into a kTextBufferSize buffer, and LibraryArgument
 * adds the blank-name rule and IsPlainName on top of TextArgument.
 */
#include "browser/functionboundary.h"

#include "store/paths.h"

#include <algorithm>
#include <cstring>

namespace tavrin::boundary {

std::optional<std::string> TextArgument(const char *text, std::size_t limit)
{
    if (!text)
        return std::string();
    // strnlen reads at most limit + 1 bytes, and a length of limit + 1 means no NUL came in time.
    // With the default limit of 1023, a 1023-character text is accepted and a 1024-character one
    // is refused.
    const std::size_t length = strnlen(text, limit + 1);
    if (length > limit)
        return std::nullopt;
    return std::string(text, length);
}

void CopyText(char *buffer, std::string_view text)
{
    // The buffer must hold kTextBufferSize bytes; longer text is cut to 1023 characters plus the
    // NUL.
    const std::size_t length = std::min(text.size(), static_cast<std::size_t>(kTextBufferSize - 1));
    std::memcpy(buffer, text.data(), length);
    buffer[length] = '\0';
}

bool IsBlank(std::string_view text)
{
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) <= ' '; });
}

std::optional<std::string> LibraryArgument(const char *libName, bool blankIsStandard)
{
    std::optional<std::string> name = TextArgument(libName);
    if (!name)
        return std::nullopt;
    // Only spaces count as blank here, unlike IsBlank, so a tab-only name goes on to IsPlainName.
    if (blankIsStandard && name->find_first_not_of(' ') == std::string::npos)
        return std::string(kDefaultLibrary);
    if (!IsPlainName(*name))
        return std::nullopt;
    return name;
}

} // namespace tavrin::boundary
