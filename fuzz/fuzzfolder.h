#pragma once

// The scratch folder of one fuzzing process: inputs are written there as files, because the
// readers take file names.

#include "store/errors.h"

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace tavrin::fuzz {

inline const std::filesystem::path &ScratchFolder()
{
    static const std::filesystem::path folder = [] {
        std::filesystem::path path = std::filesystem::temp_directory_path() /
                                     ("tavrin-fuzz-" + std::to_string(::getpid()));
        std::filesystem::create_directories(path);
        return path;
    }();
    return folder;
}

inline void WriteBytes(const std::filesystem::path &path, const std::uint8_t *data, std::size_t size)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char *>(data), static_cast<std::streamsize>(size));
}

inline std::string ReadBytes(const std::filesystem::path &path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A broken promise of the code under test: libFuzzer keeps the input that caused it.
inline void Require(bool condition, const char *what)
{
    if (condition)
        return;
    std::fprintf(stderr, "fuzz finding: %s\n", what);
    std::abort();
}

// The document `create` loads from the file, or none when the store refuses the file with one
// of its errors (a refusal is no finding).
template <typename Create>
auto LoadOrNothing(Create &&create) -> decltype(create())
{
    try {
        return create();
    } catch (const EInOutError &) {
    } catch (const EConvertError &) {
    } catch (const ERangeError &) {
    } catch (const EControlException &) {
    }
    return nullptr;
}

// A saved document and the same file loaded again hold the same lines; `what` names the
// document in the finding.
template <typename Document>
void RequireSameLines(const Document &saved, const Document &reloaded, const std::string &what)
{
    if (saved.Count() != reloaded.Count())
        Require(false, ("the reloaded " + what + " has another number of lines").c_str());
    for (int position = 0; position < saved.Count(); ++position) {
        if (saved.Line(position) != reloaded.Line(position))
            Require(false, ("a reloaded " + what + " line differs").c_str());
    }
}

} // namespace tavrin::fuzz
