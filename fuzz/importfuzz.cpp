// A libFuzzer target per import reader: the input is written as a file and read as that
// format; each movement read is built in memory and written in every export format. Only a
// crash, a sanitizer finding or an exception other than a refusal counts as a finding.

#include "exchange/exportwriter.h"
#include "exchange/importer.h"
#include "store/errors.h"
#include "store/movementfile.h"

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>

using namespace tavrin;

namespace {

const std::string &InputPath()
{
    static const std::string path = "/tmp/tavrin-fuzz-" + std::to_string(::getpid()) + TAVRIN_FUZZ_NAME;
    return path;
}

void Exercise(const TParsedMovement &parsed)
{
    const auto file = TMovementFile::CreateNew(std::string(), parsed.header);
    for (int round = 1; round <= parsed.header.Rounds; ++round)
        file->PutRound({round, parsed.header.Tables});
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
    std::FILE *file = std::fopen(InputPath().c_str(), "wb");
    if (!file)
        return 0;
    std::fwrite(data, 1, size, file);
    std::fclose(file);
    TImportOptions options;
    options.format = static_cast<TImportFormat>(TAVRIN_FUZZ_FORMAT);
    // The last byte picks the event type, so both readers of a format are fuzzed.
    options.individuals = size > 0 && (data[size - 1] & 1);
    options.convertToIndividuals = size > 0 && (data[size - 1] & 2);
    try {
        for (const TParsedMovement &movement : ReadImportFile(InputPath(), options).movements)
            Exercise(movement);
    } catch (const EImportError &) {
    }
    return 0;
}
