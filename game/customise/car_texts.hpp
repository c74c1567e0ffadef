#pragma once
/// The number plate and rear-window texts: a garage half that reads a text input and letters its own object,
/// and an in-scene half that letters a driving scene's car when the scene starts.
#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "game/state/cross_scene_state.hpp"
#include "host/component.hpp"
#include "host/reflect.hpp"
#include "host/ui.hpp"

namespace tarmac {

struct CarTextClass {
    std::string_view name;
    std::string& (*text)(CrossSceneState&);
    /// The garage half: it has `createInput` and `EnterName`.
    bool menu;
};

inline constexpr std::array<CarTextClass, 4> kCarTexts{{
    {"NumberPlateTextMenu",
     [](CrossSceneState& s) -> std::string& { return s.NumberPlateTextMenu.NumberPlateText; }, true},
    {"NumberPlateTextInGame",
     [](CrossSceneState& s) -> std::string& { return s.NumberPlateTextMenu.NumberPlateText; }, false},
    {"TextOnBackMenu", [](CrossSceneState& s) -> std::string& { return s.TextOnBackMenu.NameText; }, true},
    {"TextOnBackInGame", [](CrossSceneState& s) -> std::string& { return s.TextOnBackMenu.NameText; }, false},
}};

/// Sits on an object that carries a scene text: the plate or the rear-window lettering.
template <std::size_t Row>
class CarText final : public Behaviour {
public:
    static constexpr bool kMenu = kCarTexts[Row].menu;

    /// Where the player types the text (garage half only).
    Handle<TextInput> createInput;

    void start() override { letter(); }
    /// Takes the input's text as it stands, even empty, and letters this object alone.
    void EnterName() requires kMenu {
        kCarTexts[Row].text(crossState(host())) = createInput->text();
        letter();
    }

    static void describe(ClassBuilder<CarText>& c) {
        if constexpr (kMenu) {
            c.field("createInput", &CarText::createInput);
            c.operation("EnterName", &CarText::EnterName);
        }
    }

private:
    void letter();
};

void registerCarTexts(ClassRegistry& registry);

}  // namespace tarmac
