// The procedural prints: each tiles without a seam, keeps its material's colour on average, and shows what
// it is meant to.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "frontend/render/ground_patterns.hpp"

namespace tarmac::frontend {
namespace {

struct Stats {
    double mean = 0;
    double spread = 0;
    double windows = 0;
};

int at(const std::vector<std::uint8_t>& p, int x, int y, int channel) {
    return p[static_cast<std::size_t>((y * kPatternSize + x) * 4 + channel)];
}

/// The mean and spread of the colour's brightness over the wall, and the share of window pixels.
Stats stats(const std::vector<std::uint8_t>& p) {
    Stats s;
    double sum = 0, square = 0, walls = 0;
    for (int y = 0; y < kPatternSize; ++y)
        for (int x = 0; x < kPatternSize; ++x) {
            if (at(p, x, y, 3)) {
                ++s.windows;
                continue;
            }
            double v = (at(p, x, y, 0) + at(p, x, y, 1) + at(p, x, y, 2)) / 3.0;
            sum += v;
            square += v * v;
            ++walls;
        }
    s.mean = sum / walls;
    s.spread = std::sqrt(square / walls - s.mean * s.mean);
    s.windows /= kPatternSize * kPatternSize;
    return s;
}

/// The mean step in colour between neighbouring pixels, across the picture's wrap (from its last column and
/// row to its first) or inside it.
double step(const std::vector<std::uint8_t>& p, bool acrossWrap) {
    double sum = 0;
    int n = 0;
    for (int i = 0; i < kPatternSize; ++i)
        for (int c = 0; c < 3; ++c) {
            int from = acrossWrap ? kPatternSize - 1 : kPatternSize / 2 - 1;
            int to = acrossWrap ? 0 : kPatternSize / 2;
            sum +=
                std::abs(at(p, from, i, c) - at(p, to, i, c)) + std::abs(at(p, i, from, c) - at(p, i, to, c));
            n += 2;
        }
    return sum / n;
}

TEST(GroundPatterns, EachTilesWithoutASeamAndShowsItsMaterialsColour) {
    for (Pattern pattern :
         {Pattern::Asphalt, Pattern::Kerb, Pattern::Grass, Pattern::Pavement, Pattern::Facade}) {
        SCOPED_TRACE(static_cast<int>(pattern));
        auto pixels = patternPixels(pattern);
        ASSERT_EQ(pixels.size(), static_cast<std::size_t>(kPatternSize * kPatternSize * 4));
        // 128 shows the material's colour as it is; a kerb prints its own red bands over a white material.
        Stats s = stats(pixels);
        if (pattern != Pattern::Kerb) {
            EXPECT_GT(s.mean, 95);
            EXPECT_LT(s.mean, 150);
        }
        // A print a player can see, not a flat colour.
        EXPECT_GT(s.spread, 3);
        // The wrap is no harsher than a step in the middle of the picture.
        EXPECT_LE(step(pixels, true), step(pixels, false) * 1.5 + 2);
        EXPECT_GT(patternTileMetres(pattern), 0);
    }
}

TEST(GroundPatterns, OnlyBuildingFrontsHaveWindowsAndKerbsAreRedAndWhite) {
    EXPECT_GT(stats(patternPixels(Pattern::Facade)).windows, 0.2);
    EXPECT_LT(stats(patternPixels(Pattern::Facade)).windows, 0.5);
    for (Pattern pattern : {Pattern::Asphalt, Pattern::Kerb, Pattern::Grass, Pattern::Pavement})
        EXPECT_EQ(stats(patternPixels(pattern)).windows, 0) << static_cast<int>(pattern);

    auto kerb = patternPixels(Pattern::Kerb);
    int red = 0, white = 0;
    for (int i = 0; i < kPatternSize * kPatternSize; ++i) {
        int r = kerb[static_cast<std::size_t>(i * 4)], g = kerb[static_cast<std::size_t>(i * 4 + 1)];
        red += r > 3 * g;
        white += std::abs(r - g) < 10;
    }
    EXPECT_GT(red, kPatternSize * kPatternSize / 3);
    EXPECT_GT(white, kPatternSize * kPatternSize / 3);
}

}  // namespace
}  // namespace tarmac::frontend
