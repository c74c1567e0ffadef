#pragma once
// The frame-dispatch scene shared by the benchmark and the allocation test: live behaviours of four classes
// that define Update, created in mixed order.
#include <memory>

#include "engine/core/engine.hpp"
#include "engine/services/diagnostics.hpp"
#include "tests/support/temp_dir.hpp"

namespace tarmac::testkit {

/// Four small Update classes; each bumps its own counter, so the work per call is the same as a plain loop's.
template <int Kind>
class Ticker final : public Behaviour {
public:
    void update() { ++ticks; }
    long ticks = 0;
};

/// A headless engine whose scene holds `count` tickers, classes interleaved 0,1,2,3,0,1...
class DispatchScene {
public:
    explicit DispatchScene(int count);
    ~DispatchScene();
    Engine& engine() { return *engine_; }
    /// One steady frame of 1/60 s.
    void frame() { engine_->frame(1.0 / 60.0); }

private:
    /// The empty scene file, in a folder of this scene's own: tests run side by side.
    test::TempDir dir_;
    ClassRegistry registry_;
    std::unique_ptr<ContentLibrary> content_;
    RecordingDiagnostics diagnostics_;
    std::unique_ptr<Engine> engine_;
};

}  // namespace tarmac::testkit
