/*
 * Measures screenshots so that tests can check what was drawn without comparing exact images. A
 * picture is loaded once into tightly packed RGB bytes, and the measures then walk a region of it
 * pixel by pixel, reading colours as floats from 0 to 1. Regions are in pixels with y down and are
 * cut to the picture first, so one lying outside yields no pixels. Colours are compared by their
 * channel shares, which lighting hardly changes, or counted in coarse steps that swallow small
 * shading differences.
 */
#include "picture_facts.hpp"

#include <stb_image.h>

#include "frontend/ui/layout.hpp"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <tuple>

namespace tarmac::test {

std::optional<Picture> Picture::load(const std::filesystem::path& file, std::string& error) {
    int w = 0, h = 0, channels = 0;
    // Asking for 3 channels makes the decoder convert grey or transparent images, so the rest can
    // count on three bytes a pixel whatever the file holds.
    unsigned char* data = stbi_load(file.string().c_str(), &w, &h, &channels, 3);
    if (!data) {
        error = file.string() + ": " + (stbi_failure_reason() ? stbi_failure_reason() : "unreadable");
        return std::nullopt;
    }
    // The bytes are copied before the decoder's buffer is freed. Widening the width first keeps
    // the product from overflowing an int.
    Picture p{w, h, std::vector<unsigned char>(data, data + static_cast<std::size_t>(w) * h * 3)};
    stbi_image_free(data);
    return p;
}

// The position must lie inside the picture. In one 100 wide, pixel (2, 1) starts at byte (1 * 100
// + 2) * 3 = 306.
Color Picture::at(int x, int y) const {
    std::size_t i =
        (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 3;
    return {rgb[i] / 255.0f, rgb[i + 1] / 255.0f, rgb[i + 2] / 255.0f, 1};
}

namespace {
template <class F>
void each(const Picture& p, const frontend::ScreenRect& r, F f) {
    // Edges are cut down to whole pixels and the far edge is left out: x 10.6 with width 5 covers
    // columns 10 to 14.
    int x0 = std::max(0, static_cast<int>(r.x)), y0 = std::max(0, static_cast<int>(r.y));
    int x1 = std::min(p.width, static_cast<int>(r.x + r.w)),
        y1 = std::min(p.height, static_cast<int>(r.y + r.h));
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            f(p.at(x, y));
}

// A full channel would land one past the end, 1.0 * 32 = 32, so it is clamped into the last step,
// 31.
int step(float v, int steps) {
    return std::clamp(static_cast<int>(v * steps), 0, steps - 1);
}

/// Not grey and not near black.
bool clearlyColoured(Color c) {
    float hi = std::max({c.r, c.g, c.b}), lo = std::min({c.r, c.g, c.b});
    // The brightness test comes first, which also keeps black from dividing by zero. (0.5, 0.4,
    // 0.3) has a spread of 0.2 / 0.5 = 0.4 and counts; (0.5, 0.4, 0.4) has 0.2 and doesn't.
    return hi > 0.15f && (hi - lo) / hi > 0.35f;
}
}  // namespace

frontend::ScreenRect whole(const Picture& p) {
    return {0, 0, static_cast<float>(p.width), static_cast<float>(p.height)};
}

int distinctColours(const Picture& p, const frontend::ScreenRect& region) {
    std::set<std::tuple<int, int, int>> seen;
    each(p, region, [&](Color c) { seen.insert({step(c.r, 32), step(c.g, 32), step(c.b, 32)}); });
    return static_cast<int>(seen.size());
}

bool sameHue(Color a, Color b, float tolerance) {
    float sa = a.r + a.g + a.b, sb = b.r + b.g + b.b;
    // The order of the arguments matters: the first is the pixel, refused when nearly black, while
    // the second is the wanted colour and may be dark as long as it isn't black.
    if (sa < 0.1f || sb <= 0) return false;
    // Lighting scales a flat colour, so the shares of red, green and blue stay nearly the same.
    float d =
        std::fabs(a.r / sa - b.r / sb) + std::fabs(a.g / sa - b.g / sb) + std::fabs(a.b / sa - b.b / sb);
    return d < tolerance;
}

// Grey pixels aren't left out here, so a grey colour can be counted too.
int pixelsOfColour(const Picture& p, Color colour, const frontend::ScreenRect& region) {
    int n = 0;
    each(p, region, [&](Color c) {
        if (sameHue(c, colour, 0.06f)) ++n;
    });
    return n;
}

float shareOfColour(const Picture& p, Color colour, const frontend::ScreenRect& region) {
    int coloured = 0, matching = 0;
    each(p, region, [&](Color c) {
        if (!clearlyColoured(c)) return;
        ++coloured;
        if (sameHue(c, colour, 0.1f)) ++matching;
    });
    // A region without coloured pixels has a share of 0, not a division by zero.
    return coloured ? static_cast<float>(matching) / static_cast<float>(coloured) : 0;
}

std::optional<Color> dominantColour(const Picture& p, const frontend::ScreenRect& region) {
    std::map<std::tuple<int, int, int>, int> counts;
    each(p, region, [&](Color c) {
        if (clearlyColoured(c)) ++counts[{step(c.r, 8), step(c.g, 8), step(c.b, 8)}];
    });
    if (counts.empty()) return std::nullopt;
    // On a tie the first entry in the map's order wins, the one with the lowest red step, then
    // green, then blue.
    auto best =
        std::max_element(counts.begin(), counts.end(), [](auto& a, auto& b) { return a.second < b.second; });
    auto [r, g, b] = best->first;
    // The middle of the step stands for all the colours in it: step 7 of 8 gives 7.5 / 8 = 0.9375.
    return Color{(static_cast<float>(r) + 0.5f) / 8, (static_cast<float>(g) + 0.5f) / 8,
                 (static_cast<float>(b) + 0.5f) / 8, 1};
}

float brightness(const Picture& p, const frontend::ScreenRect& region) {
    double sum = 0;
    long n = 0;
    each(p, region, [&](Color c) {
        sum += (c.r + c.g + c.b) / 3;
        ++n;
    });
    return n ? static_cast<float>(sum / static_cast<double>(n)) : 0;
}

float difference(const Picture& a, const Picture& b, const frontend::ScreenRect& region) {
    if (a.width != b.width || a.height != b.height) return 1;
    double sum = 0;
    long n = 0;
    int x0 = std::max(0, static_cast<int>(region.x)), y0 = std::max(0, static_cast<int>(region.y));
    int x1 = std::min(a.width, static_cast<int>(region.x + region.w));
    int y1 = std::min(a.height, static_cast<int>(region.y + region.h));
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            Color p = a.at(x, y), q = b.at(x, y);
            sum += (std::fabs(p.r - q.r) + std::fabs(p.g - q.g) + std::fabs(p.b - q.b)) / 3;
            ++n;
        }
    // A region that misses the pictures gives 0, the same as two equal pictures, so a caller must
    // pass one that overlaps them.
    return n ? static_cast<float>(sum / static_cast<double>(n)) : 0;
}

int blendedEdgePixels(const Picture& p, const frontend::ScreenRect& region) {
    auto luma = [&](int x, int y) {
        Color c = p.at(x, y);
        return 0.3f * c.r + 0.59f * c.g + 0.11f * c.b;
    };
    // A quarter of the way from either side at least: not one side's colour shaded a little.
    auto between = [](float a, float middle, float b) {
        // With sides of 0.2 and 0.8 the step is 0.6 and a quarter of it 0.15, so a middle of 0.5
        // counts and one of 0.3, only 0.1 from its side, doesn't.
        float step = std::fabs(b - a);
        return step > 0.2f && std::min(std::fabs(middle - a), std::fabs(middle - b)) > step / 4;
    };
    // The outermost rows and columns are skipped because each pixel is compared with its four
    // neighbours.
    int x0 = std::max(1, static_cast<int>(region.x)), y0 = std::max(1, static_cast<int>(region.y));
    int x1 = std::min(p.width - 1, static_cast<int>(region.x + region.w)),
        y1 = std::min(p.height - 1, static_cast<int>(region.y + region.h));
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            float middle = luma(x, y);
            if (between(luma(x - 1, y), middle, luma(x + 1, y)) ||
                between(luma(x, y - 1), middle, luma(x, y + 1)))
                ++n;
        }
    return n;
}

frontend::ScreenRect uiRegion(const Picture& p, const UiRect& rect) {
    return frontend::place(rect, {static_cast<float>(p.width), static_cast<float>(p.height)});
}

frontend::ScreenRect partRegion(const Picture& p, const UiRect& rect) {
    Vec2 size{static_cast<float>(p.width), static_cast<float>(p.height)};
    // The scale comes from the whole picture's size, though the rect is anchored within the safe
    // area.
    return frontend::placeIn(frontend::safeArea(size), rect, frontend::uiScale(size));
}

}  // namespace tarmac::test
