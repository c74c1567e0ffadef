#pragma once
// Facts about a saved screenshot that a broken renderer would get wrong: that it is not one flat colour, that
// a given colour shows, that a region holds something, and which colour a region is mostly.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "frontend/ui_layout.hpp"
#include "host/math.hpp"

namespace tarmac::test {

struct Picture {
    int width = 0, height = 0;
    /// RGB, rows from the top.
    std::vector<unsigned char> rgb;

    /// Reads a PNG; empty with a message when it cannot.
    static std::optional<Picture> load(const std::filesystem::path& file, std::string& error);
    Color at(int x, int y) const;
};

/// The number of distinct colours (in steps of 1/32) over the whole picture or a region.
int distinctColours(const Picture& p, const frontend::ScreenRect& region);
frontend::ScreenRect whole(const Picture& p);

/// Whether two colours have the same hue and saturation at any brightness, within `tolerance` of summed
/// channel shares; a near-black colour has no hue to compare.
bool sameHue(Color a, Color b, float tolerance);

/// Pixels whose hue and saturation are those of `colour`, at any brightness that lighting gives.
int pixelsOfColour(const Picture& p, Color colour, const frontend::ScreenRect& region);

/// The share 0..1 of a region's clearly coloured (not grey) pixels that have the hue of `colour`.
float shareOfColour(const Picture& p, Color colour, const frontend::ScreenRect& region);

/// The most common clearly coloured (not grey) colour of a region, in steps of 1/8; none when all is grey.
std::optional<Color> dominantColour(const Picture& p, const frontend::ScreenRect& region);

/// Mean brightness 0..1 of a region.
float brightness(const Picture& p, const frontend::ScreenRect& region);

/// Mean difference 0..1 of two pictures' pixels over a region (1 for pictures of different sizes).
float difference(const Picture& a, const Picture& b, const frontend::ScreenRect& region);

/// Pixels of a region that sit part way across a sharp step of brightness (across or down), as a smoothed
/// edge has them and a jagged one (which jumps from one side's colour to the other's) does not.
int blendedEdgePixels(const Picture& p, const frontend::ScreenRect& region);

/// A region given as a scene file gives it (anchor, offset and size at 720p), on this picture.
frontend::ScreenRect uiRegion(const Picture& p, const UiRect& rect);
/// Where the window draws an interface part of that rect that sits in no group: in the safe area.
frontend::ScreenRect partRegion(const Picture& p, const UiRect& rect);

}  // namespace tarmac::test
