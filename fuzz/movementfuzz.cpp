// The movement reader: the input is read as a movement file, analysed with the checks the
// options pick, balanced by one switch within a few candidates, saved and read back. A crash,
// a sanitizer finding, an exception other than a refusal, or a reloaded file that differs from
// the one saved is a finding.

#include "fuzzfolder.h"

#include "analysis/analysis.h"
#include "analysis/balancesearch.h"
#include "analysis/movement.h"
#include "store/errors.h"
#include "store/movementfile.h"

#include <atomic>

using namespace tavrin;

namespace {

constexpr int kMaxBalancedSize = 10;

void Balance(TMovementFile &file, std::uint8_t choice)
{
    const TMovementRecord &header = *file.GetHeader();
    if (header.MovementClass != 0 || header.Rounds > kMaxBalancedSize || header.Tables > kMaxBalancedSize)
        return;
    TBalanceOptions options;
    options.Type = (choice & 4) ? btTables : btRounds;
    options.Workers = 1;
    options.MaxCandidates = 8;
    const std::atomic<bool> stop = false;
    TBalanceSearch search(file, options);
    const TBalanceResult result = search.Run({}, stop);
    if (result.Improves())
        WriteBalanceResult(file, result);
}

void Exercise(TMovementFile &file, std::uint8_t choice)
{
    TAnalysisOptions options;
    options.CheckBoards = choice & 1;
    options.CheckTeams = choice & 2;
    options.SwitchHalfBoards = choice & 8;
    try {
        Analyze(file, options, true);
        Balance(file, choice);
    } catch (const EMovementException &) {
    } catch (const EBalanceException &) {
    } catch (const ERangeError &) {
    } catch (const EControlException &) {
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string path = (fuzz::ScratchFolder() / "M00001.mvt").string();
    fuzz::WriteBytes(path, data, size);
    const std::unique_ptr<TMovementFile> file = fuzz::LoadOrNothing([&] { return TMovementFile::Create(path); });
    if (!file)
        return 0;
    Exercise(*file, size > 0 ? data[0] : 0);
    file->Save();
    const std::string saved = fuzz::ReadBytes(path);
    const auto reloaded = TMovementFile::Create(path);
    fuzz::RequireSameLines(*file, *reloaded, "movement");
    reloaded->SetModified(true);
    reloaded->Save();
    fuzz::Require(fuzz::ReadBytes(path) == saved, "saving a reloaded movement changes the file");
    return 0;
}
