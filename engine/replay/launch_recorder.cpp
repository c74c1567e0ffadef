/*
 * Turns what the engine has queued into coded frames, one call before each engine frame. Queued
 * presses, submits, calls and tunings become events that name their target by address, and go to
 * the recorder with the driving input and touches. The caller must run the frame on the returned
 * delta, or the recorded numbers differ from those played. Ending a recording adds a hash of the
 * scene and launch state.
 */
#include "engine/replay/launch_recorder.hpp"

#include <cmath>

#include "engine/core/engine.hpp"
#include "engine/replay/object_address.hpp"
#include "engine/scenario/scene_dump.hpp"

namespace tarmac::replay {

LaunchRecorder::LaunchRecorder(Engine& engine, Header header) : engine_(engine), header_(std::move(header)) {
    events_.reserve(Limits::kEventsPerFrame);
}

double LaunchRecorder::beforeFrame(double realDelta) {
    // 0.0166667 s becomes 16667 and is returned as 0.016667; 1.5 s is held to 1000000 and returned
    // as 1.0.
    const auto micros = static_cast<std::uint32_t>(
        std::clamp(std::lround(realDelta * 1e6), 0l, static_cast<long>(Limits::kFrameMicros)));
    events_.clear();
    // Events are grouped by kind, not by the order they arrived in across kinds, and an entry
    // whose target is null is left out.
    for (const auto& p : engine_.queuedPresses())
        if (MenuButton* button = p.button.get())
            events_.push_back({InputEvent::Kind::Press, addressOf(button->object()), {}});
    for (const auto& s : engine_.queuedSubmits())
        if (TextInput* input = s.input.get())
            events_.push_back({InputEvent::Kind::Submit, addressOf(input->object()), s.text});
    for (const auto& c : engine_.queuedCalls())
        if (Behaviour* target = c.target.get())
            events_.push_back({InputEvent::Kind::Invoke, addressOf(target->object()),
                               target->classInfo().name + "." + c.operation->name});
    for (const auto& t : engine_.queuedTunings())
        events_.push_back({InputEvent::Kind::Tune, {}, tuningText(t.preset)});
    // A scene starts with the frame that applies its load (a suspended frame applies none, so the next
    // one counts), or with the first frame after a load made outside the frames (the launch's first scene).
    const bool pending = engine_.loadPending();
    // Must come before `recorder_.frame`, while the count is still the coming frame's index. A
    // load pending at frame 500 sets 500; at 501 the load count has changed, but `loadWasPending_`
    // keeps the start at 500.
    if (pending || (engine_.sceneLoads() != loadsSeen_ && !loadWasPending_))
        sceneStart_ = recorder_.frameCount();
    loadWasPending_ = pending;
    loadsSeen_ = engine_.sceneLoads();
    recorder_.frame(micros, engine_.drivingInput(), engine_.queuedTouches(), events_, engine_.suspended());
    return micros / 1e6;
}

std::vector<std::uint8_t> LaunchRecorder::snapshot() const {
    return recorder_.snapshot(header_);
}

std::vector<std::uint8_t> LaunchRecorder::finish() {
    header_.finalHash = launchHash(engine_);
    return recorder_.finish(header_);
}

std::string tuningText(std::optional<HandlingPreset> preset) {
    return preset ? std::to_string(static_cast<int>(*preset)) : "reset";
}

// "3" gives preset 3 and "reset" gives nullopt, both true; "5" or "12" gives nullopt and false, so
// only the result tells a reset from a bad text.
bool tuningFrom(std::string_view text, std::optional<HandlingPreset>& preset) {
    constexpr std::string_view kTunable = "01234";
    preset.reset();
    if (text == "reset") return true;
    if (text.size() != 1 || kTunable.find(text[0]) == std::string_view::npos) return false;
    preset = static_cast<HandlingPreset>(text[0] - '0');
    return true;
}

std::uint64_t launchHash(Engine& engine) {
    std::string all = dumpScene(engine);
    LaunchState& state = engine.launchState();
    // The text is hashed in the order `fieldNames` gives, so a changed order changes the hash; an
    // unreadable field counts as empty.
    for (const std::string& name : state.fieldNames())
        all += "state " + name + " " + state.read(name).value_or("") + "\n";
    return fnv1a(all);
}

}  // namespace tarmac::replay
