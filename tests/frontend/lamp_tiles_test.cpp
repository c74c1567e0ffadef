// Where a lamp's light can fall, and wide ground under lamps cut into tiles so that each tile pays for the
// lamps that reach it alone.
#include <gtest/gtest.h>

#include "frontend/render/lamp_tiles.hpp"

namespace tarmac::frontend {
namespace {

DrawItem slab(Vec3 centre, Vec3 size, float headingDegrees = 0) {
    DrawItem item{};
    item.shape = MeshShape::Box;
    const Quat turn = Quat::euler({0, headingDegrees, 0});
    item.model = transform(centre, turn, size);
    item.normal = normalTransform(turn, size);
    item.color = {0.3f, 0.3f, 0.3f, 1};
    return item;
}

LampReach point(Vec3 at, float range) {
    return lampReach(LightItem{Light::Type::Point, at, {0, 0, 1}, {1, 1, 1}, range});
}

TEST(LampReach, ASpotReachesItsConeAndItsRangeAlone) {
    // A spot 35 m long pointing along +z, its cone 30 degrees either side.
    const LampReach spot = lampReach(LightItem{Light::Type::Spot, {0, 0, 0}, {0, 0, 2}, {1, 1, 1}, 35});
    struct Case {
        Vec3 at;
        bool reached;
    };
    const Case cases[] = {
        {{0, 0, 0.5f}, true},                       // just ahead of the lamp
        {{0, 0, 34.5f}, true},                      // the beam's far end
        {{34.5f * 0.5f, 0, 34.5f * 0.866f}, true},  // the rim of the cone at the range
        {{0, 0, -10}, false},                       // behind the lamp, within its range
        {{20, 0, 5}, false},                        // beside it, well outside the cone
        {{0, 0, 42}, false},                        // well past the range
    };
    for (const Case& c : cases)
        EXPECT_EQ(reachesSphere(spot, c.at, 0.01f), c.reached) << c.at.x << " " << c.at.y << " " << c.at.z;
}

TEST(LampReach, ABoxIsMeasuredByItsOwnFacesTurnedAsItIs) {
    // A road 14 m wide and 2 km long: its sphere holds lamps a kilometre off to the side.
    const DrawItem road = slab({0, 0, 0}, {14, 0.2f, 2000});
    const DrawItem turned = slab({0, 0, 0}, {14, 0.2f, 2000}, 90);
    struct Case {
        const DrawItem* box;
        Vec3 lamp;
        float range;
        bool reached;
    };
    const Case cases[] = {
        {&road, {9, 7, 500}, 18, true},    // a street lamp at the kerb, far along the road
        {&road, {40, 7, 0}, 18, false},    // a lamp 33 m off the kerb
        {&road, {0, 7, 1010}, 18, true},   // past the end, within reach of it
        {&road, {0, 7, 1030}, 18, false},  // further past the end
        {&road, {0, 5.8f, 0}, 4, false},   // a small lamp high over the road
        {&turned, {500, 7, 9}, 18, true},  // the same road turned to run along x
        {&turned, {9, 7, 500}, 18, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(reachesBox(point(c.lamp, c.range), c.box->model), c.reached)
            << c.lamp.x << " " << c.lamp.y << " " << c.lamp.z;
}

/// The area each piece covers of the plane y = 0, and whether each lies within the slab it was cut from.
float coveredArea(const std::vector<DrawItem>& pieces, float halfWidth, float halfLength) {
    float area = 0;
    for (const DrawItem& p : pieces) {
        const Vec3 centre{p.model.at(0, 3), p.model.at(1, 3), p.model.at(2, 3)};
        const float width = p.model.at(0, 0), length = p.model.at(2, 2);
        EXPECT_LE(std::abs(centre.x) + width / 2, halfWidth + 1e-3f);
        EXPECT_LE(std::abs(centre.z) + length / 2, halfLength + 1e-3f);
        area += width * length;
    }
    return area;
}

TEST(LampTiles, GroundUnderALampIsCutIntoTilesAndTheRestIntoLongPieces) {
    const std::vector<DrawItem> items = {slab({0, -0.5f, 0}, {200, 1, 400})};
    const std::vector<LampReach> reaches = {point({20, 7, 50}, 18)};
    LampTiles tiles;
    const std::vector<DrawItem>& pieces = tiles.cut(items, reaches);
    ASSERT_GT(pieces.size(), 1u);
    // The pieces cover the whole slab, overlapping by a hair, and no more.
    EXPECT_NEAR(coveredArea(pieces, 100, 200), 200 * 400, 200 * 400 * 0.01f);
    std::size_t reached = 0;
    for (const DrawItem& p : pieces) {
        if (!reachesBox(reaches[0], p.model)) continue;
        ++reached;
        EXPECT_LE(p.model.at(0, 0), LampTiles::kTileMetres + 0.1f) << "a lit piece is a tile across";
        EXPECT_LE(p.model.at(2, 2), LampTiles::kTileMetres + 0.1f) << "a lit piece is a tile along";
    }
    // The pool reaches a few tiles, and the slab away from it is left in a handful of long pieces.
    EXPECT_GT(reached, 4u);
    EXPECT_LT(pieces.size(), reached + 40);
    // Every face of a piece is lit as its top is, so a side glimpsed where two pieces meet shows as the top.
    for (const DrawItem& p : pieces)
        for (int c = 0; c < 3; ++c) {
            EXPECT_NEAR(p.normal.at(0, c), 0, 1e-6f);
            EXPECT_GT(p.normal.at(1, c), 0);
            EXPECT_NEAR(p.normal.at(2, c), 0, 1e-6f);
        }
}

TEST(LampTiles, WhatNeedsNoCutStaysWhole) {
    const LampReach lamp = point({0, 2, 0}, 18);
    DrawItem seeThrough = slab({0, 0, 0}, {100, 0.2f, 100});
    seeThrough.color.a = 0.5f;
    DrawItem mirroring = slab({0, 0, 0}, {100, 0.2f, 100});
    mirroring.reflection = 0.3f;
    const std::string part = "car/Body";
    DrawItem modelPart = slab({0, 0, 0}, {100, 0.2f, 100});
    modelPart.mesh = &part;
    struct Case {
        const char* what;
        DrawItem item;
        std::vector<LampReach> reaches;
    };
    const Case cases[] = {
        {"no lamp is lit", slab({0, 0, 0}, {100, 0.2f, 100}), {}},
        {"no lamp reaches it", slab({0, 0, 0}, {100, 0.2f, 100}), {point({0, 2, 500}, 18)}},
        {"it is narrower than two tiles", slab({0, 0, 0}, {14, 0.2f, 15}), {lamp}},
        {"it stands taller than a slab", slab({0, 2, 0}, {100, 4, 100}), {lamp}},
        {"it is see-through", seeThrough, {lamp}},
        {"it mirrors the scene", mirroring, {lamp}},
        {"it is a model's part", modelPart, {lamp}},
    };
    LampTiles tiles;
    for (const Case& c : cases) {
        const std::vector<DrawItem> items = {c.item, slab({0, 0, 0}, {2, 2, 2})};
        EXPECT_EQ(&tiles.cut(items, c.reaches), &items) << c.what;
    }
}

}  // namespace
}  // namespace tarmac::frontend
