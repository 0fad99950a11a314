// The ACBLScor binary movement file: a 6-byte header, five 120-character description lines,
// for pairs a 101-byte block, then the records table by table.

#include "exchange/importsource.h"
#include "store/mvtfile.h"

namespace tavrin {

namespace {

// Records start after the header, the description lines and, for pairs, the pairs block. That is 6
// + 5 × 120 = 606 for individuals and 707 for pairs.
constexpr std::size_t kHeaderBytes = 6;
constexpr std::size_t kDescriptionLines = 5;
constexpr std::size_t kDescriptionWidth = 120;
constexpr std::size_t kPairsBlockBytes = 101;
constexpr unsigned char kIndividualsSignature = 0x55;
constexpr unsigned char kPairsSignature = 0x5D;
// Pairs files of this kind keep 25 round slots for every table.
constexpr unsigned char kPairsSlotsSignature = 0x6D;
constexpr int kFixedSlots = 25;

} // namespace

TReadResult ReadBinaryFile(const TSourceFile &file)
{
    const std::string &bytes = file.bytes();
    const auto byteAt = [&](std::size_t offset) { return static_cast<unsigned char>(bytes[offset]); };
    // failByte throws, so once the size checks below pass, every byteAt reads inside the file.
    if (bytes.size() < kHeaderBytes)
        file.failByte(bytes.size(), "the file ends inside its 6-byte header");
    const unsigned char signature = byteAt(0);
    if (signature != kIndividualsSignature && signature != kPairsSignature && signature != kPairsSlotsSignature)
        file.failByte(0, std::string(kNotAMovementFile) + ": the first byte is no movement file's");
    // Any accepted signature other than the individuals one is read as pairs. Only the slot
    // signature changes where records sit.
    const bool individuals = signature == kIndividualsSignature;

    TParsedMovement movement;
    TMovementRecord &header = movement.header;
    header = ImportHeader();
    header.MovementType = mtUndefined;
    header.MovementClass = individuals ? 1 : 0;
    // Tables and rounds are checked to 1–99 below, before any record offset is computed from them.
    header.Tables = byteAt(3);
    header.Rounds = byteAt(4);
    // The export leaves this byte 0; a movement has as many sets as rounds then.
    header.BrdSets = byteAt(5) != 0 ? byteAt(5) : header.Rounds;
    header.Players = header.Tables * (individuals ? 4 : 2);
    header.Winners = 1;
    header.BrdPerSet = 3;
    header.Name = Quoted(FileStem(file.path()));
    header.Reference = "ACBLScor";
    header.Balance = mbNotBalanced;
    if (header.Tables < 1 || header.Tables > MaxKeyNumber)
        file.failByte(3, std::to_string(header.Tables) + " tables: a movement has 1 to 99");
    if (header.Rounds < 1 || header.Rounds > MaxKeyNumber)
        file.failByte(4, std::to_string(header.Rounds) + " rounds: a movement has 1 to 99");
    // Each table takes slotCount consecutive record slots. With the 25-slot signature, the slots
    // after the last round are passed over; otherwise a table holds exactly Rounds records.
    const int slotCount = !individuals && signature == kPairsSlotsSignature ? kFixedSlots : header.Rounds;
    if (header.Rounds > slotCount)
        file.failByte(4, std::to_string(header.Rounds) + " rounds do not fit the file's 25 round slots");

    const std::size_t recordsStart = kHeaderBytes + kDescriptionLines * kDescriptionWidth
                                     + (individuals ? 0 : kPairsBlockBytes);
    const std::size_t recordBytes = individuals ? 5 : 3;
    // Example: 4 pair tables in 25 slots of 3 bytes need 707 + 4 × 25 × 3 = 1007 bytes. A shorter
    // file is refused before any record is read.
    const std::size_t needed = recordsStart + static_cast<std::size_t>(header.Tables) * slotCount * recordBytes;
    if (bytes.size() < needed)
        file.failByte(bytes.size(), "the file ends early: " + std::to_string(header.Tables) + " tables of "
                                        + std::to_string(slotCount) + " round slots need " + std::to_string(needed)
                                        + " bytes");

    // Each line is trimmed of blanks and controls, then all five are joined as quoted comma text,
    // empty ones included.
    std::vector<std::string> description;
    for (std::size_t line = 0; line < kDescriptionLines; ++line)
        description.emplace_back(TrimmedText(std::string_view(bytes).substr(kHeaderBytes + line * kDescriptionWidth,
                                                                             kDescriptionWidth)));
    header.Description = CommaTextOf(description);

    movement.tables.resize(static_cast<std::size_t>(header.Rounds) * header.Tables);
    for (int table = 1; table <= header.Tables; ++table) {
        for (int round = 1; round <= header.Rounds; ++round) {
            // The file runs table by table. With 25 slots, table 2, round 3 of a pairs file sits
            // at 707 + (25 + 2) × 3 = 788.
            const std::size_t offset = recordsStart + ((table - 1) * static_cast<std::size_t>(slotCount) + (round - 1)) * recordBytes;
            tTableRecord record{round, table, 0, 0, 0, false};
            if (individuals) {
                // Each of the four player bytes must be 0–99, so that two of them combine into one
                // number below.
                for (std::size_t seat = 0; seat < 4; ++seat) {
                    if (byteAt(offset + seat) > MaxKeyNumber)
                        file.failByte(offset + seat, "player " + std::to_string(byteAt(offset + seat))
                                                         + " is out of range 0 to 99");
                }
                // N-S joins the first and third bytes and E-W the second and fourth. Bytes 3, 7,
                // 12, 5 give N-S 312 and E-W 705.
                record.NS = byteAt(offset) * 100 + byteAt(offset + 2);
                record.EW = byteAt(offset + 1) * 100 + byteAt(offset + 3);
                record.BoardSet = byteAt(offset + 4);
            } else {
                record.NS = byteAt(offset);
                record.EW = byteAt(offset + 1);
                record.BoardSet = byteAt(offset + 2);
            }
            // Records are stored round by round, unlike the file, so the first Tables entries are
            // round 1, which WinnersOf reads.
            movement.tables[(round - 1) * static_cast<std::size_t>(header.Tables) + (table - 1)] = record;
        }
    }
    if (!individuals)
        header.Winners = WinnersOf({movement.tables.begin(), movement.tables.begin() + header.Tables});
    // The final range checks throw with the file's name prefixed.
    CheckParsedMovement(movement, file.where());
    TReadResult result;
    result.movementClass = header.MovementClass;
    result.movements.push_back(std::move(movement));
    return result;
}

} // namespace tavrin
