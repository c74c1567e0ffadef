/*
 * Feeds a recording to the engine one frame at a time. Each frame sets the held input first and
 * then replays its events in order, looking up every target by its address at the moment it is
 * needed. An event whose target or tuning is not found is noted as stray and playback goes on.
 * playFrame feeds a frame and runs it; feedFrame leaves running it to the caller.
 */
#include "engine/replay/launch_player.hpp"

#include "engine/core/engine.hpp"
#include "engine/replay/launch_recorder.hpp"
#include "engine/replay/object_address.hpp"

namespace tarmac::replay {
namespace {

template <class T>
T* partAt(Engine& engine, const std::string& address) {
    SceneObject* object = objectAt(engine.world(), address);
    return object ? object->get<T>() : nullptr;
}

/// The behaviour of the named class on the object, and its operation ("MenuController.Car3Select").
std::pair<Behaviour*, const OperationInfo*> operationAt(Engine& engine, const InputEvent& event) {
    // The split is at the last dot, so the class part may itself contain dots. The first behaviour
    // with both the class and the operation wins; otherwise the pair is empty and its null target
    // tells the caller.
    SceneObject* object = objectAt(engine.world(), event.path);
    const auto dot = event.text.rfind('.');
    if (!object || dot == std::string::npos) return {};
    for (const auto& component : object->components()) {
        auto* behaviour = dynamic_cast<Behaviour*>(component.get());
        if (!behaviour || behaviour->classInfo().name != std::string_view(event.text).substr(0, dot))
            continue;
        for (const OperationInfo& op : behaviour->classInfo().operations)
            if (op.name == std::string_view(event.text).substr(dot + 1)) return {behaviour, &op};
    }
    return {};
}

}  // namespace

std::optional<double> LaunchPlayer::feedFrame() {
    // `frame_` is refilled on each call. When no frame is left, the engine is not touched.
    if (!playback_.next(frame_)) return std::nullopt;
    engine_.setDrivingInput(frame_.driving);
    engine_.setTouches(frame_.touches);
    engine_.setSuspended(frame_.suspended);
    for (const InputEvent& event : frame_.events) {
        // Lookup happens per event because an earlier event of the same frame may have changed the
        // world.
        bool found = false;
        switch (event.kind) {
            case InputEvent::Kind::Press:
                if (auto* button = partAt<MenuButton>(engine_, event.path)) {
                    engine_.press(*button);
                    found = true;
                }
                break;
            case InputEvent::Kind::Submit:
                if (auto* input = partAt<TextInput>(engine_, event.path)) {
                    engine_.submit(*input, event.text);
                    found = true;
                }
                break;
            case InputEvent::Kind::Invoke:
                if (auto [target, op] = operationAt(engine_, event); target) {
                    engine_.invoke(*target, *op);
                    found = true;
                }
                break;
            case InputEvent::Kind::Tune:
                // The return value decides, not whether `preset` holds anything: an empty preset
                // that parsed is still passed on.
                if (std::optional<HandlingPreset> preset; tuningFrom(event.text, preset)) {
                    engine_.tuneHandling(preset);
                    found = true;
                }
                break;
        }
        if (!found)
            stray_.push_back("frame " + std::to_string(playback_.framesPlayed()) + ": " +
                             (event.kind == InputEvent::Kind::Tune
                                  ? "no handling tuning \"" + event.text + "\""
                                  : "nothing at " + event.path));
    }
    // Microseconds become seconds: 20000 gives 0.02.
    return frame_.deltaMicros / 1e6;
}

bool LaunchPlayer::playFrame() {
    const auto delta = feedFrame();
    // This tests for a frame, not for its length, so a recorded delta of zero still runs one.
    if (delta) engine_.frame(*delta);
    return delta.has_value();
}

}  // namespace tarmac::replay
