#pragma once

// The movements the program ships in its "Standard" library: every type the Mitchell dialog
// offers for the usual table counts, at the dialog's defaults, and the Howells and individuals
// Mitchells the Howell search and the individuals Mitchell make; named and described.

#include <string>
#include <vector>

namespace tavrin {

class TIndexFile;

// Generates the shipped Mitchells for `fromTables`..`toTables` into the library `library` of
// `appPath` with their entries in `index` (saved), with the default movement parameters (the
// shipped library does not follow one user's settings). Only movements of three rounds or more
// that promise clean pairs checks are made, and none whose name the library already holds. Each
// is checked: the returned lines name every movement that fails with its first problem (empty
// when all are clean). `made` receives the count.
std::vector<std::string> GenerateStandardMitchells(const std::string &appPath, const std::string &library,
                                                   TIndexFile &index, int fromTables, int toTables, int &made);

// Adds the shipped Howells and individuals Mitchells (each checked as it is made) to the library
// `library` of `appPath` with their entries in `index` (saved), leaving out the names the library
// already holds. Returns how many were made. Throws EMovementException naming a movement that
// fails its checks.
int GenerateStandardHowells(const std::string &appPath, const std::string &library, TIndexFile &index);

} // namespace tavrin
