#pragma once
/// Skid marks: each wheel that slides on the ground lays dark strips behind it, into a ring of a fixed
/// number of marks; each mark fades away over its life, and the oldest gives way to the newest. Nothing is
/// allocated after construction, and a frame's cost does not grow with the marks on the road: each mark is
/// placed once, when it is laid, and only its fade is worked out as it is drawn.
#include <array>
#include <cstddef>
#include <vector>

#include "frontend/car_readout.hpp"
#include "frontend/scene_view.hpp"

namespace tarmac::frontend {

class SkidMarks {
public:
    static constexpr std::size_t kCapacity = 640;
    /// Seconds a mark lasts; it fades over the last part of it.
    static constexpr float kLife = 24, kFade = 8;
    /// Metres a wheel travels before it lays the next mark.
    static constexpr float kMarkLength = 0.35f;

    /// One frame of `dt` seconds: sliding wheels lay marks, the rest lift off the road.
    void update(const CarReadout& car, float dt);
    /// The marks as flat strips on the road, appended to the frame's shapes.
    void draw(std::vector<DrawItem>& out) const;
    /// Marks still showing.
    std::size_t count() const { return count_; }
    void clear();

private:
    struct Mark {
        DrawItem strip;
        /// On the effects' clock, seconds.
        float laid = 0;
        float darkness = 0;
    };
    void lay(Vec3 from, Vec3 to, float darkness);

    std::array<Mark, kCapacity> ring_{};
    /// Seconds of game time the marks have seen.
    float clock_ = 0;
    /// The next slot to write, and how many hold a mark.
    std::size_t next_ = 0, count_ = 0;
    /// Where each wheel laid its last mark, while it keeps sliding.
    std::array<Vec3, 4> laid_{};
    std::array<bool, 4> laying_{};
};

}  // namespace tarmac::frontend
