/*
 * Draws the speedometer into an ImGui draw list: a backing panel, a dial lit by speed, the number
 * and the gear. Later shapes cover earlier ones, so the order of the calls matters. Nothing is
 * kept between frames, and without a car nothing is drawn.
 */
#include "frontend/ui/speedometer.hpp"

#include <algorithm>
#include <cmath>

namespace tarmac::frontend {

std::string gearText(int gear) {
    if (gear < 0) return "R";
    if (gear == 0) return "N";
    return std::to_string(gear);
}

std::string speedText(float kmh) {
    // Tested before rounding, since `lround` has no usable result for infinity or NaN. The sign is
    // dropped and the number stops at 999, so reversing at -12.6 reads 13.
    if (!std::isfinite(kmh)) return "0";
    return std::to_string(static_cast<int>(std::lround(std::min(std::fabs(kmh), 999.0f))));
}

void drawSpeedometer(ImDrawList* list, ImFont* font, const CarReadout& car, Vec2 screen) {
    if (!car.present) return;
    ScreenRect r = place(kSpeedometerRect, screen);
    float s = uiScale(screen);
    ImVec2 centre{r.x + r.w / 2, r.y + r.h * 0.62f};
    float radius = r.w * 0.42f;
    list->AddRectFilled({r.x, r.y}, {r.x + r.w, r.y + r.h}, IM_COL32(12, 16, 24, 170), 14 * s);

    // The dial: a track over the top from lower left to lower right, lit up to the speed.
    constexpr float kFrom = 3.14159f * 0.85f, kSweep = 3.14159f * 1.3f;
    // Reversing lights the dial as well. Beyond `kDialTopKmh` the arc stays full while the number
    // goes on rising.
    float share =
        std::clamp(std::fabs(std::isfinite(car.speedKmh()) ? car.speedKmh() : 0) / kDialTopKmh, 0.0f, 1.0f);
    // Angles run clockwise on screen because y points down: the track starts at 153 degrees,
    // passes the top at 270 and ends at 387, which is 27. Stroking clears the path, so the lit arc
    // starts afresh.
    list->PathArcTo(centre, radius, kFrom, kFrom + kSweep, 40);
    list->PathStroke(IM_COL32(255, 255, 255, 60), false, 7 * s);
    // Skips the arc when the car is as good as standing, where it would be too short to draw
    // sensibly.
    if (share > 0.002f) {
        list->PathArcTo(centre, radius, kFrom, kFrom + kSweep * share, 40);
        list->PathStroke(IM_COL32(255, 176, 40, 255), false, 7 * s);
    }

    ImFont* f = font ? font : ImGui::GetFont();
    std::string speed = speedText(car.speedKmh());
    float big = 44 * s, small = 16 * s;
    // The huge width limit keeps the text on one line; the measured size then centres it, whatever
    // the number of digits.
    ImVec2 size = f->CalcTextSizeA(big, 1e6f, 0, speed.c_str());
    list->AddText(f, big, {centre.x - size.x / 2, centre.y - size.y * 0.75f}, IM_COL32(255, 255, 255, 255),
                  speed.c_str());
    ImVec2 unit = f->CalcTextSizeA(small, 1e6f, 0, "km/h");
    list->AddText(f, small, {centre.x - unit.x / 2, centre.y + size.y * 0.3f}, IM_COL32(200, 205, 215, 255),
                  "km/h");

    // The gear in a box at the lower right of the dial.
    std::string gear = gearText(car.gear);
    float g = 24 * s;
    ImVec2 gs = f->CalcTextSizeA(g, 1e6f, 0, gear.c_str());
    // Starting 36 in from the corner with a side of 28 leaves a margin of 8; the letter is centred
    // on the box's middle, 14 in.
    ImVec2 box{r.x + r.w - 36 * s, r.y + r.h - 36 * s};
    list->AddRectFilled(box, {box.x + 28 * s, box.y + 28 * s}, IM_COL32(255, 176, 40, 230), 6 * s);
    list->AddText(f, g, {box.x + 14 * s - gs.x / 2, box.y + 14 * s - gs.y / 2}, IM_COL32(20, 20, 20, 255),
                  gear.c_str());
}

}  // namespace tarmac::frontend
