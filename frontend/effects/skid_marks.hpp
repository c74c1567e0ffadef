#pragma once
/// Skid marks: each wheel that slides on the ground lays dark strips behind it, into a ring of a fixed
/// number of marks; each mark fades away over its life, and the oldest gives way to the newest. Nothing is
/// allocated after construction.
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
        Vec3 from, to;
        float age = 0;
        float darkness = 0;
    };
    std::array<Mark, kCapacity> ring_{};
    /// The next slot to write, and how many hold a mark.
    std::size_t next_ = 0, count_ = 0;
    /// Where each wheel laid its last mark, while it keeps sliding.
    std::array<Vec3, 4> laid_{};
    std::array<bool, 4> laying_{};
};

}  // namespace tarmac::frontend
