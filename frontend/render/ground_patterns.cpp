/*
 * Paints each pattern on the CPU, one texel at a time. For each pixel `patternPixels` calls the
 * painter for the pattern, which returns colour factors around 1 built from `noise` and `hash`,
 * and scales them into bytes. Seeds are fixed and nothing is kept between calls, so a pattern
 * comes out the same each time. The pictures tile because `noise` wraps its lattice and the bands,
 * slabs and windows repeat a whole number of times across `kPatternSize`.
 */
#include "frontend/render/ground_patterns.hpp"

#include <algorithm>
#include <cmath>

namespace tarmac::frontend {

namespace {

/// A repeatable number in [0, 1) for a lattice point.
float hash(int x, int y, int seed) {
    // Unsigned arithmetic, because the products overflow and must wrap; signed overflow would be
    // undefined.
    auto h = static_cast<std::uint32_t>(x) * 0x8da6b343u ^ static_cast<std::uint32_t>(y) * 0xd8163841u ^
             static_cast<std::uint32_t>(seed) * 0xcb1ab31fu;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    // The low 24 bits fit a float exactly, so the largest result is just under 1 and is never
    // rounded up to it.
    return static_cast<float>(h & 0xffffffu) / 16777216.0f;
}

/// Smooth noise in [0, 1) with `cells` lattice cells across the picture, wrapping at its edges so it tiles.
float noise(int px, int py, int cells, int seed) {
    // With 4 cells, px 100 gives 1.5625: lattice column 1, and 0.5625 of the way to column 2.
    float fx = static_cast<float>(px) * static_cast<float>(cells) / kPatternSize;
    float fy = static_cast<float>(py) * static_cast<float>(cells) / kPatternSize;
    int x0 = static_cast<int>(fx), y0 = static_cast<int>(fy);
    float tx = fx - static_cast<float>(x0), ty = fy - static_cast<float>(y0);
    // Eases the blend so its slope is zero at both ends; a straight blend would show creases along
    // the lattice lines.
    tx = tx * tx * (3 - 2 * tx);
    ty = ty * ty * (3 - 2 * ty);
    // The remainder makes the picture tile: with 4 cells, px 255 lies between columns 3 and 4, and
    // column 4 reads as column 0.
    auto at = [&](int x, int y) { return hash(x % cells, y % cells, seed); };
    float top = at(x0, y0) + (at(x0 + 1, y0) - at(x0, y0)) * tx;
    float bottom = at(x0, y0 + 1) + (at(x0 + 1, y0 + 1) - at(x0, y0 + 1)) * tx;
    return top + (bottom - top) * ty;
}

struct Texel {
    float r, g, b;
    // Any value above 0 marks glass and becomes alpha 255; painters that give three values leave
    // it at 0.
    float window = 0;
};

Texel grey(float v) {
    return {v, v, v};
}

Texel asphalt(int x, int y) {
    float blotch = noise(x, y, 4, 1) - 0.5f;
    float grain = noise(x, y, 64, 2) - 0.5f;
    // Hashed for each pixel without blending, so specks are single texels: about 1.5% light and 1%
    // dark.
    float speck = hash(x, y, 3);
    float v = 1 + 0.12f * blotch + 0.16f * grain;
    if (speck > 0.985f) v += 0.35f;
    if (speck < 0.01f) v -= 0.3f;
    return grey(v);
}

// A band is 64 pixels of x + y. Crossing the tile adds 256, which is four bands, an even number,
// so red meets red at the edges.
Texel kerb(int x, int y) {
    // Diagonal bands, four to a tile, so they cross a kerb whichever way it runs.
    bool red = ((x + y) / (kPatternSize / 4)) % 2 == 1;
    float wear = 0.94f + 0.1f * noise(x, y, 32, 4);
    return red ? Texel{0.9f * wear, 0.12f * wear, 0.1f * wear} : grey(wear);
}

Texel grass(int x, int y) {
    float patch = noise(x, y, 4, 5) - 0.5f;
    float blades = noise(x, y, 96, 6) - 0.5f;
    // Stays within about 0.79 to 1.21, centred on 1 to keep the material's own brightness.
    float v = 1 + 0.3f * blades + 0.12f * patch;
    // Drier patches lean yellow.
    return {v * (1 + 0.25f * patch), v, v * (1 - 0.2f * patch)};
}

Texel pavement(int x, int y) {
    constexpr int kSlab = kPatternSize / 4;
    int sx = x / kSlab, sy = y / kSlab;
    int ix = x % kSlab, iy = y % kSlab;
    // Joints run along only two sides of a slab, so neighbours share one joint two pixels wide,
    // also across the tile's edge.
    if (ix < 2 || iy < 2) return grey(0.62f);
    // Hashed by slab and not by pixel, which gives each slab one tone of its own.
    float slab = 0.94f + 0.12f * hash(sx, sy, 7);
    return grey(slab + 0.1f * (noise(x, y, 64, 8) - 0.5f));
}

Texel facade(int x, int y) {
    // Two windows across and two floors up: each cell a window in a wall, a dark band under each floor.
    constexpr int kCell = kPatternSize / 2;
    int ix = x % kCell, iy = y % kCell;
    float wall = 1 + 0.08f * (noise(x, y, 48, 9) - 0.5f);
    if (iy < 6) return grey(0.72f * wall);
    bool window = ix >= 28 && ix < 100 && iy >= 30 && iy < 104;
    bool frame = ix >= 24 && ix < 104 && iy >= 26 && iy < 108;
    // Tested before the frame, whose rectangle also covers the glass; what remains of it is a
    // border four pixels wide.
    if (window) return {1, 1, 1, 1};
    return grey((frame ? 0.8f : 1.0f) * wall);
}

}  // namespace

float patternTileMetres(Pattern pattern) {
    switch (pattern) {
        case Pattern::Asphalt:
            return 4;
        case Pattern::Kerb:
            return 2;
        case Pattern::Grass:
            return 5;
        case Pattern::Pavement:
            return 3;
        case Pattern::Facade:
            return 6;
        case Pattern::None:
            break;
    }
    return 1;
}

std::vector<std::uint8_t> patternPixels(Pattern pattern) {
    std::vector<std::uint8_t> out(static_cast<std::size_t>(kPatternSize * kPatternSize * 4));
    // A factor of 1 becomes 128 and 1.5 becomes 192. The clamp comes before the cast, since
    // converting a float outside the byte's range is undefined.
    auto byte = [](float v) { return static_cast<std::uint8_t>(std::clamp(v * 128.0f, 0.0f, 255.0f)); };
    for (int y = 0; y < kPatternSize; ++y)
        for (int x = 0; x < kPatternSize; ++x) {
            // `Pattern::None` keeps this value, so its picture is an even 128 that leaves the
            // material unchanged.
            Texel t = grey(1);
            switch (pattern) {
                case Pattern::Asphalt:
                    t = asphalt(x, y);
                    break;
                case Pattern::Kerb:
                    t = kerb(x, y);
                    break;
                case Pattern::Grass:
                    t = grass(x, y);
                    break;
                case Pattern::Pavement:
                    t = pavement(x, y);
                    break;
                case Pattern::Facade:
                    t = facade(x, y);
                    break;
                case Pattern::None:
                    break;
            }
            std::uint8_t* p = &out[static_cast<std::size_t>((y * kPatternSize + x) * 4)];
            p[0] = byte(t.r);
            p[1] = byte(t.g);
            p[2] = byte(t.b);
            p[3] = t.window > 0 ? 255 : 0;
        }
    return out;
}

}  // namespace tarmac::frontend
