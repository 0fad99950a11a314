#pragma once

// Helpers the tests share: scratch folders and whole-file reads.

#include <QStringList>

#include <string>

namespace tavrin::test {

// A fresh empty folder under the system's temporary folder, removed when the object goes.
class ScratchFolder
{
public:
    ScratchFolder();
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder &) = delete;
    ScratchFolder &operator=(const ScratchFolder &) = delete;

    const std::string &path() const { return m_path; }
    std::string file(const std::string &name) const { return m_path + "/" + name; }

private:
    std::string m_path;
};

std::string ReadBytes(const std::string &path);

struct CommandResult {
    int exitCode;
    std::string out;
    std::string err;
};

// Runs the `tavrin` command with these arguments (the program name is put in front).
CommandResult RunTavrin(QStringList arguments);
void WriteBytes(const std::string &path, const std::string &bytes);

} // namespace tavrin::test
