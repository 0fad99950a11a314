/*
 * Draws the comparisons table as a heat map and writes it as a PNG with no outside library.
 * HeatSpread and HeatColour map each score to a colour. DrawHeatMap lays out the number labels,
 * the cells and the legend in a TRgbImage using a tiny dot font. EncodePng wraps the pixel rows in
 * PNG chunks whose zlib stream uses only stored, uncompressed deflate blocks.
 */
#include "analysis/heatmap.h"

#include "store/textfile.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace tavrin {

namespace {

// Cell pitch in pixels; each square is drawn kCell - 1 wide, which leaves a one-pixel white line
// between cells.
constexpr int kCell = 14;
constexpr int kScale = 2; // glyph pixels per font dot
constexpr int kGlyphWidth = 3;
constexpr int kGlyphHeight = 5;
constexpr int kGap = 2;
constexpr int kMargin = 6;
constexpr int kLegendHeight = 14;
constexpr TRgb kBlack{0, 0, 0};
constexpr TRgb kGrey{200, 200, 200};

// A 3 x 5 dot font of the characters the picture writes; each row is three bits, left first.
std::array<std::uint8_t, kGlyphHeight> Glyph(char c)
{
    switch (c) {
    case '0': return {7, 5, 5, 5, 7};
    case '1': return {2, 6, 2, 2, 7};
    case '2': return {7, 1, 7, 4, 7};
    case '3': return {7, 1, 7, 1, 7};
    case '4': return {5, 5, 7, 1, 1};
    case '5': return {7, 4, 7, 1, 7};
    case '6': return {7, 4, 7, 5, 7};
    case '7': return {7, 1, 1, 1, 1};
    case '8': return {7, 5, 7, 5, 7};
    case '9': return {7, 5, 7, 1, 7};
    case '.': return {0, 0, 0, 0, 2};
    case '-': return {0, 0, 7, 0, 0};
    default: return {0, 0, 0, 0, 0};
    }
}

// Each character takes 3 x 2 + 2 = 8 pixels with no gap after the last, so "12" is 14 pixels wide.
int TextWidth(const std::string &text)
{
    return text.empty() ? 0 : static_cast<int>(text.size()) * (kGlyphWidth * kScale + kGap) - kGap;
}

void DrawText(TRgbImage &image, int x, int y, const std::string &text)
{
    for (const char c : text) {
        const auto rows = Glyph(c);
        for (int row = 0; row < kGlyphHeight; ++row) {
            for (int dot = 0; dot < kGlyphWidth; ++dot) {
                // 4 >> dot picks bit 4 for the left dot, 2 for the middle and 1 for the right;
                // each dot becomes a kScale x kScale square.
                if (rows[row] & (4 >> dot))
                    image.Fill(x + dot * kScale, y + row * kScale, kScale, kScale, kBlack);
            }
        }
        x += kGlyphWidth * kScale + kGap;
    }
}

std::string OneDecimal(double value)
{
    const long tenths = std::lround(value * 10.0);
    std::string text = std::to_string(std::labs(tenths) / 10) + "." + std::to_string(std::labs(tenths) % 10);
    return tenths < 0 ? "-" + text : text;
}

// The table is built once on the first call. The checksum covers the bytes from `from` to the end,
// which lets PutChunk include the chunk type and data but not the length before them.
std::uint32_t Crc32(const std::string &bytes, std::size_t from)
{
    static const auto table = [] {
        std::array<std::uint32_t, 256> values{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            values[n] = c;
        }
        return values;
    }();
    std::uint32_t crc = 0xFFFFFFFFu;
    for (std::size_t i = from; i < bytes.size(); ++i)
        crc = table[(crc ^ static_cast<std::uint8_t>(bytes[i])) & 0xFF] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}

void PutBigEndian(std::string &out, std::uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<char>((value >> shift) & 0xFF));
}

