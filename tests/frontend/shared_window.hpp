#pragma once
// The fixture the window tests share: one window serves every case of a suite, as the game keeps its window
// across launches.
#include <gtest/gtest.h>

#include <SDL.h>

#include <string>

#include "frontend/game_window.hpp"

namespace tarmac::test {

/// `Interactive` windows take the player's input and show the interstitial card; the others draw only.
template <bool Interactive>
class SharedWindowTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        frontend::WindowOptions options;
        options.vsync = false;
        options.interactive = Interactive;
        window = frontend::GameWindow::open(options, openError).release();
    }
    static void TearDownTestSuite() {
        delete window;
        window = nullptr;
    }

    /// Queues the left mouse button going down or up at `at` (window pixels), as a player's click makes it.
    static void pushLeftButton(Vec2 at, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.button.x = static_cast<int>(at.x);
        e.button.y = static_cast<int>(at.y);
        SDL_PushEvent(&e);
    }

    static inline frontend::GameWindow* window = nullptr;
    static inline std::string openError;
};

}  // namespace tarmac::test
