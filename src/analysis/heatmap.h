#pragma once

// The comparisons matrix as a heat map: each score coloured by how far it lies from the average
// comparison, blue where two pairs are compared too rarely, red where too often, white at the
// average; and the same picture written as a PNG file.

#include "analysis/comparisons.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tavrin {

struct TRgb {
    std::uint8_t red = 255;
    std::uint8_t green = 255;
    std::uint8_t blue = 255;
    bool operator==(const TRgb &) const = default;
};

// The largest distance of any score from the average comparison, at least 1, so that a perfectly
// even matrix is all white.
double HeatSpread(const TComparisonsTable &table);
// The colour of a score: white at `average`, full blue at average - spread, full red at
// average + spread; beyond that the full colour.
TRgb HeatColour(double score, double average, double spread);

// The picture: pair numbers along the top and the left, one square per score (the diagonal
// grey), and under it a legend bar from blue to red marked with the lowest, the average and the
// highest score it stands for. Rows of RGB bytes.
struct TRgbImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels; // width x height x 3

    void Fill(int x, int y, int w, int h, TRgb colour);
    TRgb At(int x, int y) const;
};
TRgbImage DrawHeatMap(const TComparisonsTable &table);

// A PNG file of the image (stored, uncompressed deflate blocks).
std::string EncodePng(const TRgbImage &image);
// Writes DrawHeatMap as a PNG file in place of any file there. Throws EInOutError when it
// cannot be written; nothing is left half-written.
void WriteHeatMapPng(const TComparisonsTable &table, const std::string &fileName);

} // namespace tavrin
