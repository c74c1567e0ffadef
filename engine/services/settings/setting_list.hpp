#pragma once
/// Every setting of the settings screen but the key bindings (which the window's key table adds), grouped by
/// the page that shows it.
#include <array>
#include <string_view>

#include "engine/services/settings/player_settings.hpp"

namespace tarmac::settings {

inline constexpr std::array<std::string_view, 2> kQualities{"Medium", "Low"};
/// The render scales to choose from; index 0 lets the window choose and the others are `kRenderScales`.
inline constexpr std::array<std::string_view, 5> kRenderScaleChoices{"Auto", "25%", "50%", "75%", "100%"};
inline constexpr std::array<float, 5> kRenderScales{0, 0.25f, 0.5f, 0.75f, 1.0f};
inline constexpr std::array<std::string_view, 2> kSteerLayouts{"Buttons", "Slider"};
/// Off and On keep the values the earlier on/off switch saved. Auto, the default, smooths the edges with a
/// graphics card and leaves them to a software renderer, which cannot pay for the samples within a frame.
inline constexpr std::array<std::string_view, 3> kAntialiasChoices{"Off", "On", "Auto"};

inline constexpr SettingDesc masterVolume{
    "volume.master", "Master volume", SettingKind::Number, 100, 0, 100, 10, {}, "%"};
inline constexpr SettingDesc effectsVolume{
    "volume.effects", "Effects", SettingKind::Number, 100, 0, 100, 10, {}, "%"};
inline constexpr SettingDesc engineVolume{
    "volume.engine", "Engine", SettingKind::Number, 100, 0, 100, 10, {}, "%"};

/// The scenes' own Medium and Low graphics switch, chosen for each scene as it starts.
inline constexpr SettingDesc quality{"graphics.quality", "Quality", SettingKind::Choice, 0, 0, 1, 1,
                                     kQualities};
inline constexpr SettingDesc renderScale{"graphics.scale",   "Render scale", SettingKind::Choice, 0, 0, 4, 1,
                                         kRenderScaleChoices};
inline constexpr SettingDesc shadows{"graphics.shadows", "Shadows", SettingKind::Toggle, 1};
/// The scene's edges, multisampled; applied at once.
inline constexpr SettingDesc antialiasing{
    "graphics.antialiasing", "Anti-aliasing", SettingKind::Choice, 2, 0, 2, 1, kAntialiasChoices};
/// The translucent car of the scene's best attempt, driving beside this one.
inline constexpr SettingDesc ghosts{"graphics.ghost", "Ghost car", SettingKind::Toggle, 1};

inline constexpr SettingDesc steerLayout{"controls.steer", "Steering", SettingKind::Choice, 0, 0, 1, 1,
                                         kSteerLayouts};
/// The on-screen pedals' size, in percent of their usual size.
inline constexpr SettingDesc pedalSize{
    "controls.pedals", "Pedal size", SettingKind::Number, 100, 70, 150, 10, {}, "%"};
/// Steering on the right and pedals on the left.
inline constexpr SettingDesc leftHanded{"controls.lefthanded", "Left-handed", SettingKind::Toggle, 0};
/// The throttle is held whenever the brake is not.
inline constexpr SettingDesc autoAccelerate{"controls.autoaccelerate", "Auto-accelerate", SettingKind::Toggle,
                                            0};
inline constexpr SettingDesc gamePad{"controls.pad", "Game pad", SettingKind::Toggle, 1};

inline constexpr std::array<const SettingDesc*, 3> kVolumePage{&masterVolume, &effectsVolume, &engineVolume};
inline constexpr std::array<const SettingDesc*, 5> kGraphicsPage{&quality, &renderScale, &shadows,
                                                                 &antialiasing, &ghosts};
inline constexpr std::array<const SettingDesc*, 5> kControlsPage{&steerLayout, &pedalSize, &leftHanded,
                                                                 &autoAccelerate, &gamePad};

}  // namespace tarmac::settings
