#pragma once
/// The developer view (F3): frame times, the live scene tree and the fields of the selected object's
/// behaviours, drawn with Dear ImGui.
#include <array>
#include <cstdint>

#include "engine/core/engine.hpp"

namespace tarmac::frontend {

/// What the window reports of itself in the view.
struct WindowFacts {
    float masterVolume = 1;
    float renderScale = 1;
    bool autoScale = false;
};

class Inspector {
public:
    void toggle() { shown_ = !shown_; }
    bool shown() const { return shown_; }
    /// Records one frame's real duration in seconds.
    void frameTime(double seconds);
    void draw(Engine& engine, const WindowFacts& window);

private:
    void node(SceneObject& object);
    void details(SceneObject& object);
    /// Buttons for the vehicle package's tuning of the open-world car on show.
    void handling(Engine& engine);

    bool shown_ = false;
    Handle<SceneObject> selected_;
    std::array<float, 120> times_{};
    std::size_t next_ = 0;
};

}  // namespace tarmac::frontend
