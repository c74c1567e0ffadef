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
    const auto micros = static_cast<std::uint32_t>(
        std::clamp(std::lround(realDelta * 1e6), 0l, static_cast<long>(Limits::kFrameMicros)));
    events_.clear();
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
    recorder_.frame(micros, engine_.drivingInput(), engine_.queuedTouches(), events_, engine_.suspended());
    return micros / 1e6;
}

std::vector<std::uint8_t> LaunchRecorder::finish() {
    header_.finalHash = launchHash(engine_);
    return recorder_.finish(header_);
}

std::uint64_t launchHash(Engine& engine) {
    std::string all = dumpScene(engine);
    LaunchState& state = engine.launchState();
    for (const std::string& name : state.fieldNames())
        all += "state " + name + " " + state.read(name).value_or("") + "\n";
    return fnv1a(all);
}

}  // namespace tarmac::replay
