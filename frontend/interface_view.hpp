#pragma once
/// The on-screen interface drawn over the scene with Dear ImGui: labels, buttons and text inputs placed by
/// their rects, the scene texts on their objects and the driving buttons. Presses reach the game through the
/// engine's press and submit queues; while the ad card shows, fingers only reach its close button.
#include <imgui.h>

#include <algorithm>
#include <array>
#include <span>
#include <unordered_map>
#include <vector>

#include "engine/core/engine.hpp"
#include "frontend/driving_controls.hpp"
#include "frontend/scene_renderer.hpp"
#include "frontend/scene_view.hpp"
#include "frontend/ui/interface_placement.hpp"
#include "frontend/ui_layout.hpp"

namespace tarmac::frontend {

class InterfaceView {
public:
    /// The font drawn at every size (ImGui scales its glyphs).
    void setFont(ImFont* font) { font_ = font; }
    /// Where the on-screen driving controls sit, as the player chose.
    void setDriveLayout(const DriveLayout& layout) { driveLayout_ = layout; }
    /// Whether the driving buttons are drawn while a car is driven (a replay has nobody to drive it).
    void setDriveButtonsShown(bool shown) { driveButtons_ = shown; }

    /// Follows each finger from where it went down: a button is pressed when the finger lifts inside the
    /// button it began on. `blocked` fingers (over the developer view) touch nothing.
    void handleTouches(Engine& engine, const FrameScene& scene, std::span<const Touch> touches, Vec2 screen,
                       bool mouseBlocked);

    /// Draws everything; the view places the scene texts.
    void draw(Engine& engine, const FrameScene& scene, const ViewSetup& view, Vec2 screen,
              std::span<const Touch> touches);

    /// A finger that went down on a button or the ad card, still held by it: it presses, it does not drag.
    bool holds(int fingerId) const {
        return std::any_of(grabs_.begin(), grabs_.end(),
                           [&](const Grab& g) { return g.fingerId == fingerId; });
    }

    /// The live button whose operation or caption is the first of `names` to match, for keys such as Esc.
    static MenuButton* findButton(const FrameScene& scene, std::span<const char* const> names,
                                  float timeScale = 1);
    /// A pause and a resume button of the rules show as one toggle: the one that does nothing now (pausing
    /// while paused) is neither drawn nor pressed.
    static bool toggledAway(const MenuButton& button, float timeScale);

    /// Where a part of the interface was drawn last, in window pixels from the top left.
    ScreenRect drawnRect(const Part& part) const { return placement_.rectOf(part); }

    /// The buttons that fingers pressed in the last `handleTouches`.
    std::span<const Handle<MenuButton>> presses() const { return presses_; }

private:
    struct Grab {
        int fingerId;
        Handle<MenuButton> button;
        bool adClose;
    };
    void drawLabel(ImDrawList* list, const TextLabel& label, const ScreenRect& r, float s);
    void drawInput(Engine& engine, TextInput& input, Vec2 screen);

    ImFont* font_ = nullptr;
    DriveLayout driveLayout_;
    bool driveButtons_ = true;
    /// Where this frame's parts sit; laid out again for the touches and for drawing.
    InterfacePlacement placement_;
    std::vector<Grab> grabs_;
    std::vector<Handle<MenuButton>> presses_;
    std::unordered_map<TextInput*, std::array<char, 256>> edits_;
};

}  // namespace tarmac::frontend
