/*
 * Declares the entry point of each command-line command. Each takes only the arguments meant for
 * that command and the Streams to print to, and returns the process exit code. Most of the ones
 * defined alongside build a CommandLine, parse it, and then do their work inside Guarded.
 */
#pragma once

#include "cli/command.h"

namespace tavrin::cli {

int RunSetup(const QStringList &arguments, Streams streams);
int RunShow(const QStringList &arguments, Streams streams);
int RunIndex(const QStringList &arguments, Streams streams);
int RunLibs(const QStringList &arguments, Streams streams);
int RunList(const QStringList &arguments, Streams streams);
int RunDetails(const QStringList &arguments, Streams streams);
int RunTypes(const QStringList &arguments, Streams streams);
int RunAnalyse(const QStringList &arguments, Streams streams);
int RunComparisons(const QStringList &arguments, Streams streams);
int RunBalance(const QStringList &arguments, Streams streams);
int RunLibrary(const QStringList &arguments, Streams streams);
int RunCopy(const QStringList &arguments, Streams streams);
int RunDeleteMovements(const QStringList &arguments, Streams streams);
int RunSaveIn(const QStringList &arguments, Streams streams);
int RunTeams(const QStringList &arguments, Streams streams);
int RunRoundRobin(const QStringList &arguments, Streams streams);
// RunGenerate only dispatches. Its subcommand table sends mitchell, all-mitchells and standard to
// handlers of its own, and howell and individuals-mitchell to the two functions declared next.
int RunGenerate(const QStringList &arguments, Streams streams);
int RunGenerateHowell(const QStringList &arguments, Streams streams);
int RunGenerateIndividualsMitchell(const QStringList &arguments, Streams streams);
int RunNewMovement(const QStringList &arguments, Streams streams);
int RunExport(const QStringList &arguments, Streams streams);
int RunImport(const QStringList &arguments, Streams streams);
int RunBuildSols(const QStringList &arguments, Streams streams);
int RunGuide(const QStringList &arguments, Streams streams);
int RunEdit(const QStringList &arguments, Streams streams);
int RunClone(const QStringList &arguments, Streams streams);
int RunAppend(const QStringList &arguments, Streams streams);
int RunChange(const QStringList &arguments, Streams streams);
int RunRounds(const QStringList &arguments, Streams streams);

} // namespace tavrin::cli
