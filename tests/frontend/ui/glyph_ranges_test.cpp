// Every character the shipped content shows has a glyph in the interface font; one without draws as "?"
// (the highway's health hearts once did).
#include "frontend/ui/glyph_ranges.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace tarmac::frontend {
namespace {

/// The code points of UTF-8 `text`; a malformed byte reads as itself.
std::u32string decode(const std::string& text) {
    std::u32string out;
    for (std::size_t i = 0; i < text.size();) {
        auto c = static_cast<unsigned char>(text[i]);
        int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
        char32_t point = extra ? c & (0x3F >> extra) : c;
        for (int k = 1; k <= extra && i + k < text.size(); ++k)
            point = (point << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        out.push_back(point);
        i += static_cast<std::size_t>(extra) + 1;
    }
    return out;
}

TEST(GlyphRanges, EveryCharacterOfTheContentHasAGlyph) {
    EXPECT_TRUE(hasGlyph(U'A') && hasGlyph(U'×') && hasGlyph(U'–') && hasGlyph(U'♥'));
    EXPECT_FALSE(hasGlyph(U'★'));
    for (const auto& entry : std::filesystem::recursive_directory_iterator(TARMAC_CONTENT_DIR)) {
        if (entry.path().extension() != ".json") continue;
        std::ifstream in(entry.path(), std::ios::binary);
        std::string text{std::istreambuf_iterator<char>(in), {}};
        for (char32_t point : decode(text))
            if (point >= 0x20 && !hasGlyph(point))
                ADD_FAILURE() << entry.path() << " shows U+" << std::hex << static_cast<unsigned>(point)
                              << ", which the interface font lacks";
    }
}

}  // namespace
}  // namespace tarmac::frontend
