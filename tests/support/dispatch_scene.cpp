/*
 * Builds a running engine on an empty scene file in a temporary folder, then adds the ticker
 * objects in code. The constructor applies the scene load before it fills the world, and ends with
 * a short warm-up so that callers start from a settled state.
 */
#include "tests/support/dispatch_scene.hpp"

#include <filesystem>
#include <fstream>

#include "tests/support/headless_services.hpp"

namespace tarmac::testkit {

namespace {
// A launch state without fields: reads find nothing and writes report false.
class NoState final : public LaunchState {
public:
    std::vector<std::string> fieldNames() const override { return {}; }
    std::optional<std::string> read(std::string_view) const override { return std::nullopt; }
    bool write(std::string_view, std::string_view) override { return false; }
};
}  // namespace

DispatchScene::DispatchScene(int count) {
    registry_.add<Ticker<0>>("Ticker0", [](auto&) {});
    registry_.add<Ticker<1>>("Ticker1", [](auto&) {});
    registry_.add<Ticker<2>>("Ticker2", [](auto&) {});
    registry_.add<Ticker<3>>("Ticker3", [](auto&) {});

    const std::filesystem::path& root = dir_.path();
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // scene load needs it.
    std::ofstream(root / "empty.json") << R"({"scene": "dispatch", "objects": []})";
    content_ = std::make_unique<ContentLibrary>(root, registry_);

    SceneLists lists;
    lists.place(SceneSet::OpenWorld, 0, "empty.json");
    EngineServices services = ::tarmac::test::headlessServices(diagnostics_);
    engine_ = std::make_unique<Engine>(*content_, std::move(lists), Settings{}, std::make_unique<NoState>(),
                                       std::move(services), diagnostics_, 1);
    engine_->loadScene(SceneSet::OpenWorld, 0);
    engine_->applyPendingLoad();

    World& world = engine_->world();
    const char* names[] = {"Ticker0", "Ticker1", "Ticker2", "Ticker3"};
    for (int i = 0; i < count; ++i) {
        auto object = world.create("T" + std::to_string(i));
        // T5 gets names[5 % 4], which is Ticker1. The behaviour is added first because attach
        // takes the object over and leaves the local pointer empty.
        world.addBehaviour(*object, *registry_.find(names[i % 4]));
        world.attach(std::move(object), nullptr);
    }
    // The first frames run the Starts and grow every buffer to its steady size.
    for (int i = 0; i < 3; ++i)
        frame();
}

DispatchScene::~DispatchScene() = default;

}  // namespace tarmac::testkit
