#pragma once
/// The part of the garage window kept for the car on show. The customising panels sit in side columns no
/// wider than `kShowroomColumn`, so the middle of the window between them stays clear at every shape from
/// 4:3 to 21:9; the showroom camera stands back far enough that the car fits inside it, and the layout check
/// holds every garage panel outside it. Where the panels shown leave more room beside it (a narrow window
/// with only the garage's buttons up), the camera frames the car in all of it.
#include <span>

#include "frontend/ui_layout.hpp"

namespace tarmac::frontend {

/// The widest side column a garage panel may take beside the car, at 720p.
constexpr float kShowroomColumn = 350;
/// The gap kept between a side column and the car, at 720p.
constexpr float kShowroomGap = 8;
/// The car's area at its widest (wide windows leave more between the columns than the car needs) and its
/// height, at 720p: clear of the banner above and of the strip of car numbers below.
constexpr Vec2 kShowroomCarSize{560, 300};

/// The window rect kept for the car: centred on the window, where the showroom camera aims.
ScreenRect showroomCarRect(Vec2 screen);

/// `showroomCarRect` widened to the left and the right as far as the parts shown beside it leave room (a
/// gap short of each, within the safe area), up to `kShowroomCarSize`'s width: what the showroom camera
/// frames the car in, off the window's middle only as far as the room needs. A part over the car rect itself
/// (a menu laid over the car) keeps it as it is.
ScreenRect showroomCarArea(Vec2 screen, std::span<const ScreenRect> parts);

/// The part of the window the showroom frames the car in, frame after frame: as panels open and close it
/// glides to the room they leave (nine tenths of the way in a quarter second) instead of jumping, and it
/// takes the room at once in a new window size or when the showroom view starts.
class ShowroomFraming {
public:
    /// `parts`: where the interface's parts are drawn; `gliding`: the showroom view was on last frame;
    /// `dt`: seconds since then.
    const ScreenRect& update(Vec2 screen, std::span<const ScreenRect> parts, bool gliding, float dt);

private:
    ScreenRect area_;
    Vec2 screen_;
};

}  // namespace tarmac::frontend
