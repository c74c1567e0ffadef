// The layout pieces: anchors inside a parent, cutting strips, stacks and wrapping grids.
#include "frontend/ui/layout.hpp"

#include "frontend/ui/label_text.hpp"

#include <gtest/gtest.h>

namespace tarmac::frontend {
namespace {

void expectRect(const ScreenRect& got, const ScreenRect& want) {
    EXPECT_FLOAT_EQ(got.x, want.x);
    EXPECT_FLOAT_EQ(got.y, want.y);
    EXPECT_FLOAT_EQ(got.w, want.w);
    EXPECT_FLOAT_EQ(got.h, want.h);
}

TEST(LabelText, PlacesReadAsOrdinalsAndOtherTextStaysAsItIs) {
    struct Case {
        const char* text;
        const char* shown;
    } cases[] = {{"1", "1st"},     {"2", "2nd"},   {"3", "3rd"},   {"4", "4th"},
                 {"11", "11th"},   {"12", "12th"}, {"13", "13th"}, {"21", "21st"},
                 {"102", "102nd"}, {"", ""},       {"-1", "-1"},   {"1:05", "1:05"}};
    for (const Case& c : cases)
        EXPECT_EQ(ordinal(c.text), c.shown) << c.text;
}

TEST(Layout, TheBannerStripIsOutsideTheSafeAreaAtEveryWindowShape) {
    for (Vec2 screen : {Vec2{800, 480}, Vec2{1024, 768}, Vec2{2340, 1080}, Vec2{2560, 1080}}) {
        ScreenRect strip = bannerStrip(screen), safe = safeArea(screen);
        EXPECT_FALSE(overlaps(strip, safe));
        EXPECT_TRUE(inside(safe, {0, 0, screen.x, screen.y}));
        EXPECT_FLOAT_EQ(strip.w, screen.x);
    }
    expectRect(safeArea({1280, 720}), {12, 56, 1256, 652});
}

TEST(Layout, AnchorsSpanBetweenDifferentFractionsAndPivotOnEqualOnes) {
    const ScreenRect parent{100, 50, 1000, 600};
    struct Case {
        const char* what;
        Anchors anchors;
        ScreenRect want;
    } cases[] = {
        {"fills", {{0, 0}, {1, 1}, {}, {}}, parent},
        {"bottom strip", {{0, 0}, {1, 0}, {0, 120}, {}}, {100, 530, 1000, 120}},
        {"right column", {{1, 0}, {1, 1}, {200, 0}, {}}, {900, 50, 200, 600}},
        {"centred box", {{0.5f, 0.5f}, {0.5f, 0.5f}, {200, 100}, {}}, {500, 300, 200, 100}},
        {"top left, moved right and down", {{0, 1}, {0, 1}, {200, 100}, {10, -20}}, {110, 70, 200, 100}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        expectRect(anchored(parent, c.anchors, 1), c.want);
    }
    // Sizes and offsets are 720p pixels: at 1080p they grow by half.
    expectRect(anchored(parent, {{0, 1}, {0, 1}, {200, 100}, {10, 0}}, 1.5f), {115, 50, 300, 150});
}

TEST(Layout, CutTakesAStripAndLeavesTheRestWithoutOverlap) {
    ScreenRect rest{0, 0, 1000, 600};
    ScreenRect bottom = cut(rest, Side::Bottom, 100, 10);
    ScreenRect right = cut(rest, Side::Right, 200, 10);
    expectRect(bottom, {0, 500, 1000, 100});
    expectRect(right, {800, 0, 200, 490});
    expectRect(rest, {0, 0, 790, 490});
    // Asking for more than is left takes what is left.
    ScreenRect all = cut(rest, Side::Left, 5000);
    EXPECT_FLOAT_EQ(all.w, 790);
    EXPECT_FLOAT_EQ(rest.w, 0);
}

TEST(Layout, StacksRunAlongTheirAxisAndCentreAcross) {
    const ScreenRect area{0, 0, 300, 400};
    auto column = stack(area, Axis::Column, {{200, 40}, {100, 60}}, 10, Align::Start);
    expectRect(column[0], {50, 0, 200, 40});
    expectRect(column[1], {100, 50, 100, 60});
    auto bottom = stack(area, Axis::Column, {{200, 40}, {100, 60}}, 10, Align::End);
    EXPECT_FLOAT_EQ(bottom[1].y + bottom[1].h, 400);
    auto row = stack(area, Axis::Row, {{100, 40}, {100, 40}}, 20, Align::Center);
    expectRect(row[0], {40, 180, 100, 40});
    expectRect(row[1], {160, 180, 100, 40});
    // What does not fit runs past the end, where a check can see it.
    auto over = stack(area, Axis::Row, {{200, 40}, {200, 40}}, 0, Align::Start);
    EXPECT_FALSE(inside(over[1], area));
}

TEST(Layout, FlowsWrapLikeWordsAndGiveAFullWidthItemItsOwnLine) {
    const ScreenRect area{0, 0, 200, 400};
    // A caption as wide as the area, three swatches that fit on one line, then one that wraps.
    auto cells = flow(area, {{200, 30}, {60, 40}, {60, 40}, {60, 40}, {60, 40}}, 10, Align::Start);
    expectRect(cells[0], {0, 0, 200, 30});
    expectRect(cells[1], {0, 40, 60, 40});
    expectRect(cells[3], {140, 40, 60, 40});
    expectRect(cells[4], {0, 90, 60, 40});
    // Lines centre across, and items of one line centre on its tallest.
    auto centred = flow(area, {{60, 20}, {60, 40}}, 10, Align::Center);
    expectRect(centred[0], {35, 10, 60, 20});
    expectRect(centred[1], {105, 0, 60, 40});
    // A caption starts its line even where it would fit at the end of the last one.
    auto captioned =
        flow(area, {{30, 40}, {60, 40}, {30, 40}, {60, 40}}, 10, Align::Start, {true, false, true});
    expectRect(captioned[2], {0, 50, 30, 40});
    expectRect(captioned[3], {40, 50, 60, 40});
    // An item wider than the area still gets a line of its own, where a check can see it stick out.
    auto wide = flow(area, {{60, 40}, {300, 40}}, 10, Align::Start);
    EXPECT_FLOAT_EQ(wide[1].y, 50);
    EXPECT_FALSE(inside(wide[1], area));
}

TEST(Layout, GridsWrapToTheWidthAndHugTheirSide) {
    struct Case {
        float width;
        int count;
        int columns;
        int rows;
    } cases[] = {{1000, 37, 19, 2}, {1300, 37, 19, 2}, {520, 37, 10, 4}, {1000, 5, 5, 1}, {30, 3, 1, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        ScreenRect area{0, 0, c.width, 700};
        auto cells = grid(area, {48, 48}, 4, c.count, Side::Bottom);
        ASSERT_EQ(cells.size(), static_cast<std::size_t>(c.count));
        EXPECT_FLOAT_EQ(cells[static_cast<std::size_t>(c.columns) - 1].y, cells.front().y);
        if (c.rows > 1) {
            EXPECT_GT(cells[static_cast<std::size_t>(c.columns)].y, cells.front().y);
        }
        // Reading order: the first cell is top left, the last row ends on the bottom edge.
        EXPECT_FLOAT_EQ(cells.back().y + cells.back().h, 700);
        EXPECT_FLOAT_EQ(cells.front().y, 700 - static_cast<float>(c.rows) * 52 + 4);
        for (std::size_t i = 1; i < cells.size(); ++i)
            EXPECT_FALSE(overlaps(cells[i - 1], cells[i])) << i;
    }
    EXPECT_TRUE(grid({0, 0, 100, 100}, {48, 48}, 4, 0, Side::Top).empty());
}

}  // namespace
}  // namespace tarmac::frontend
