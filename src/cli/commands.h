#pragma once

#include "cli/command.h"

namespace tavrin::cli {

int RunShow(const QStringList &arguments, Streams streams);
int RunIndex(const QStringList &arguments, Streams streams);

} // namespace tavrin::cli
