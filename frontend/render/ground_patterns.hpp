#pragma once
/// The procedural prints laid over ground and walls: asphalt, kerb, grass, pavement and building fronts with
/// windows. Each is a square picture that tiles seamlessly, made by code at start; the renderer mipmaps them.
#include <cstdint>
#include <vector>

#include "host/render.hpp"

namespace tarmac::frontend {

/// Pixels along each side of a pattern.
constexpr int kPatternSize = 256;

/// Metres of world one tile of the pattern covers.
float patternTileMetres(Pattern pattern);

/// RGBA rows, `kPatternSize` square. The colour multiplies the material's, with 128 for "as it is", so a
/// surface keeps its material's colour on average; alpha marks window glass (255) on building fronts and is 0
/// elsewhere.
std::vector<std::uint8_t> patternPixels(Pattern pattern);

}  // namespace tarmac::frontend
