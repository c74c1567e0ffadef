// The generator over every model the game ships: each part is a closed solid wound outwards with unit
// normals, and the parts sit where a player expects them.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <tuple>

#include "models/car_generator.hpp"
#include "models/car_table.hpp"

namespace tarmac::models {
namespace {

const CarTable& shippedTable() {
    static const CarTable table = [] {
        std::vector<TableError> errors;
        CarTable t = loadCarTable(TARMAC_CONTENT_DIR "/car-models.json", "car-models.json", errors);
        for (const TableError& e : errors)
            ADD_FAILURE() << e.file << ": " << e.where << ": " << e.message;
        return t;
    }();
    return table;
}

struct Bounds {
    Vec3 low{1e9f, 1e9f, 1e9f}, high{-1e9f, -1e9f, -1e9f};
    void add(Vec3 p) {
        low = {std::fmin(low.x, p.x), std::fmin(low.y, p.y), std::fmin(low.z, p.z)};
        high = {std::fmax(high.x, p.x), std::fmax(high.y, p.y), std::fmax(high.z, p.z)};
    }
};

Bounds boundsOf(const TriangleList& t) {
    Bounds b;
    for (const MeshVertex& v : t)
        b.add(v.position);
    return b;
}

/// Each edge of a closed mesh is walked once each way by the triangles on its two sides.
int unmatchedEdges(const TriangleList& t) {
    auto key = [](Vec3 p) {
        return std::tuple{std::lround(p.x * 1e4f), std::lround(p.y * 1e4f), std::lround(p.z * 1e4f)};
    };
    using Key = decltype(key(Vec3{}));
    std::map<std::pair<Key, Key>, int> balance;
    for (std::size_t i = 0; i < t.size(); i += 3)
        for (std::size_t k = 0; k < 3; ++k) {
            Key a = key(t[i + k].position), b = key(t[i + (k + 1) % 3].position);
            if (a < b)
                ++balance[{a, b}];
            else
                --balance[{b, a}];
        }
    int open = 0;
    for (const auto& [edge, n] : balance)
        open += n != 0;
    return open;
}

float signedVolume(const TriangleList& t) {
    float v = 0;
    for (std::size_t i = 0; i < t.size(); i += 3)
        v += dot(t[i].position, cross(t[i + 1].position, t[i + 2].position)) / 6;
    return v;
}

TEST(CarGenerator, EveryShippedModelIsMadeOfClosedOutwardPartsWithUnitNormals) {
    ASSERT_GE(shippedTable().models.size(), 37u);
    for (const auto& [name, params] : shippedTable().models) {
        CarModel model = buildCar(params);
        ASSERT_EQ(model.parts.size(), std::size(kCarParts)) << name;
        for (const SubMesh& part : model.parts) {
            SCOPED_TRACE("model " + name + ", part " + part.part);
            bool sign = part.part == "TaxiSign" || part.part == "PoliceBar";
            if (!sign) {
                EXPECT_FALSE(part.triangles.empty());
            }
            EXPECT_EQ(part.triangles.size() % 3, 0u);
            EXPECT_EQ(unmatchedEdges(part.triangles), 0);
            if (!part.triangles.empty()) {
                EXPECT_GT(signedVolume(part.triangles), 0);
            }
            for (const MeshVertex& v : part.triangles)
                ASSERT_NEAR(length(v.normal), 1, 1e-3)
                    << v.position.x << " " << v.position.y << " " << v.position.z;
        }
    }
}

TEST(CarGenerator, SignsShowOnTheirKindsAlone) {
    for (const auto& [name, params] : shippedTable().models) {
        CarModel model = buildCar(params);
        EXPECT_EQ(!model.part("TaxiSign")->triangles.empty(), params.kind == BodyKind::Taxi) << name;
        EXPECT_EQ(!model.part("PoliceBar")->triangles.empty(), params.kind == BodyKind::Police) << name;
    }
}

TEST(CarGenerator, PartsSitWhereTheCarIs) {
    for (const auto& [name, p] : shippedTable().models) {
        SCOPED_TRACE(name);
        CarModel model = buildCar(p);
        const CarLayout& l = model.layout;
        Bounds body = boundsOf(model.part("Body")->triangles);
        // The body fills the asked length and width; the roof makes up the height.
        EXPECT_NEAR(body.high.z - body.low.z, p.length, 0.02f);
        EXPECT_NEAR(body.high.x - body.low.x, p.width + 0.26f, 0.02f);  // Mirrors stand out of the sides.
        EXPECT_NEAR(body.high.y, p.height + 0.035f, 0.2f);
        // Wheels stand on the ground, a wheelbase apart, within the body's sides.
        Bounds tyres = boundsOf(model.part("Tyres")->triangles);
        EXPECT_NEAR(tyres.low.y, 0, 0.01f);
        EXPECT_NEAR(l.wheels[0].z - l.wheels[2].z, p.wheelbase, 1e-4f);
        EXPECT_LE(tyres.high.x, 0.5f * p.width);
        // The glass is over the body, and the cabin is inside the glass.
        Bounds glass = boundsOf(model.part("Windows")->triangles),
               cabin = boundsOf(model.part("Interior")->triangles);
        EXPECT_GT(glass.low.y, body.low.y);
        for (auto [more, less] : {std::pair{cabin.low, glass.low}, {glass.high, cabin.high}}) {
            EXPECT_GT(more.x, less.x);
            EXPECT_GT(more.y, less.y);
            EXPECT_GT(more.z, less.z);
        }
        // Head lamps at the nose, tail lamps and the plate at the tail.
        EXPECT_GT(boundsOf(model.part("FrontTrans1")->triangles).high.z, body.high.z - 0.01f);
        EXPECT_LT(boundsOf(model.part("BackTrans1")->triangles).low.z, body.low.z + 0.01f);
        EXPECT_LT(l.plate.z, body.low.z + 0.01f);
    }
}

TEST(CarGenerator, EachWheelSetShapesItsRim) {
    CarParams p;
    p.rims = {RimStyle::Star5, RimStyle::Split6, RimStyle::Turbine};
    CarModel model = buildCar(p);
    auto positions = [&](const char* part) {
        std::vector<std::tuple<float, float, float>> out;
        for (const MeshVertex& v : model.part(part)->triangles)
            out.emplace_back(v.position.x, v.position.y, v.position.z);
        return out;
    };
    EXPECT_NE(positions("Rim1"), positions("Rim2"));
    EXPECT_NE(positions("Rim2"), positions("Rim3"));
    // The rim's face is built about the wheel's centre, within the tyre, facing out to the right.
    Bounds face = boundsOf(model.part("Rim1")->triangles);
    EXPECT_LT(face.high.y, model.layout.wheelRadius);
    EXPECT_GT(face.high.x, 0);
    EXPECT_LT(face.high.x, 0.5f * model.layout.tyreWidth + 0.01f);
}

TEST(CarGenerator, TheShadowOutlineHoldsEveryPartOfTheCar) {
    for (const auto& [name, p] : shippedTable().models) {
        SCOPED_TRACE(name);
        CarModel model = buildCar(p);
        TriangleList outline = shadowOutline(model);
        std::size_t joined = 0;
        for (std::string_view part : kShadowParts) {
            ASSERT_NE(model.part(part), nullptr) << part;
            joined += model.part(part)->triangles.size();
        }
        EXPECT_EQ(outline.size(), joined);
        // Every other part lies within the outline's box where the car's template places it, so leaving
        // it out of the shadow map loses nothing of the car's shadow.
        Bounds box = boundsOf(outline);
        const CarLayout& l = model.layout;
        for (const SubMesh& part : model.parts) {
            Vec3 at{};
            if (part.part == "Lamps") at = l.lamp;
            if (part.part == "Plate") at = l.plate;
            if (part.part.rfind("Rim", 0) == 0 && part.part != "Rims") at = l.wheels[1];
            for (const MeshVertex& v : part.triangles) {
                Vec3 q = v.position + at;
                ASSERT_TRUE(q.x >= box.low.x - 0.02f && q.y >= box.low.y - 0.02f &&
                            q.z >= box.low.z - 0.02f && q.x <= box.high.x + 0.02f &&
                            q.y <= box.high.y + 0.02f && q.z <= box.high.z + 0.02f)
                    << part.part << " at " << q.x << " " << q.y << " " << q.z;
            }
        }
    }
}

}  // namespace
}  // namespace tarmac::models
