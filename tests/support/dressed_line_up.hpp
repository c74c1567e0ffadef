#pragma once
// The garage's full line-up, every car shown and dressed: 37 cars of 14 part colours each (and a rim colour
// on each wheel set's rim faces), the headlight and wheel controllers, and one fader. Shared by the
// customisation benchmark and its allocation test.
#include <memory>
#include <vector>

#include "engine/core/engine.hpp"
#include "engine/services/diagnostics.hpp"
#include "game/customise/part_colours.hpp"
#include "tests/support/temp_dir.hpp"

namespace tarmac::testkit {

/// One part colour's step as a plain loop would do it: the index, the list, the renderer.
struct PlainPartColour {
    const int* index;
    const std::vector<std::shared_ptr<Material>>* list;
    Renderer* renderer;
};

class DressedLineUp {
public:
    DressedLineUp();
    ~DressedLineUp();
    Engine& engine() { return *engine_; }
    CrossSceneState& state() { return static_cast<CrossSceneState&>(engine_->launchState()); }
    /// One steady frame of 1/60 s.
    void frame() { engine_->frame(1.0 / 60.0); }

    /// The same work by hand: every part colour's assignment, and the garage's hiding of all headlights.
    std::vector<PlainPartColour> partColours;
    std::vector<SceneObject*> headlights;

private:
    /// The scene file, in a folder of this line-up's own: tests run side by side.
    test::TempDir dir_;
    std::unique_ptr<ContentLibrary> content_;
    RecordingDiagnostics diagnostics_;
    std::unique_ptr<Engine> engine_;
};

}  // namespace tarmac::testkit
