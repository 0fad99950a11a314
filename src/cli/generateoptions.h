#pragma once

// What the generate commands share: option tables, whole-number options with their bounds, and
// the report of a saved movement.

#include "cli/command.h"

#include <stdexcept>
#include <string>

namespace tavrin {
class TMovementFile;
}

namespace tavrin::cli {

struct OptionDef {
    const char *name;
    const char *description;
    const char *valueName; // nullptr for a switch
};

void AddOption(CommandLine &command, const OptionDef &option);

template <std::size_t N>
void AddOptions(CommandLine &command, const OptionDef (&options)[N])
{
    for (const OptionDef &option : options)
        AddOption(command, option);
}

// A bad option value; the command turns it into its usage message.
class UsageError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// The option's whole number from `low` to `high`, `fallback` when it is not given. Throws
// UsageError for anything else.
int Number(const CommandLine &command, const char *option, int low, int high, int fallback);

// "Saved as FILE", or the movement's file, name, type, tables, rounds and library number as JSON.
int Saved(const CommandLine &command, Streams streams, const TMovementFile &movement, int number);

} // namespace tavrin::cli
