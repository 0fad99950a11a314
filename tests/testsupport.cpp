/*
 * Implements the shared test helpers. ScratchFolder makes a unique folder with mkdtemp and removes
 * it recursively when destroyed. ReadBytes and WriteBytes read and write whole files. RunTavrin
 * calls the command-line entry point in-process and captures its two output streams.
 */
#include "testsupport.h"

#include "cli/command.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace tavrin::test {

ScratchFolder::ScratchFolder()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "tavrin-test-XXXXXX").string();
    // mkdtemp fills in the trailing XXXXXX in place, so pattern holds the created path afterwards.
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("cannot create a scratch folder");
    m_path = pattern;
}

ScratchFolder::~ScratchFolder()
{
    std::error_code error;
    // The error_code overload keeps the destructor from throwing if removal fails.
    std::filesystem::remove_all(m_path, error);
}

std::string ReadBytes(const std::string &path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream bytes;
    // A file that cannot be opened gives an empty string, and the failure is not reported.
    bytes << file.rdbuf();
    return bytes.str();
}

CommandResult RunTavrin(QStringList arguments)
{
    std::ostringstream out;
    std::ostringstream err;
    arguments.prepend(QStringLiteral("tavrin"));
    const int exitCode = cli::RunTavrin(arguments, {out, err});
    return {exitCode, out.str(), err.str()};
}

void WriteBytes(const std::string &path, const std::string &bytes)
{
    // Missing parent folders are created first, so tests can write nested paths in one call.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream file(path, std::ios::binary);
    file << bytes;
}

} // namespace tavrin::test
