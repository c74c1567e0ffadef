#pragma once
/// The sky behind the scene: the look's gradient and the glare about the sun, shaded only where no shape
/// covers the screen. The sun's disc itself is a halo.
#include <string>

#include "frontend/gl.hpp"
#include "frontend/render/lighting.hpp"
#include "frontend/view_math.hpp"

namespace tarmac::frontend {

class SkyPass {
public:
    SkyPass() = default;
    SkyPass(const SkyPass&) = delete;
    SkyPass& operator=(const SkyPass&) = delete;
    ~SkyPass();

    bool init(std::string& error);
    /// Draws at the far plane with the depth test on and depth writes off.
    void draw(const Lighting& lighting, const Mat4& view, const Mat4& projection);

private:
    GLuint program_ = 0, vao_ = 0;
};

}  // namespace tarmac::frontend