// A chunk is its data length, the four-byte type, the data, then the CRC of the type and data, all
// big-endian.
void PutChunk(std::string &out, const char *type, const std::string &data)
{
    PutBigEndian(out, static_cast<std::uint32_t>(data.size()));
    const std::size_t start = out.size();
    out.append(type, 4);
    out += data;
    PutBigEndian(out, Crc32(out, start));
}

// A zlib stream of stored deflate blocks.
std::string StoredZlib(const std::string &raw)
{
    std::string out("\x78\x01", 2);
    constexpr std::size_t kBlock = 65535;
    std::size_t position = 0;
    // A do-while loop, so empty input still produces one final, empty block. Input of 70000 bytes
    // gives a 65535-byte block and then a final block of 4465 bytes.
    do {
        const std::size_t length = std::min(kBlock, raw.size() - position);
        const bool last = position + length == raw.size();
        out.push_back(last ? 1 : 0);
        // The block length is written low byte first, followed by its ones' complement, as a
        // stored block requires.
        out.push_back(static_cast<char>(length & 0xFF));
        out.push_back(static_cast<char>(length >> 8));
        out.push_back(static_cast<char>(~length & 0xFF));
        out.push_back(static_cast<char>((~length >> 8) & 0xFF));
        out.append(raw, position, length);
        position += length;
    } while (position < raw.size());
    // The checksum that ends the zlib stream is computed over the raw bytes only and written
    // big-endian.
    std::uint32_t a = 1;
    std::uint32_t b = 0;
    for (const char c : raw) {
        a = (a + static_cast<std::uint8_t>(c)) % 65521;
        b = (b + a) % 65521;
    }
    PutBigEndian(out, (b << 16) | a);
    return out;
}

} // namespace

// Diagonal entries are empty and skipped; a larger distance anywhere widens the colour scale for
// the whole picture and the legend.
double HeatSpread(const TComparisonsTable &table)
{
    double spread = 1.0;
    for (const auto &row : table.Scores) {
        for (const std::optional<int> &score : row) {
            if (score)
                spread = std::max(spread, std::abs(*score - table.AverageComparison));
        }
    }
    return spread;
}

TRgb HeatColour(double score, double average, double spread)
{
    // With average 4 and spread 2, a score of 5 gives heat 0.5 and fade 128, so {255, 128, 128}, a
    // light red. A spread of zero or less is treated as 1.
    const double heat = std::clamp((score - average) / (spread > 0 ? spread : 1.0), -1.0, 1.0);
    const auto fade = static_cast<std::uint8_t>(std::lround(255.0 * (1.0 - std::abs(heat))));
    if (heat >= 0)
        return {255, fade, fade};
    return {fade, fade, 255};
}

// Clips the rectangle to the image, so labels or cells that reach past an edge are cut rather than
// written out of bounds.
void TRgbImage::Fill(int x, int y, int w, int h, TRgb colour)
{
    for (int row = std::max(y, 0); row < std::min(y + h, height); ++row) {
        for (int col = std::max(x, 0); col < std::min(x + w, width); ++col) {
            const std::size_t at = (static_cast<std::size_t>(row) * width + col) * 3;
            pixels[at] = colour.red;
            pixels[at + 1] = colour.green;
            pixels[at + 2] = colour.blue;
        }
    }
}

// Pixels are stored row by row, three bytes per pixel in red, green, blue order.
TRgb TRgbImage::At(int x, int y) const
{
    const std::size_t at = (static_cast<std::size_t>(y) * width + x) * 3;
    return {pixels[at], pixels[at + 1], pixels[at + 2]};
}

