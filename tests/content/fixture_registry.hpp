#pragma once
/// Two small behaviour classes that use every kind of field the loader binds, and a host that does nothing
/// but record the game log.
#include <array>
#include <string>
#include <vector>

#include "engine/content/content_library.hpp"
#include "engine/core/null_host.hpp"
#include "engine/core/world.hpp"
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
class LogHost final : public NullHost {
public:
    void log(std::string_view line) override { lines.emplace_back(line); }

    std::vector<std::string> lines;
};

/// A world on a LogHost whose faults fail the test.
struct FixtureWorld {
    LogHost host;
    World world{host, [](const Behaviour&, std::string_view callback, std::string_view what) {
                    throw std::logic_error("fault in " + std::string(callback) + ": " + std::string(what));
                }};
};

}  // namespace tarmac::test
