#pragma once
/// The speedometer of every driving scene: the driven car's speed in km/h on a dial, and its gear, low in
/// the middle of the window between the steer buttons and the pedals.
#include <imgui.h>

#include <string>

#include "frontend/car_readout.hpp"
#include "frontend/ui_layout.hpp"

namespace tarmac::frontend {

/// Where the dial sits, at 720p from the bottom middle, clear of the steer buttons, pedals and horn.
constexpr UiRect kSpeedometerRect{{0.5f, 0}, {0, 78}, {190, 132}};
/// The dial's scale ends here, km/h.
constexpr float kDialTopKmh = 260;

/// The gear as the dial shows it: "R", "N", or its number.
std::string gearText(int gear);
/// The speed as the dial shows it: whole km/h, never negative (backwards reads as its size).
std::string speedText(float kmh);

/// Draws the dial of `car` on `list`; nothing without a car.
void drawSpeedometer(ImDrawList* list, ImFont* font, const CarReadout& car, Vec2 screen);

}  // namespace tarmac::frontend
