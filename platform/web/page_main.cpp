// The game as a web page. The browser owns the loop: it calls one frame per display refresh. The page's
// script (page.js) has mounted the saved progress from IndexedDB at /save before this runs, and syncs it back
// after every frame that wrote to it and whenever the page is hidden.
#include <GLES3/gl3.h>
#include <emscripten.h>

#include <algorithm>
#include <iostream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "app/kept_car_choice.hpp"
#include "app/physics_wiring.hpp"
#include "engine/content/scene_lists.hpp"
#include "engine/core/launch.hpp"
#include "engine/scenario/scene_dump.hpp"
#include "engine/services/diagnostics.hpp"
#include "engine/services/sqlite_prefs_store.hpp"
#include "frontend/game_window.hpp"
#include "game/registry/game_registry.hpp"
#include "platform/web/page_saves.hpp"

namespace {

using namespace tarmac;

struct Page {
    PageDiagnostics diagnostics;
    GameDefinition game{&gameRegistry(), [] { return makeLaunchState(); }, keptCarChoice()};
    std::unique_ptr<frontend::GameWindow> window;
    std::unique_ptr<Launch> launch;
    SaveWatch saves{kSavePath};
    double last = 0;
};

Page* page = nullptr;

void frame() {
    const double now = emscripten_get_now() / 1000.0;
    const double delta = std::min(now - page->last, Engine::kMaxWindowDelta);
    page->last = now;
    page->launch->engine().frame(delta);
    // One sync for each frame's writes: the store commits every write at once, so a frame is one batch.
    if (page->saves.changed()) syncSaves();
}

}  // namespace

/// The saved store's keys and values as "key=value" lines, for the browser tests (a reload must bring them
/// back).
extern "C" EMSCRIPTEN_KEEPALIVE const char* tarmac_saved_entries() {
    static std::string text;
    text.clear();
    if (page && page->launch)
        for (const auto& [key, value] : page->launch->store().entries())
            text += key + "=" + std::to_string(value) + "\n";
    return text.c_str();
}

/// The live scene as the scenario runner dumps it (JSON), for the browser tests to see where a tap led.
extern "C" EMSCRIPTEN_KEEPALIVE const char* tarmac_scene_dump() {
    static std::string text;
    text = page && page->launch ? dumpScene(page->launch->engine()) : std::string{};
    return text.c_str();
}

/// The median time in milliseconds of `frames` frames of a scene, loaded straight from its list and driven
/// ahead as the native window benchmark drives it, after 30 frames to settle. Each frame waits for the
/// drawing to finish (WebGL draws in another process), so the figure holds it. -1 for a scene the lists do
/// not hold. For the browser's frame-time table (tools/web frames); the page plays on from that scene
/// afterwards.
extern "C" EMSCRIPTEN_KEEPALIVE double tarmac_scene_frame_ms(const char* set, int index, int frames) {
    const auto which = sceneSetFromName(set);
    if (!page || !page->launch || !which || !page->launch->engine().sceneLists().file(*which, index))
        return -1;
    Engine& engine = page->launch->engine();
    engine.loadScene(*which, index);
    auto timed = [&engine] {
        const double start = emscripten_get_now();
        // Given before each frame: the window puts the touch pedals' input in after every frame it draws.
        engine.setDrivingInput({0.6f, 0, 0.1f, false});
        engine.frame(1.0 / 60);
        glFinish();
        return emscripten_get_now() - start;
    };
    for (int i = 0; i < 30; ++i)
        timed();
    std::vector<double> times;
    for (int i = 0; i < std::max(frames, 1); ++i)
        times.push_back(timed());
    std::nth_element(times.begin(), times.begin() + static_cast<long>(times.size() / 2), times.end());
    page->last = emscripten_get_now() / 1000.0;
    return times[times.size() / 2];
}

int main() {
    markStart("main");
    page = new Page();  // lives as long as the page
    // The content, the store and the garage first: a browser's graphics process that has just started is
    // still setting up, and the window's context waits for it, so the page does this work meanwhile.
    LaunchOptions launchOptions;
    launchOptions.contentRoot = "/content";
    launchOptions.prefsPath = kSavePath;
    launchOptions.seed = std::random_device{}();
    LoadReport report;
    page->launch = Launch::create(page->game, launchOptions, page->diagnostics, report);
    if (!page->launch) {
        std::cerr << report.format();
        showPageProblem("The game's files are damaged; reload the page.");
        return 2;
    }
    markStart("launch");
    attachPhysics(*page->launch);
    Engine& engine = page->launch->engine();
    engine.loadScene(SceneSet::OpenWorld, 0);
    engine.applyPendingLoad();
    markStart("garage");
    frontend::WindowOptions options;
    options.width = EM_ASM_INT({ return window.innerWidth; });
    options.height = EM_ASM_INT({ return window.innerHeight; });
    std::string error;
    page->window = frontend::GameWindow::open(std::move(options), error);
    if (!page->window) {
        showPageProblem("This browser cannot show the game: " + error);
        return 1;
    }
    markStart("window");
    page->window->attach(engine);
    page->last = emscripten_get_now() / 1000.0;
    gameStarted();
    emscripten_set_main_loop(frame, 0, 0);
    return 0;
}
