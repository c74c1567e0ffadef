/*
 * Loads a generated scene with the whole line-up switched on, runs it until it is steady, then
 * walks the object tree to gather what a plain loop needs to repeat the same work. The gathered
 * pointers lead into the engine's objects and launch state, so they are usable only while this
 * engine and its scene live.
 */
#include "tests/support/dressed_line_up.hpp"

#include <filesystem>
#include <fstream>
#include <string>

#include "game/registry/game_registry.hpp"
#include "tests/support/headless_services.hpp"

namespace tarmac::testkit {

namespace {
constexpr int kCars = 37;

/// The shipped 37-car line-up with every car shown, as the garage's build index so its headlight rule runs.
std::filesystem::path writeScene(const std::filesystem::path& dir) {
    std::string overrides;
    // Gives "Car1": {"active": true}, "Car2": ... up to Car37. The comma goes before each entry
    // but the first, as JSON allows none after the last.
    for (int n = 1; n <= kCars; ++n)
        overrides +=
            (n > 1 ? ", " : "") + std::string("\"Car") + std::to_string(n) + "\": {\"active\": true}";
    auto file = dir / "garage.json";
    std::ofstream(file) << R"({"scene": "dressed", "objects": [
        {"name": "Cars", "template": "cars/lineup-37", "overrides": {)"
                        << overrides << R"(}},
        {"name": "Glow", "parts": {"renderer": {"material": "ShowroomGlow"}}, "behaviours": [{"class": "MatScript"}]},
        {"name": "Lamp", "parts": {"renderer": {"material": "ShowroomGlow"}}}
    ]})";
    return file;
}

const PartColourClass* rowOf(const Behaviour& b) {
    // Taken by reference, so the returned pointer is to the table's own row and not to a loop
    // copy.
    for (const PartColourClass& row : kPartColours)
        if (row.name == b.classInfo().name) return &row;
    return nullptr;
}

void collect(SceneObject& o, DressedLineUp& out, CrossSceneState& state) {
    for (const auto& c : o.components()) {
        auto* part = dynamic_cast<PartColourBehaviour*>(c.get());
        if (!part) continue;
        const PartColourClass* row = rowOf(*part);
        // A row with an index function takes its index from the shared launch state, the others
        // from the part's own x. Addresses are stored instead of values, so later changes show
        // through.
        out.partColours.push_back({row->index ? &row->index(state) : &part->x, &part->material, part->rend});
    }
    // Matched by name prefix alone, whether or not the object holds a part colour.
    if (o.name().starts_with("HL")) out.headlights.push_back(&o);
    for (const auto& child : o.children())
        collect(*child, out, state);
}
}  // namespace

DressedLineUp::DressedLineUp() {
    content_ = std::make_unique<ContentLibrary>(TARMAC_CONTENT_DIR, gameRegistry());
    SceneLists lists;
    lists.place(SceneSet::OpenWorld, 0, writeScene(dir_.path()));
    EngineServices services = ::tarmac::test::headlessServices(diagnostics_);
    // state() casts this launch state without a check, so makeLaunchState must supply a
    // CrossSceneState.
    engine_ = std::make_unique<Engine>(*content_, std::move(lists), Settings{}, makeLaunchState(),
                                       std::move(services), diagnostics_, 1);
    engine_->loadScene(SceneSet::OpenWorld, 0);
    engine_->applyPendingLoad();
    // The first frames run the Starts, the fader's first step, and grow every buffer to its steady size.
    for (int i = 0; i < 3; ++i)
        frame();
    for (const auto& root : engine_->world().roots())
        collect(*root, *this, state());
}

DressedLineUp::~DressedLineUp() = default;

}  // namespace tarmac::testkit
