#pragma once

// Import: movements written by scoring programs, by the export formats and by hand, made into
// movements of a library. Every file is untrusted: a file that cannot be read whole is refused
// with a message naming it and the line or byte where it fails, and leaves no movement file
// and no index entry; the files after it are still imported.

#include "store/movementfile.h"

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace tavrin {

class TIndexFile;

inline constexpr const char *kNotAMovementFile = "Not a movement file";
inline constexpr const char *kNotAPairsMovementFile = "Not a pairs movement file";

enum class TImportFormat {
    Qor,         // digit lines and Howell-definition lines
    Scorebridge, // its movement text, Howells passed over
    Acbl,        // the binary movement file
    Vantrecks,   // the generic text
    CyclicJson,  // cyclic Howells described as JSON
    Kelvorn,     // a teams definition: fixed grids filled from coded matches
    GrecoLatin,  // a square whose rows seat N-S and columns E-W
    Bicyclic,    // the first rounds of both halves of a bicycle movement, two lines each
};

// What a bicyclic definition becomes: one section, or two sections made into one of four shapes.
enum class TBicycleVariant {
    Standard,
    StanzaOne,
    StanzaTwo,
    InterwovenOne,
    InterwovenTwo,
};

struct TImportOptions {
    TImportFormat format = TImportFormat::Qor;
    // The event type chosen: individuals readers where the format has both.
    bool individuals = false;
    // Digit lines of a pairs movement read as an individuals movement.
    bool convertToIndividuals = false;
    // The reference given to every cyclic Howell.
    std::string reference;
    TBicycleVariant bicycle = TBicycleVariant::InterwovenOne;
    // Bicyclic line pairs seated as team matches.
    bool teams = false;
};

// A file refused whole, or one line of it.
class EImportError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// A movement read from a file, before it is filed.
struct TParsedMovement {
    TMovementRecord header;
    std::vector<tTableRecord> tables; // every round and table
    // The tables of each round when rounds differ; empty when every round has header.Tables.
    std::vector<int> roundTables;
    bool described = false;           // the description comes from the type's template
    std::string fallbackDescription;  // comma text used when the template gives none
};

// What one file gave: its movements, and the lines of it that were refused.
struct TReadResult {
    std::vector<TParsedMovement> movements;
    std::vector<std::string> refusedLines;
    bool passedOver = false; // a file of a kind this import leaves alone, silently
    std::uint8_t movementClass = 0;
};

// Reads one file in `options.format`. Throws EImportError naming the file and where it fails.
TReadResult ReadImportFile(const std::string &path, const TImportOptions &options);

// Where the movements go.
struct TImportLibrary {
    std::string appPath;
    std::string library;
    TIndexFile &index;
};

struct TImportOutcome {
    struct Made {
        std::string file;
        int fileNo = 0;
        std::string name; // the display name
    };
    std::vector<Made> made;
    std::vector<std::string> refused;    // one message per refused file or line
    std::vector<std::string> passedOver; // files left alone silently
    // The event type the last digit-line file was read as.
    std::uint8_t movementClass = 0;

    // The lines that tell the user what was imported and what was refused.
    std::vector<std::string> Summary() const;
};

// Imports the files in turn, each movement under the library's next free number with its index
// entry; the index is saved once, after the last file.
TImportOutcome ImportFiles(const std::vector<std::string> &paths, const TImportOptions &options,
                           const TImportLibrary &target);

// Files one movement: next number, movement file with table headers, rounds, tables and round-1
// instructions, description, save, index entry. Returns the number. Throws when it fails;
// nothing of it stays then.
int FileParsedMovement(const TParsedMovement &parsed, const TImportLibrary &target);

// Copies a movement file of this program into the library under its next free number with its
// index entry. The file must read as a movement. Returns the number; throws EImportError naming
// the file otherwise.
int ImportMovementCopy(const std::string &path, const TImportLibrary &target);

// The number of tables round `round` (1-based) of a read movement holds.
int RoundTablesOf(const TParsedMovement &movement, int round);

// Builds a self-orthogonal square from the squares of a file, in the product form or, when the
// first word is "P", the block form, and writes it as a square file beside the input, named
// after its order ("N orthogonal.txt"). Returns the path written. Throws EImportError naming the
// file and line, writing nothing, when the input does not make a square.
std::string BuildSols(const std::string &path);

struct TSolsOutcome {
    std::vector<std::string> written;
    std::vector<std::string> refused; // one message per refused file
    std::vector<std::string> Summary() const;
};

// Builds the square of every file in turn; a refused file does not stop the others.
TSolsOutcome BuildSolsFiles(const std::vector<std::string> &paths);

// The winners rule: 2 when the N-S pair of table 1 in round 1 also sits E-W in round 1.
std::uint8_t WinnersOf(const std::vector<tTableRecord> &roundOne);

} // namespace tavrin
