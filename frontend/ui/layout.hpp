#pragma once
/// Rectangles in, rectangles out: the pieces the on-screen interface is arranged with. A window is measured
/// in pixels from the top left; sizes and gaps are given in pixels at 720p and scaled with the window's
/// height (`uiScale`), so a layout keeps its look from 800x480 to 2560x1080 and only its width changes.
/// Nothing here draws or knows the scene: the headless layout check and the window place parts alike.
#include <vector>

#include "frontend/ui_layout.hpp"

namespace tarmac::frontend {

/// The strip along the top of the window that the ad banner owns at every size; no layout enters it.
constexpr float kBannerStripHeight = 56;
/// The margin every layout keeps from the window's edges (rounded phone corners, bezels), at 720p.
constexpr float kSafeMargin = 12;

/// Where the ad banner may draw: the full width of the top of the window.
ScreenRect bannerStrip(Vec2 screen);

/// What layouts may use: the window less its margin and the banner strip.
ScreenRect safeArea(Vec2 screen);

/// True when the two rects share some area (edges that touch, to a quarter pixel, do not count).
bool overlaps(const ScreenRect& a, const ScreenRect& b);
/// True when `inner` lies wholly inside `outer`, up to a quarter pixel of rounding.
bool inside(const ScreenRect& inner, const ScreenRect& outer);

/// Places a rect in `parent` the way a Control's anchors do. `from` and `to` are fractions of the parent
/// (0..1, from the bottom left, as scene files give anchors). Where they differ on an axis the rect spans
/// the distance between them; where they agree it takes `size` on that axis and pivots on the anchor, so 0
/// keeps the rect at the low edge, 1 at the high edge and 0.5 centred. `offset` then moves it (720p pixels,
/// y up).
struct Anchors {
    Vec2 from{0.5f, 0.5f};
    Vec2 to{0.5f, 0.5f};
    Vec2 size;
    Vec2 offset;
};
ScreenRect anchored(const ScreenRect& parent, const Anchors& a, float scale);

enum class Side { Left, Right, Top, Bottom };

/// Cuts a strip `amount` pixels deep off one side of `rest`, shrinks `rest` by it and by `gap`, and returns
/// the strip. The strip never exceeds what is left.
ScreenRect cut(ScreenRect& rest, Side side, float amount, float gap = 0);

enum class Align { Start, Center, End };
enum class Axis { Row, Column };

/// One child of a stack: its own size in window pixels.
using ItemSizes = std::vector<Vec2>;

/// Lays `items` one after the other along `axis` inside `area`, `gap` pixels apart. `along` places the run
/// along the axis (a column starts at the top), and each item is centred across it. Items that do not fit
/// still get rects past the end of the area, so that a check can see the overflow.
std::vector<ScreenRect> stack(const ScreenRect& area, Axis axis, const ItemSizes& items, float gap,
                              Align along);

/// Lays `items` left to right in lines `gap` apart, starting a new line where the next item would pass the
/// right edge, the way words wrap; an item as wide as the area has a line to itself. Lines run down from the
/// top, each aligned across by `along`. An item marked in `breaks` always starts a line, the way a caption
/// heads what follows it.
std::vector<ScreenRect> flow(const ScreenRect& area, const ItemSizes& items, float gap, Align along,
                             const std::vector<bool>& breaks = {});

/// How many cells of `cell` (with `gap` between) fit across `area`, at least one.
int gridColumns(const ScreenRect& area, Vec2 cell, float gap);

/// Lays `count` equal cells in as few rows as fit across `area`, shared out evenly between the rows, in
/// reading order. The block is centred across and hugs the side `from` (Top or Bottom).
std::vector<ScreenRect> grid(const ScreenRect& area, Vec2 cell, float gap, int count, Side from);

}  // namespace tarmac::frontend
