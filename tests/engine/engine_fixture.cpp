/*
 * Builds the engine that the engine tests run against. The constructor registers the probe
 * classes, creates the content library and the diagnostics, and then has makeEngine assemble an
 * engine over them with a scene already loaded. Tests add objects with spawn, advance frames, and
 * read what happened from the game log, where fresh returns just the new lines.
 */
#include "engine_fixture.hpp"

#include "engine/services/diagnostics.hpp"
#include "tests/support/headless_services.hpp"

namespace tarmac::test {

namespace {
// A launch state with no fields: reads find nothing and writes are refused.
class NoState final : public LaunchState {
public:
    std::vector<std::string> fieldNames() const override { return {}; }
    std::optional<std::string> read(std::string_view) const override { return std::nullopt; }
    bool write(std::string_view, std::string_view) override { return false; }
};
}  // namespace

EngineTest::EngineTest() {
    registry.add<Probe>("Probe", [](auto&) {});
    registry.add<Second>("Second", [](auto&) {});
    registry.add<Faulty>("Faulty", [](auto& c) { c.field("Target", &Faulty::Target); });
    registry.add<Waiter>("Waiter", [](auto&) {});
    registry.add<Activator>("Activator", [](auto& c) {
        c.field("Target", &Activator::Target);
        c.field("OnStart", &Activator::OnStart);
    });
    // Content and diagnostics must exist before makeEngine, which dereferences both.
    content = std::make_unique<ContentLibrary>(TARMAC_ENGINE_FIXTURES, registry);
    diagnostics = std::make_unique<RecordingDiagnostics>();
    engine = makeEngine(7);
}

std::unique_ptr<Engine> EngineTest::makeEngine(std::uint64_t seed) {
    SceneLists lists;
    for (SceneSet set : {SceneSet::OpenWorld, SceneSet::CityCareer, SceneSet::Highway}) {
        lists.place(set, 0, "empty.json");
        lists.place(set, 1, "probe.json");
    }
    EngineServices services = ::tarmac::test::headlessServices(*diagnostics);
    auto made = std::make_unique<Engine>(*content, std::move(lists), Settings{}, std::make_unique<NoState>(),
                                         std::move(services), *diagnostics, seed);
    // The load is requested and then applied at once, so the caller gets an engine with its scene
    // in place before the first frame.
    made->loadScene(SceneSet::CityCareer, 0);
    made->applyPendingLoad();
    return made;
}

// Defined here because the header only forward-declares RecordingDiagnostics, and destroying its
// unique_ptr needs the complete type.
EngineTest::~EngineTest() = default;

// Behaviours and the active flag are set before attach, so the object enters the world complete.
// Class names must be registered ones, as the result of find is dereferenced directly.
SceneObject& EngineTest::spawn(const std::string& name, std::initializer_list<const char*> classes,
                               SceneObject* parent, bool active) {
    World& world = engine->world();
    auto object = world.create(name);
    for (const char* cls : classes)
        world.addBehaviour(*object, *registry.find(cls));
    SceneObject& ref = *object;
    ref.setActive(active);
    world.attach(std::move(object), parent);
    return ref;
}

// With seen at 3 and five lines in the log, this returns the last two and moves seen to 5.
std::vector<std::string> EngineTest::fresh() {
    std::vector<std::string> lines(log().begin() + static_cast<std::ptrdiff_t>(seen), log().end());
    seen = log().size();
    return lines;
}

}  // namespace tarmac::test
