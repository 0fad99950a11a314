#include "cli/command.h"
#include "cli/commands.h"

namespace tavrin::cli {

const std::vector<CommandInfo> &Commands()
{
    static const std::vector<CommandInfo> commands = {
        {"show", "Show a movement file: its header and every round.", RunShow},
        {"index", "Show the entries of a library index.", RunIndex},
    };
    return commands;
}

} // namespace tavrin::cli
