/*
 * Builds and drives a whole headless game for the physics tests. The constructor lists the fixture
 * scenes, creates the engine and plugs the bridge into it; load() then swaps scenes, drive() runs
 * fixed steps under a held input, and fresh() hands out the log lines the probes have written
 * since it was last asked. Content, engine and bridge depend on each other in that order, so they
 * are built that way and the bridge is unplugged before it goes.
 */
#include "bridge_fixture.hpp"

#include <algorithm>
#include <array>

#include "tests/support/headless_services.hpp"

namespace tarmac::physics::test {

namespace {
class NoState final : public LaunchState {
public:
    std::vector<std::string> fieldNames() const override { return {}; }
    std::optional<std::string> read(std::string_view) const override { return std::nullopt; }
    bool write(std::string_view, std::string_view) override { return false; }
};

/// Open-world build indexes of the fixture scenes.
constexpr std::array<std::string_view, 10> kScenes = {"empty",  "flat", "gate", "crash",  "walls",
                                                      "bodies", "bad",  "race", "steady", "bounds"};
}  // namespace

PhysicsGame::PhysicsGame(const ClassRegistry& registry) {
    content = std::make_unique<ContentLibrary>(TARMAC_PHYSICS_FIXTURES, registry);
    SceneLists lists;
    // A scene's position in kScenes is its index, and load() searches the same array, so the two
    // agree in whatever order the names stand.
    for (std::size_t i = 0; i < kScenes.size(); ++i)
        lists.place(SceneSet::OpenWorld, static_cast<SceneIndex>(i), std::string(kScenes[i]) + ".json");
    EngineServices services = ::tarmac::test::headlessServices(diagnostics);
    engine = std::make_unique<Engine>(*content, std::move(lists), Settings{}, std::make_unique<NoState>(),
                                      std::move(services), diagnostics, 1);
    bridge = std::make_unique<EngineBridge>(*engine);
    // The sink captures `this`, so a PhysicsGame must stay at one address while its bridge lives.
    bridge->setDriftSink([this](bool drifting) {
        ++driftWrites;
        driftNow = drifting;
    });
    engine->setPhysics(bridge.get());
}

PhysicsGame::~PhysicsGame() {
    // The bridge is destroyed before the engine, which would otherwise be left holding a pointer
    // to it.
    engine->setPhysics(nullptr);
    bridge.reset();
}

void PhysicsGame::load(std::string_view scene, HandlingPreset preset) {
    auto at = std::find(kScenes.begin(), kScenes.end(), scene);
    ASSERT_NE(at, kScenes.end()) << "no fixture scene " << scene;
    engine->setHandlingPreset(static_cast<::tarmac::HandlingPreset>(preset));
    engine->loadScene(SceneSet::OpenWorld, static_cast<SceneIndex>(at - kScenes.begin()));
    // Errors from earlier loads may still be listed, so growth is what counts.
    std::size_t errors = engine->hostErrors().size();
    engine->applyPendingLoad();
    // A file that fails to load is one error and no objects; the bad scene has objects and errors.
    ASSERT_FALSE(engine->world().roots().empty() && engine->hostErrors().size() > errors) << scene;
}

void PhysicsGame::drive(const DrivingInput& input, int frames) {
    engine->setDrivingInput(input);
    for (int i = 0; i < frames; ++i)
        engine->frame(Engine::kFixedStep);
    // Releases the controls, so later frames coast unless input is given again.
    engine->setDrivingInput({});
}

SceneObject& PhysicsGame::object(std::string_view path) {
    SceneObject* o = engine->world().find(path);
    if (!o) throw std::runtime_error("no object " + std::string(path));
    return *o;
}

CarRig& PhysicsGame::rig(std::string_view path) {
    CarRig* r = object(path).get<CarRig>();
    if (!r) throw std::runtime_error("no car rig on " + std::string(path));
    return *r;
}

std::vector<std::string> PhysicsGame::fresh() {
    const auto& log = engine->gameLog();
    // With 3 lines seen and 7 in the log, copies the last 4. This relies on the log not shrinking.
    std::vector<std::string> lines(log.begin() + static_cast<std::ptrdiff_t>(seen), log.end());
    seen = log.size();
    return lines;
}

BridgeTest::BridgeTest() {
    registry.add<Probe>("Probe", [](auto&) {});
    game = std::make_unique<PhysicsGame>(registry);
}

}  // namespace tarmac::physics::test
