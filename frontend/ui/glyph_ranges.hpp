#pragma once
/// The characters the interface font is built with, as pairs of first and last code points. A character of
/// a caption outside them draws as "?", so every text the content and the window show must fall inside.
#include <array>
#include <cstdint>

namespace tarmac::frontend {

inline constexpr std::array<std::uint16_t, 9> kInterfaceGlyphs{
    0x0020, 0x00FF,  // Latin and Latin-1: letters, digits, the multiplication sign
    0x2010, 0x2027,  // dashes, quotes and the ellipsis
    0x2665, 0x2665,  // the heart of the highway's health marks
    0,
};

/// True when `codePoint` lies in one of the ranges.
constexpr bool hasGlyph(char32_t codePoint) {
    for (std::size_t i = 0; i + 1 < kInterfaceGlyphs.size(); i += 2)
        if (codePoint >= kInterfaceGlyphs[i] && codePoint <= kInterfaceGlyphs[i + 1]) return true;
    return false;
}

}  // namespace tarmac::frontend
