#pragma once
// The fixture the window tests share: one window serves every case of a suite, as the game keeps its window
// across launches.
#include <gtest/gtest.h>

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

    static inline frontend::GameWindow* window = nullptr;
    static inline std::string openError;
};

}  // namespace tarmac::test
