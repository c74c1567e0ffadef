#pragma once
/// The glow about each lamp that is on, and the sun's disc: a soft disc facing the eye, added to what lies
/// behind it. Night makes lamps bloom and daylight all but hides them, as the look's `glow` says.
#include <string>
#include <vector>

#include "frontend/gl.hpp"
#include "frontend/render/lighting.hpp"
#include "frontend/view_math.hpp"

namespace tarmac::frontend {

class HaloPass {
public:
    /// The most halos drawn in a frame, nearest the eye first.
    static constexpr std::size_t kMaxHalos = 96;

    HaloPass() = default;
    HaloPass(const HaloPass&) = delete;
    HaloPass& operator=(const HaloPass&) = delete;
    ~HaloPass();

    bool init(std::string& error);
    void draw(const std::vector<LightItem>& lights, const Lighting& lighting, const Mat4& view,
              const Mat4& viewProjection, Vec3 eye);

private:
    struct Halo {
        float centre[4];
        float colour[3];
    };
    GLuint program_ = 0, vao_ = 0, vbo_ = 0;
    std::vector<std::pair<float, Halo>> halos_;
    std::vector<Halo> upload_;
};

}  // namespace tarmac::frontend
