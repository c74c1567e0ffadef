#pragma once
/// Two small behaviour classes that use every kind of field the loader binds, and a host that does nothing
/// but record the game log.
#include <array>
#include <string>
#include <vector>

#include "engine/content/content_library.hpp"
#include "engine/core/world.hpp"
#include "host/host.hpp"
#include "host/reflect.hpp"
#include "host/scene_parts.hpp"
#include "host/ui.hpp"

namespace tarmac::test {

class Switch;

class Gauge final : public Behaviour {
public:
    int Count = 0;
    /// 0 to 10.
    int Level = 0;
    float Speed = 0;
    bool Enabled = false;
    std::string Title;
    /// Exactly three letters; the setter refuses anything else.
    std::string Code;
    Vec3 Offset;
    Color Tint;
    Handle<SceneObject> Target;
    Handle<TextLabel> Label;
    Handle<SoundSource> Sound;
    Handle<Switch> Peer;
    std::array<Handle<SceneObject>, 4> Car;            // Car1 .. Car4
    std::array<std::array<Handle<Light>, 2>, 3> Lamp;  // C1HL1 .. C3HL2
    std::array<int, 3> Score{};                        // Score1 .. Score3
    std::vector<Handle<SceneObject>> Items;
    std::vector<int> Steps;
    std::vector<std::shared_ptr<Material>> Paints;
    const Template* Prefab = nullptr;

    int picked = 0;
    void awake() override;
    void Reset() { picked = 0; }
    void pick(int n) { picked = n; }

    static void describe(ClassBuilder<Gauge>& c);
};

class Switch final : public Behaviour {
public:
    bool On = false;
    Handle<Gauge> Owner;
    void awake() override;
    void Toggle() { On = !On; }

    static void describe(ClassBuilder<Switch>& c);
};

const ClassRegistry& fixtureRegistry();

/// A host with nothing behind it but the game log, where the fixture classes write "awake <path>".
class LogHost final : public Host {
public:
    float time() const override { return 0; }
    float realTime() const override { return 0; }
    float deltaTime() const override { return 0; }
    float timeScale() const override { return 1; }
    void setTimeScale(float) override {}
    SceneIndex buildIndex() const override { return 0; }
    void loadScene(SceneSet, SceneIndex) override {}
    SceneObject& instantiate(const Template&, Vec3, Quat, SceneObject*) override;
    void destroy(SceneObject&, float) override {}
    Behaviour* findObjectOfType(std::type_index) override { return nullptr; }
    int randomRange(int first, int) override { return first; }
    void log(std::string_view line) override { lines.emplace_back(line); }
    PrefsStore& prefs() override;
    AdKit& ads() override;
    BrowserOpener& browser() override;
    std::string_view setting(std::string_view) const override { return {}; }
    LaunchState& launchState() override;
    void setAudioPaused(bool) override {}
    bool audioPaused() const override { return false; }
    void soundPlayed(SoundSource&) override {}
    void soundStopped(SoundSource&) override {}
    std::span<const Touch> touches() const override { return {}; }
    Vec2 screenSize() const override { return {1280, 720}; }
    std::optional<RayHit> raycast(Vec3, Vec3, float, std::uint32_t) override { return std::nullopt; }
    const DrivingInput& drivingInput() const override { return input_; }
    HandlingPreset handlingPreset() const override { return HandlingPreset::Simulator; }
    void setHandlingPreset(HandlingPreset) override {}

    std::vector<std::string> lines;

private:
    DrivingInput input_;
};

/// A world on a LogHost whose faults fail the test.
struct FixtureWorld {
    LogHost host;
    World world{host, [](const Behaviour&, std::string_view callback, std::string_view what) {
                    throw std::logic_error("fault in " + std::string(callback) + ": " + std::string(what));
                }};
};

}  // namespace tarmac::test
