/*
 * Turns one set of car parameters into named triangle meshes plus the points where wheels, lamps,
 * plate and rear text sit. `buildCar` derives a `CarShape`, lets the helpers add boxes, beams and
 * lofted sections to builders keyed by part name, then finishes those builders in the order of
 * `kCarParts`. It takes its lamp height and wheel centres from `layoutOf`, so meshes and layout
 * agree. Car coordinates have y up, z growing towards the nose and negative x on the left; the
 * glow, the plate and the rim faces are built without their place on the car. `shadowOutline`
 * works afterwards, on a finished model.
 */
#include "models/car_generator.hpp"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>

#include "models/car_shape.hpp"
#include "models/mesh_builder.hpp"
#include "models/wheel_meshes.hpp"

namespace tarmac::models {

namespace {

constexpr float kPi = 3.14159265f;

/// The body below the glass: cross-sections along its length, bevelled at the shoulders and the sills, the
/// underside raised over the wheels and the nose and tail drawn in for rounded ends.
void addLowerBody(MeshBuilder& out, const CarShape& s) {
    // The sections 7 cm inside each end keep the end rounding short: only the end rings themselves
    // are drawn in by the full inset.
    std::vector<float> stations{s.nose, s.nose - 0.07f, s.tail + 0.07f, s.tail, s.screenFoot, s.rearFoot};
    for (int i = 1; i < 4; ++i) {
        float t = static_cast<float>(i) / 4;
        stations.push_back(s.screenFoot + (s.nose - s.screenFoot) * t);
        stations.push_back(s.rearFoot + (s.tail - s.rearFoot) * t);
    }
    // Round over each wheel, and straight down to the sill just past its ends.
    for (float axle : {s.frontAxle, s.rearAxle}) {
        // Equal steps of angle, not of length, crowd the sections where the arch is steepest. With
        // a radius of 0.40 the first two lie 3 cm apart, while those beside the top lie 15 cm
        // apart.
        for (int i = 0; i <= 8; ++i)
            stations.push_back(axle + s.archRadius * std::cos(kPi * static_cast<float>(i) / 8));
        // The 1.5 cm margin has to stay above the 1 cm thinning below, or one section of the pair
        // would be dropped and the arch would end in a slope instead of a step.
        for (float side : {-1.0f, 1.0f})
            stations.push_back(axle + side * (s.archRadius + 0.015f));
    }
    // Nose first, since the thinning below measures how far each section lies behind the last one
    // kept.
    std::sort(stations.begin(), stations.end(), std::greater<>());
    std::vector<Ring> rings;
    // Large enough that the first station, the nose, is always kept.
    float last = 1e9f;
    for (float z : stations) {
        // An arch that reaches past the nose or tail is pulled back onto the end. The clamp
        // returns the bound itself, so the exact comparisons for `end` hold.
        z = std::clamp(z, s.tail, s.nose);
        if (last - z < 0.01f) continue;
        last = z;
        bool end = z == s.nose || z == s.tail;
        // The ends are drawn in all round, and the body narrows a little towards them.
        float inset = end ? 0.06f : 0;
        // Above 0 only within half a metre of an end, reaching 0.5 at the end itself. A section
        // 0.25 m from the nose gets 0.25 and loses 2 cm a side; the nose loses 4 cm plus the 6 cm
        // inset.
        float endShare = std::max(z - (s.nose - 0.5f), (s.tail + 0.5f) - z);
        float hw = s.halfWidth - inset - 0.04f * std::clamp(endShare / 0.5f, 0.0f, 1.0f);
        float y0 = s.bottom(z) + (end ? 0.04f : 0), y1 = s.top(z) - (end ? 0.05f : 0);
        // The bevels shrink on a thin section: together they take at most half its height, so the
        // side never folds over. A height of 0.8 gives 0.12 and 0.04, a height of 0.1 gives 0.03
        // and 0.02.
        float bt = std::min(0.12f, 0.3f * (y1 - y0)), bb = std::min(0.04f, 0.2f * (y1 - y0));
        // Each ring lists the same eight corners in the same order, from the bottom left across
        // and round, so corners of neighbouring rings correspond.
        rings.push_back({{-hw + bb, y0, z},
                         {hw - bb, y0, z},
                         {hw, y0 + bb, z},
                         {hw, y1 - bt, z},
                         {hw - bt, y1, z},
                         {-hw + bt, y1, z},
                         {-hw, y1 - bt, z},
                         {-hw, y0 + bb, z}});
    }
    out.loft(rings);
}

/// The glass house's outline on one side (`side` -1 left, 1 right): from the rear window's foot to the
/// windscreen's, sunk a little into the body, then up over the roof. `shrink` below 1 draws it in about its
/// middle, for the cabin inside.
std::vector<Vec3> glassOutline(const CarShape& s, float side, float shrink) {
    float sunk = s.belt - 0.05f, rearTop = s.top(s.rearFoot), h = s.p.height;
    // Each pair is z, then height. `addGlassHouse` picks corners by index: 2 to 3 is the
    // windscreen edge, 6 to 7 the rear window edge, so a change of order here must be made there
    // too.
    std::vector<Vec2> zy{{s.rearFoot - 0.02f, sunk}, {s.screenFoot + 0.02f, sunk}, {s.screenFoot, s.belt},
                         {s.roofFront, h - 0.04f},   {s.roofFront - 0.1f, h},      {s.roofRear + 0.1f, h},
                         {s.roofRear, h - 0.04f},    {s.rearFoot, rearTop}};
    Vec2 mid{};
    for (Vec2 p : zy)
        mid = {mid.x + p.x / static_cast<float>(zy.size()), mid.y + p.y / static_cast<float>(zy.size())};
    std::vector<Vec3> out;
    for (Vec2 p : zy) {
        // The width is read at the already shrunk height and then shrunk as well, so the cabin
        // stays inside the glass on all three axes. At 0.97 a corner 1 m from the middle moves in
        // 3 cm.
        Vec2 q{mid.x + (p.x - mid.x) * shrink, mid.y + (p.y - mid.y) * shrink};
        out.push_back({side * s.glassHalfWidth(q.y) * shrink, q.y, q.x});
    }
    return out;
}

// The glass and the cabin are each one loft from the left outline to the right one. The painted
// roof and the pillars go to the body's builder, so they share its part.
void addGlassHouse(MeshBuilder& glass, MeshBuilder& interior, MeshBuilder& body, MeshBuilder& trim,
                   const CarShape& s) {
    glass.loft({glassOutline(s, -1, 1), glassOutline(s, 1, 1)});
    // A dark cabin inside, so nothing behind the car shows through the glass.
    interior.loft({glassOutline(s, -1, 0.97f), glassOutline(s, 1, 0.97f)});
    std::vector<Vec3> left = glassOutline(s, -1, 1), right = glassOutline(s, 1, 1);
    const CarParams& p = s.p;
    // A soft top on the roadster, a painted roof on the rest.
    MeshBuilder& roof = p.kind == BodyKind::Roadster ? trim : body;
    float h = p.height, top = s.glassTop + 0.015f;
    roof.box({-top, h - 0.02f, s.roofRear + 0.02f}, {top, h + 0.035f, s.roofFront - 0.02f}, 0.03f);
    // Pillars on the glass's corners: A at the windscreen, C at the rear window, B behind the front doors.
    const float pillar = 0.085f;
    for (const auto* edge : {&left, &right}) {
        const std::vector<Vec3>& e = *edge;
        body.beam(e[2], e[3], {1, 0, 0}, pillar, pillar);
        body.beam(e[6], e[7], {1, 0, 0}, pillar, pillar);
        bool twoDoor =
            p.kind == BodyKind::Coupe || p.kind == BodyKind::Sports || p.kind == BodyKind::Roadster;
        // A bus gets its own row of pillars below, and two-door kinds have no rear doors to divide
        // off.
        if (!twoDoor && p.kind != BodyKind::Bus) {
            // Just short of halfway from the windscreen's foot to the roof's rear edge: with those
            // at 0.8 and -1.2 the pillar stands at -0.16.
            float z = s.screenFoot - 0.48f * (s.screenFoot - s.roofRear);
            // The loop does not carry the side, so it is read from the sign of the outline's first
            // corner.
            float x = e[0].x < 0 ? -1.0f : 1.0f;
            body.beam({x * (s.glassHalfWidth(s.belt) + 0.01f), s.belt - 0.02f, z},
                      {x * (s.glassTop + 0.01f), h - 0.01f, z}, {0, 0, 1}, 0.11f, 0.03f);
        }
        // One pillar each 1.2 m, ending at least 0.6 m before the roof's rear edge so none crowds
        // the corner pillar. A roof from 4 to -4 gets six a side, from 2.8 to -3.2.
        if (p.kind == BodyKind::Bus)
            for (float z = s.roofFront - 1.2f; z > s.roofRear + 0.6f; z -= 1.2f) {
                float x = e[0].x < 0 ? -1.0f : 1.0f;
                body.beam({x * (s.glassBottom + 0.01f), s.belt - 0.02f, z},
                          {x * (s.glassTop + 0.01f), h - 0.01f, z}, {0, 0, 1}, 0.12f, 0.03f);
            }
    }
}

/// Bumpers, sills and the kinds' extras that are rough black trim.
void addTrim(MeshBuilder& trim, const CarShape& s) {
    // Bumpers stand 2 cm wider than the body and 5 cm beyond its ends. Their top, 0.22 above the
    // clearance, is the height the lamps, grille and plate have to clear.
    float hw = s.halfWidth + 0.02f, c = s.clearance, deep = 0.22f;
    trim.box({-hw, c - 0.02f, s.nose - 0.3f}, {hw, c + deep, s.nose + 0.05f}, 0.05f);
    trim.box({-hw, c - 0.02f, s.tail - 0.05f}, {hw, c + deep, s.tail + 0.3f}, 0.05f);
    for (float x : {-1.0f, 1.0f}) {
        // The sill runs between the arches with 3 cm to spare at each. If the wheels stand too
        // close together for that, the span is empty and no sill is made.
        float z0 = s.rearAxle + s.archRadius + 0.03f, z1 = s.frontAxle - s.archRadius - 0.03f;
        if (z1 > z0)
            trim.box({x * s.halfWidth - 0.03f, c, z0}, {x * s.halfWidth + 0.03f, c + 0.09f, z1}, 0.02f);
    }
    const CarParams& p = s.p;
    if (p.kind == BodyKind::Estate || p.kind == BodyKind::Suv || p.kind == BodyKind::Van)
        for (float x : {-1.0f, 1.0f})
            trim.beam({x * (s.glassTop - 0.08f), p.height + 0.06f, s.roofRear + 0.05f},
                      {x * (s.glassTop - 0.08f), p.height + 0.06f, s.roofFront - 0.05f}, {1, 0, 0}, 0.05f,
                      0.05f);
    if (p.kind == BodyKind::Pickup)
        // The load bed's liner, between the cab and the tailgate.
        trim.box({-s.halfWidth + 0.08f, s.belt - 0.03f, s.tail + 0.08f},
                 {s.halfWidth - 0.08f, s.belt + 0.006f, s.rearFoot - 0.08f}, 0.01f);
    if (p.kind == BodyKind::Suv || p.kind == BodyKind::Pickup)
        // Flares over the arches.
        for (float axle : {s.frontAxle, s.rearAxle})
            for (float x : {-1.0f, 1.0f})
                for (int i = 0; i < 6; ++i) {
                    // Six straight beams of 30 degrees each follow the half circle from the front
                    // of the arch over the top to its back, 3 cm outside the opening.
                    float a0 = kPi * static_cast<float>(i) / 6, a1 = kPi * static_cast<float>(i + 1) / 6;
                    float r = s.archRadius + 0.03f;
                    Vec3 from{x * (s.halfWidth + 0.005f), s.wheelRadius + r * std::sin(a0),
                              axle + r * std::cos(a0)};
                    Vec3 to{x * (s.halfWidth + 0.005f), s.wheelRadius + r * std::sin(a1),
                            axle + r * std::cos(a1)};
                    trim.beam(from, to, {1, 0, 0}, 0.07f, 0.08f);
                }
}

/// Mirrors and, on sports cars, a rear wing: painted with the body.
void addBodyExtras(MeshBuilder& body, const CarShape& s) {
    float y = s.belt + 0.04f, z = s.screenFoot - 0.16f;
    for (float x : {-1.0f, 1.0f}) {
        float inner = x * (s.glassBottom + 0.02f), outer = x * (s.halfWidth + 0.13f);
        // On the left the outer edge has the smaller x, so the two are sorted to give the box its
        // low corner first.
        body.box({std::min(inner, outer), y, z - 0.09f}, {std::max(inner, outer), y + 0.11f, z}, 0.025f);
    }
    if (s.p.kind == BodyKind::Sports) {
        // The wing floats 16 cm above the deck; its two struts start 2 cm inside the deck and end
        // 1 cm inside the wing, which leaves no gap at either joint.
        float deck = s.top(s.tail + 0.2f), wy = deck + 0.16f;
        body.box({-s.halfWidth + 0.08f, wy, s.tail + 0.04f}, {s.halfWidth - 0.08f, wy + 0.04f, s.tail + 0.3f},
                 0.015f);
        for (float x : {-0.5f, 0.5f})
            body.box({x - 0.03f, deck - 0.02f, s.tail + 0.14f}, {x + 0.03f, wy + 0.01f, s.tail + 0.22f},
                     0.01f);
    }
}

// `x` is the distance from the centre line, mirrored to both sides by `addLamp`; `y` is a height
// in car coordinates.
struct LampSpot {
    float x, y, halfWidth, halfHeight;
};

/// A lamp's inner piece on the body's end face at `z` (facing `dir`, +1 ahead, -1 behind) and its clear cover
/// just outside it.
void addLamp(MeshBuilder& inner, MeshBuilder& cover, LampSpot l, float z, float dir) {
    for (float side : {-1.0f, 1.0f}) {
        float x = side * l.x;
        // With `z` at 2 and `dir` 1 the inner piece runs from 1.95 to 2.012 and the cover from
        // 2.02 to 2.034. The 8 mm between them is where the headlamps' glow fits, so these depths
        // and the glow's must change together.
        float back = z - dir * 0.05f, face = z + dir * 0.012f, out = z + dir * 0.034f;
        inner.box({x - l.halfWidth, l.y - l.halfHeight, std::min(back, face)},
                  {x + l.halfWidth, l.y + l.halfHeight, std::max(back, face)}, 0.015f);
        cover.box({x - l.halfWidth - 0.01f, l.y - l.halfHeight - 0.01f, std::min(face + dir * 0.008f, out)},
                  {x + l.halfWidth + 0.01f, l.y + l.halfHeight + 0.01f, std::max(face + dir * 0.008f, out)},
                  0.01f);
    }
}

// The grille's half width stops 26 cm short of the lamp's centre, but is never under 16 cm. It
// starts just above the bumper and is at least 12 cm high, however low the lamps sit.
void addGrille(MeshBuilder& grille, const CarShape& s, float lampX, float lampY) {
    float half = std::max(lampX - 0.26f, 0.16f), y0 = s.clearance + 0.24f,
          y1 = std::max(lampY + 0.05f, y0 + 0.12f);
    float z = s.nose;
    // About one bar per 5 cm: a height of 0.17 gives 3. Each bar sits in the middle of an equal
    // share of the height.
    int bars = std::clamp(static_cast<int>((y1 - y0) / 0.05f), 2, 5);
    for (int i = 0; i < bars; ++i) {
        float y = y0 + (y1 - y0) * (static_cast<float>(i) + 0.5f) / static_cast<float>(bars);
        grille.box({-half, y - 0.015f, z - 0.04f}, {half, y + 0.015f, z + 0.03f}, 0.008f);
    }
    for (float x : {-half, half})
        grille.box({x - 0.02f, y0 - 0.01f, z - 0.04f}, {x + 0.02f, y1 + 0.01f, z + 0.035f}, 0.008f);
}

}  // namespace

// The name must match exactly. The pointer leads into `parts`, so it lasts only as long as that
// list is left unchanged.
const SubMesh* CarModel::part(std::string_view name) const {
    for (const SubMesh& m : parts)
        if (m.part == name) return &m;
    return nullptr;
}

// Makes no mesh, so it is a cheap way to get the points alone. Wheels come in the order front
// left, front right, rear left, rear right.
CarLayout layoutOf(const CarParams& params) {
    CarShape s(params);
    CarLayout l;
    l.wheelRadius = s.wheelRadius;
    l.tyreWidth = s.tyreWidth;
    l.wheels = {{{-s.wheelX, s.wheelRadius, s.frontAxle},
                 {s.wheelX, s.wheelRadius, s.frontAxle},
                 {-s.wheelX, s.wheelRadius, s.rearAxle},
                 {s.wheelX, s.wheelRadius, s.rearAxle}}};
    // Lamps sit 13 cm below the nose's top edge, but at least 0.3 above the clearance, which keeps
    // the headlamp covers just over the bumper. The point lies on the centre line; the glow mesh
    // carries the sideways offsets itself.
    l.lamp = {0, std::max(s.noseTop - 0.13f, s.clearance + 0.3f), s.nose};
    l.plate = {0, s.clearance + 0.31f, s.tail - 0.012f};
    float rearTop = s.top(s.rearFoot), h = params.height;
    // Halfway up and along the sloping rear window, moved 3 cm back to stand clear of the glass.
    l.rearText = {0, 0.5f * (rearTop + h), 0.5f * (s.rearFoot + s.roofRear) - 0.03f};
    return l;
}

CarModel buildCar(const CarParams& p) {
    CarShape s(p);
    CarModel model;
    model.layout = layoutOf(p);
    const CarLayout& l = model.layout;
    // Builders appear on first use. A call may hold references to several of them at once, because
    // a map's elements stay put while others are added. The keys are views of literals, which
    // outlive the map.
    std::map<std::string_view, MeshBuilder> b;
    addLowerBody(b["Body"], s);
    addBodyExtras(b["Body"], s);
    addGlassHouse(b["Windows"], b["Interior"], b["Body"], b["Trim"], s);
    addTrim(b["Trim"], s);

    float lampX = s.halfWidth - 0.3f;
    LampSpot head{lampX, l.lamp.y, std::min(0.17f, 0.3f * s.halfWidth), 0.065f};
    addLamp(b["FrontInside1"], b["FrontTrans1"], head, s.nose, 1);
    LampSpot indicator{s.halfWidth - 0.17f, l.lamp.y - 0.11f, 0.05f, 0.03f};
    addLamp(b["FrontInside2"], b["FrontTrans2"], indicator, s.nose, 1);
    // The floor of 0.42 leaves room for the reversing lamp, 12 cm lower, to clear the bumper as
    // well.
    float tailY = std::max(s.tailTop - 0.14f, s.clearance + 0.42f);
    LampSpot tailLamp{s.halfWidth - 0.22f, tailY, std::min(0.15f, 0.25f * s.halfWidth), 0.07f};
    addLamp(b["BackInside1"], b["BackTrans1"], tailLamp, s.tail, -1);
    LampSpot reverse{s.halfWidth - 0.22f, tailY - 0.12f, 0.07f, 0.025f};
    addLamp(b["BackInside2"], b["BackTrans2"], reverse, s.tail, -1);
    addGrille(b["Grille"], s, lampX, l.lamp.y);
    // The headlamps' glow, about the lamp point, between the reflectors and the covers.
    for (float side : {-1.0f, 1.0f})
        b["Lamps"].box({side * lampX - 0.06f, -0.04f, 0.013f}, {side * lampX + 0.06f, 0.04f, 0.019f}, 0.002f);
    // Built about its own origin, so it needs the layout's `plate` point to find its place at the
    // tail.
    b["Plate"].box({-0.26f, -0.06f, -0.012f}, {0.26f, 0.06f, 0.0f}, 0.004f);

    for (Vec3 w : l.wheels) {
        addTyre(b["Tyres"], w, s.wheelRadius, s.tyreWidth);
        addRimBarrel(b["Rims"], w, s.wheelRadius, s.tyreWidth);
        addWheelBack(b["WheelBacks"], w, s.wheelRadius, s.tyreWidth);
    }
    const char* faces[] = {"Rim1", "Rim2", "Rim3"};
    // No wheel centre is passed, so each rim choice is built once, whereas the tyres, barrels and
    // backs above hold all four wheels in one mesh.
    for (int k = 0; k < 3; ++k)
        addRimFace(b[faces[k]], p.rims[static_cast<std::size_t>(k)], s.wheelRadius, s.tyreWidth);

    if (p.kind == BodyKind::Taxi)
        b["TaxiSign"].box({-0.26f, p.height + 0.03f, -0.12f + s.roofRear * 0.2f},
                          {0.26f, p.height + 0.2f, 0.12f + s.roofRear * 0.2f}, 0.03f);
    // The bar starts 3 cm above the car's height and the roof panel ends at 3.5 cm, so the bar is
    // slightly sunk in and does not hover.
    if (p.kind == BodyKind::Police) {
        float z = 0.5f * (s.roofFront + s.roofRear);
        b["PoliceBar"].box({-0.6f, p.height + 0.03f, z - 0.13f}, {0.6f, p.height + 0.13f, z + 0.13f}, 0.03f);
    }
    // A name that nothing filled gets an empty builder here, so the model lists every name of
    // `kCarParts`, in that order. A builder whose name is missing from that list is dropped, so a
    // new part has to be added there.
    for (std::string_view name : kCarParts)
        model.parts.push_back({std::string(name), b[name].finish()});
    return model;
}

// Copies the triangles of the `kShadowParts` into one list, skipping names the model lacks; the
// model itself is untouched.
TriangleList shadowOutline(const CarModel& model) {
    TriangleList joined;
    for (std::string_view name : kShadowParts)
        if (const SubMesh* part = model.part(name))
            joined.insert(joined.end(), part->triangles.begin(), part->triangles.end());
    return joined;
}

}  // namespace tarmac::models
