#include "frontend/render/sky_pass.hpp"

#include "frontend/render/gl_program.hpp"
#include "frontend/render/scene_shaders.hpp"

namespace tarmac::frontend {

SkyPass::~SkyPass() {
    if (vao_) glDeleteVertexArrays(1, &vao_);
    if (program_) glDeleteProgram(program_);
}

bool SkyPass::init(std::string& error) {
    program_ = linkProgram(shaders::kSkyVertex, shaders::kSkyFragment, "", error);
    // The core profile draws nothing without a vertex array bound, though the grid needs no inputs.
    glGenVertexArrays(1, &vao_);
    return program_ != 0;
}

void SkyPass::draw(const Lighting& lighting, const Mat4& view, const Mat4& projection) {
    glUseProgram(program_);
    // The view's rotation is orthonormal: its transpose takes view directions back to the world.
    float toWorld[9];
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 3; ++r)
            toWorld[c * 3 + r] = view.at(c, r);
    glUniformMatrix3fv(uniform(program_, "uViewToWorld"), 1, GL_FALSE, toWorld);
    glUniform2f(uniform(program_, "uHalfExtent"), 1 / projection.at(0, 0), 1 / projection.at(1, 1));
    setVec3(uniform(program_, "uZenith"), lighting.zenith);
    setVec3(uniform(program_, "uHorizon"), lighting.horizon);
    setVec3(uniform(program_, "uSunDirection"), lighting.sunDirection);
    setVec3(uniform(program_, "uSunRadiance"), lighting.sunRadiance);
    // Enough corners that the horizon's bend and the sun's glare stay smooth.
    constexpr int kColumns = 16, kRows = 24;
    glUniform1i(uniform(program_, "uColumns"), kColumns);
    glUniform1i(uniform(program_, "uRows"), kRows);
    glDepthMask(GL_FALSE);
    glBindVertexArray(vao_);
    glDrawArrays(GL_TRIANGLES, 0, kColumns * kRows * 6);
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
}

}  // namespace tarmac::frontend
