/*
 * Pure rectangle arithmetic in window pixels with y down, keeping no state between calls. The
 * window rects and `anchored` scale their 720p measures themselves, while `cut`, `stack`, `flow`
 * and `grid` use sizes and gaps as given, so callers scale those first. `cut` is the one that
 * changes its input, which lets a caller carve an area up strip by strip.
 */
#include "frontend/ui/layout.hpp"

#include <algorithm>
#include <cmath>

namespace tarmac::frontend {

namespace {

// Goes negative when `run` is longer than `space` and is not aligned to the start: a run of 140 in
// 100 starts at -20 centred and at -40 end-aligned, so the overflow stays visible in the rects.
float startOf(float space, float run, Align a) {
    switch (a) {
        case Align::Start:
            return 0;
        case Align::Center:
            return (space - run) / 2;
        case Align::End:
            return space - run;
    }
    return 0;
}

}  // namespace

ScreenRect bannerStrip(Vec2 screen) {
    return {0, 0, screen.x, kBannerStripHeight * uiScale(screen)};
}

// The top inset is the banner strip alone, with no margin added to it: 1280x720 at scale 1 gives
// {12, 56, 1256, 652}. A window smaller than its insets yields a zero size, not a negative one.
ScreenRect safeArea(Vec2 screen) {
    float s = uiScale(screen), m = kSafeMargin * s, top = kBannerStripHeight * s;
    return {m, top, std::max(0.0f, screen.x - 2 * m), std::max(0.0f, screen.y - top - m)};
}

bool overlaps(const ScreenRect& a, const ScreenRect& b) {
    // Rects that meet within a quarter pixel of rounding only touch.
    constexpr float kSlack = 0.25f;
    // The size tests are not redundant: a rect of zero width in the middle of another passes all
    // four edge tests, yet covers nothing.
    return a.x + kSlack < b.x + b.w && b.x + kSlack < a.x + a.w && a.y + kSlack < b.y + b.h &&
           b.y + kSlack < a.y + a.h && a.w > 0 && a.h > 0 && b.w > 0 && b.h > 0;
}

bool inside(const ScreenRect& inner, const ScreenRect& outer) {
    constexpr float kSlack = 0.25f;
    return inner.x >= outer.x - kSlack && inner.y >= outer.y - kSlack &&
           inner.x + inner.w <= outer.x + outer.w + kSlack && inner.y + inner.h <= outer.y + outer.h + kSlack;
}

ScreenRect anchored(const ScreenRect& parent, const Anchors& a, float scale) {
    // Solves one axis at a time, so a rect may stretch across its parent and still have a fixed
    // height.
    auto span = [&](float origin, float length, float from, float to, float size, float& start,
                    float& extent) {
        // Where the anchors differ, `size` is ignored on this axis and the two may come in either
        // order. The comparison is exact, so even a tiny difference means stretching.
        if (from != to) {
            start = origin + std::min(from, to) * length;
            extent = std::fabs(to - from) * length;
        } else {
            extent = size * scale;
            // The fraction applies to the free space, which makes the anchor the pivot too: 50
            // pixels in a parent of 200 start at 0, 75 or 150 for anchors 0, 0.5 and 1.
            start = origin + from * (length - extent);
        }
    };
    ScreenRect r;
    span(parent.x, parent.w, a.from.x, a.to.x, a.size.x, r.x, r.w);
    // Fractions count up from the bottom; the rect counts down from the top.
    float up = 0;
    // Solved from origin 0 as a height above the parent's bottom, then flipped: a rect 20 high at
    // anchor 0 in a parent 100 high lands 80 below the parent's top. The y offset is subtracted
    // later for the same reason.
    span(0, parent.h, a.from.y, a.to.y, a.size.y, up, r.h);
    r.y = parent.y + parent.h - up - r.h;
    r.x += a.offset.x * scale;
    r.y -= a.offset.y * scale;
    return r;
}

ScreenRect cut(ScreenRect& rest, Side side, float amount, float gap) {
    bool across = side == Side::Left || side == Side::Right;
    float room = across ? rest.w : rest.h;
    amount = std::clamp(amount, 0.0f, room);
    // The gap gives way before the strip does: cutting 90 with a gap of 20 from 100 returns a
    // strip of 90 and leaves `rest` at 0, not at -10.
    float taken = std::min(room, amount + gap);
    ScreenRect strip = rest;
    switch (side) {
        case Side::Left:
            strip.w = amount;
            rest.x += taken;
            rest.w -= taken;
            break;
        case Side::Right:
            strip.x = rest.x + rest.w - amount;
            strip.w = amount;
            rest.w -= taken;
            break;
        case Side::Top:
            strip.h = amount;
            rest.y += taken;
            rest.h -= taken;
            break;
        case Side::Bottom:
            strip.y = rest.y + rest.h - amount;
            strip.h = amount;
            rest.h -= taken;
            break;
    }
    return strip;
}

std::vector<ScreenRect> stack(const ScreenRect& area, Axis axis, const ItemSizes& items, float gap,
                              Align along) {
    bool row = axis == Axis::Row;
    float run = 0;
    for (Vec2 size : items)
        run += row ? size.x : size.y;
    // There is one gap fewer than there are items; the `max` keeps an empty list from wrapping the
    // unsigned subtraction.
    run += gap * static_cast<float>(std::max<std::size_t>(items.size(), 1) - 1);
    float at = startOf(row ? area.w : area.h, run, along);
    std::vector<ScreenRect> out;
    out.reserve(items.size());
    for (Vec2 size : items) {
        if (row)
            out.push_back({area.x + at, area.y + (area.h - size.y) / 2, size.x, size.y});
        else
            out.push_back({area.x + (area.w - size.x) / 2, area.y + at, size.x, size.y});
        at += (row ? size.x : size.y) + gap;
    }
    return out;
}

std::vector<ScreenRect> flow(const ScreenRect& area, const ItemSizes& items, float gap, Align along,
                             const std::vector<bool>& breaks) {
    // `breaks` may be shorter than `items`; entries past its end count as unmarked, which makes
    // the empty default valid.
    auto breaksBefore = [&](std::size_t i) { return i < breaks.size() && breaks[i]; };
    std::vector<ScreenRect> out;
    out.reserve(items.size());
    float top = area.y;
    std::size_t first = 0;
    while (first < items.size()) {
        // Take as many items as fit on this line (always at least one), then place them.
        std::size_t end = first + 1;
        float run = items[first].x, tallest = items[first].y;
        // With an area 100 wide and a gap of 10, items of 40, 40 and 40 make a line of 90 and then
        // a line of one, as a third would reach 140. The quarter pixel keeps rounding from
        // wrapping a line that fits exactly.
        while (end < items.size() && !breaksBefore(end) && run + gap + items[end].x <= area.w + 0.25f) {
            run += gap + items[end].x;
            tallest = std::max(tallest, items[end].y);
            ++end;
        }
        float x = area.x + startOf(area.w, run, along);
        for (std::size_t i = first; i < end; ++i) {
            out.push_back({x, top + (tallest - items[i].y) / 2, items[i].x, items[i].y});
            x += items[i].x + gap;
        }
        top += tallest + gap;
        first = end;
    }
    return out;
}

int gridColumns(const ScreenRect& area, Vec2 cell, float gap) {
    if (cell.x <= 0) return 1;
    // n cells have only n - 1 gaps, so one gap is added to the width before dividing: 320 across
    // with cells of 100 and a gap of 10 gives 330 / 110 = 3.
    return std::max(1, static_cast<int>(std::floor((area.w + gap) / (cell.x + gap))));
}

std::vector<ScreenRect> grid(const ScreenRect& area, Vec2 cell, float gap, int count, Side from) {
    std::vector<ScreenRect> out;
    if (count <= 0) return out;
    // As few rows as fit, with the cells shared out evenly between them.
    int rows = (count + gridColumns(area, cell, gap) - 1) / gridColumns(area, cell, gap);
    // Both divisions round up. Five cells where four fit across need two rows, which then take
    // three columns, giving lines of 3 and 2 instead of 4 and 1.
    int columns = (count + rows - 1) / rows;
    float width = static_cast<float>(columns) * (cell.x + gap) - gap;
    float height = static_cast<float>(rows) * (cell.y + gap) - gap;
    float left = area.x + (area.w - width) / 2;
    // Any side but Bottom hugs the top. Lines are filled downwards either way, so a short last
    // line is the lowest one.
    float top = from == Side::Bottom ? area.y + area.h - height : area.y;
    out.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        float col = static_cast<float>(i % columns), line = static_cast<float>(i / columns);
        out.push_back({left + col * (cell.x + gap), top + line * (cell.y + gap), cell.x, cell.y});
    }
    return out;
}

}  // namespace tarmac::frontend