TRgbImage DrawHeatMap(const TComparisonsTable &table)
{
    const int players = table.Players;
    // The left label column is as wide as the widest pair number. With zero players, "1" sets its
    // width. With 10 players: label 16, left 22, top 18, and the matrix is 140 pixels square.
    const int label = TextWidth(std::to_string(std::max(players, 1))) + kGap;
    const int textHeight = kGlyphHeight * kScale;
    const int left = kMargin + label;
    const int top = kMargin + textHeight + kGap;
    const int matrix = players * kCell;
    const double average = table.AverageComparison;
    const double spread = HeatSpread(table);
    const std::string low = OneDecimal(average - spread);
    const std::string middle = OneDecimal(average);
    const std::string high = OneDecimal(average + spread);
    const int legendWidth = std::max(matrix, TextWidth(low) + TextWidth(middle) + TextWidth(high) + 4 * kGap);

    TRgbImage image;
    image.width = left + legendWidth + kMargin;
    image.height = top + matrix + kMargin + kLegendHeight + kGap + textHeight + kMargin;
    image.pixels.assign(static_cast<std::size_t>(image.width) * image.height * 3, 255);

    for (int pair = 1; pair <= players; ++pair) {
        const std::string number = std::to_string(pair);
        const int offset = (pair - 1) * kCell;
        // With more than 20 players only odd numbers are labelled, so that neighbouring labels do
        // not overlap.
        if (pair % 2 == 1 || players <= 20) {
            DrawText(image, left + offset + (kCell - TextWidth(number)) / 2, kMargin, number);
            DrawText(image, kMargin + label - kGap - TextWidth(number), top + offset + (kCell - textHeight) / 2, number);
        }
        for (int other = 1; other <= players; ++other) {
            const std::optional<int> &score = table.Scores[pair - 1][other - 1];
            const TRgb colour = score ? HeatColour(*score, average, spread) : kGrey;
            image.Fill(left + (other - 1) * kCell, top + offset, kCell - 1, kCell - 1, colour);
        }
    }

    const int legendTop = top + matrix + kMargin;
    for (int x = 0; x < legendWidth; ++x) {
        // Column x maps linearly from average - spread at the left edge to average + spread at the
        // right edge. The max with 1 keeps a one-column legend from dividing by zero.
        const double score = average - spread + 2.0 * spread * x / std::max(legendWidth - 1, 1);
        image.Fill(left + x, legendTop, 1, kLegendHeight, HeatColour(score, average, spread));
    }
    const int textTop = legendTop + kLegendHeight + kGap;
    DrawText(image, left, textTop, low);
    DrawText(image, left + (legendWidth - TextWidth(middle)) / 2, textTop, middle);
    DrawText(image, left + legendWidth - TextWidth(high), textTop, high);
    return image;
}

std::string EncodePng(const TRgbImage &image)
{
    // Writes the fixed signature, an IHDR holding width, height and the RGB format, one IDAT with
    // all the rows, and an empty IEND.
    std::string out("\x89PNG\r\n\x1a\n", 8);
    std::string header;
    PutBigEndian(header, static_cast<std::uint32_t>(image.width));
    PutBigEndian(header, static_cast<std::uint32_t>(image.height));
    header += std::string("\x08\x02\x00\x00\x00", 5); // 8-bit RGB, no interlace
    PutChunk(out, "IHDR", header);
    std::string raw;
    raw.reserve(static_cast<std::size_t>(image.height) * (1 + image.width * 3));
    for (int row = 0; row < image.height; ++row) {
        // Each row starts with filter byte 0, meaning the row's bytes are stored unfiltered.
        raw.push_back(0);
        const auto *begin = image.pixels.data() + static_cast<std::size_t>(row) * image.width * 3;
        raw.append(reinterpret_cast<const char *>(begin), static_cast<std::size_t>(image.width) * 3);
    }
    PutChunk(out, "IDAT", StoredZlib(raw));
    PutChunk(out, "IEND", std::string());
    return out;
}

// Draws and encodes the whole file in memory before anything is written to disk.
void WriteHeatMapPng(const TComparisonsTable &table, const std::string &fileName)
{
    WriteFileAtomically(fileName, EncodePng(DrawHeatMap(table)));
}

} // namespace tavrin
