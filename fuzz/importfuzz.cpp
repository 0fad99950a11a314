// A libFuzzer target per import reader: the input is read as a file of that format; each
// movement read is built in memory and written in every export format. The square builder's
// target builds the square file's lines. Only a crash, a sanitizer finding or an exception other
// than a refusal counts as a finding.

#include "exchange/exportwriter.h"
#include "exchange/importer.h"
#include "exchange/importsource.h"
#include "store/errors.h"
#include "store/movementfile.h"

#include <cstdint>
#include <string>

using namespace tavrin;

namespace {

constexpr int kBuildSols = -1;

void Exercise(const TParsedMovement &parsed)
{
    const auto file = TMovementFile::CreateNew(std::string(), parsed.header);
    for (int round = 1; round <= parsed.header.Rounds; ++round)
        file->PutRound({round, RoundTablesOf(parsed, round)});
    for (const tTableRecord &table : parsed.tables)
        file->PutTable(table);
    for (int format = 0; format <= 9; ++format) {
        try {
            BuildExport(*file, static_cast<std::uint8_t>(format), {});
        } catch (const ERangeError &) {
            // A value the format cannot hold, such as a pair above 255 in a byte.
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const TSourceFile file("fuzz" TAVRIN_FUZZ_NAME, std::string(reinterpret_cast<const char *>(data), size));
    const std::uint8_t last = size > 0 ? data[size - 1] : 0;
    try {
        if (TAVRIN_FUZZ_FORMAT == kBuildSols) {
            BuildSolsText(file);
            return 0;
        }
        TImportOptions options;
        options.format = static_cast<TImportFormat>(TAVRIN_FUZZ_FORMAT);
        // The last byte picks the event type and the bicycle shape, so every path of a reader is fuzzed.
        options.individuals = last & 1;
        options.convertToIndividuals = last & 2;
        options.teams = last & 4;
        options.bicycle = static_cast<TBicycleVariant>((last >> 3) % 5);
        for (const TParsedMovement &movement : ReadImportSource(file, options).movements)
            Exercise(movement);
    } catch (const EImportError &) {
    }
    return 0;
}
