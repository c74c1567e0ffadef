/*
 * Draws glows as quads in a single instanced call. `init` must succeed before the first `draw`,
 * which turns the lights into `Halo` records, keeps the nearest, adds the sun and uploads them to
 * be blended additively. Sums do not depend on order, so the sort serves only the cap. `halos_`
 * and `upload_` are members to reuse their memory from frame to frame.
 */
#include "frontend/render/halo_pass.hpp"

#include <algorithm>
#include <cmath>

#include "frontend/render/gl_program.hpp"
#include "frontend/render/scene_shaders.hpp"

namespace tarmac::frontend {

// The GL context must still be current here, unless `init` never ran: handles still at 0 are
// skipped.
HaloPass::~HaloPass() {
    if (vbo_) glDeleteBuffers(1, &vbo_);
    if (vao_) glDeleteVertexArrays(1, &vao_);
    if (program_) glDeleteProgram(program_);
}

bool HaloPass::init(std::string& error) {
    program_ = linkProgram(shaders::kHaloVertex, shaders::kHaloFragment, "", error);
    if (!program_) return false;
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, sizeof(Halo), nullptr);
    // Advances once per instance, so all four corners of a quad read the same `Halo`.
    glVertexAttribDivisor(0, 1);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Halo),
                          reinterpret_cast<const void*>(offsetof(Halo, colour)));
    glVertexAttribDivisor(1, 1);
    glBindVertexArray(0);
    return true;
}

void HaloPass::draw(const std::vector<LightItem>& lights, const Lighting& lighting, const Mat4& view,
                    const Mat4& viewProjection, Vec3 eye) {
    halos_.clear();
    // Zero stands for no fog: the exponent below becomes 0 and the factor 1.
    float fog = lighting.fogDistance > 0 ? 1 / lighting.fogDistance : 0;
    for (const LightItem& l : lights) {
        float strength = std::max({l.radiance.x, l.radiance.y, l.radiance.z});
        // Rejecting zero strength here also keeps the division by `strength` below valid.
        if (l.type == Light::Type::Sun || strength <= 0 || l.range <= 0 || lighting.glow <= 0) continue;
        Vec3 toEye = eye - l.position;
        float distance = length(toEye);
        if (distance < 0.5f) continue;
        Vec3 towards = toEye * (1 / distance);
        // A spot glows at those it points at; seen from behind it is a dark lamp.
        float facing = l.type == Light::Type::Spot
                           ? std::clamp(dot(normalized(l.direction), towards), 0.0f, 1.0f)
                           : 1.0f;
        // Dividing by `strength` leaves the lamp's power to set only the halo's size. Radiance (4,
        // 2, 0) with glow 0.5, facing 1 and no fog gives shine 0.125 and colour (0.5, 0.25, 0).
        float shine = lighting.glow * facing * std::exp(-(distance * fog) * (distance * fog)) / strength;
        // The product is the brightest channel to be drawn; a spot seen from behind has 0 and
        // drops out here.
        if (shine * strength < 0.01f) continue;
        // Strength 4 gives a radius of 0.95 metres; the root keeps powerful lamps from growing
        // huge.
        float radius = 0.35f + 0.3f * std::sqrt(strength);
        // Drawn a radius nearer the eye, so the lamp's own shape does not hide the glow's middle.
        Vec3 centre = l.position + towards * std::min(radius, distance * 0.5f);
        Halo h{{centre.x, centre.y, centre.z, radius},
               {l.radiance.x * shine, l.radiance.y * shine, l.radiance.z * shine}};
        halos_.push_back({distance, h});
    }
    // Nearest first, so that the cut below drops the farthest. The sun is added after it and
    // cannot be crowded out, which makes 97 instances possible.
    std::sort(halos_.begin(), halos_.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    if (halos_.size() > kMaxHalos) halos_.resize(kMaxHalos);
    // The sun's disc, far off against the sky but inside the view's far plane, when it stands above the
    // horizon.
    if (lighting.sunDisc && lighting.sunDirection.y < -0.02f) {
        constexpr float kSunDistance = 800, kSunRadius = 30;
        // Placed relative to the eye, so moving the camera never brings the sun closer.
        Vec3 at = eye - lighting.sunDirection * kSunDistance;
        float strength = std::max({lighting.sunRadiance.x, lighting.sunRadiance.y, lighting.sunRadiance.z});
        // Scales the brightest channel to 1.6 whatever the sun's intensity; a black sun adds
        // nothing.
        float shine = strength > 0 ? 1.6f / strength : 0;
        halos_.push_back({kSunDistance,
                          {{at.x, at.y, at.z, kSunRadius},
                           {lighting.sunRadiance.x * shine, lighting.sunRadiance.y * shine,
                            lighting.sunRadiance.z * shine}}});
    }
    if (halos_.empty()) return;
    upload_.clear();
    for (const auto& [distance, h] : halos_)
        upload_.push_back(h);

    glUseProgram(program_);
    setMatrix(uniform(program_, "uViewProjection"), viewProjection);
    // The view's rows are the eye's right and up in the world.
    setVec3(uniform(program_, "uRight"), {view.at(0, 0), view.at(0, 1), view.at(0, 2)});
    setVec3(uniform(program_, "uUp"), {view.at(1, 0), view.at(1, 1), view.at(1, 2)});
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(upload_.size() * sizeof(Halo)), upload_.data(),
                 GL_STREAM_DRAW);
    // Halos must not write depth, or one quad would hide another behind it.
    glDepthMask(GL_FALSE);
    glBlendFunc(GL_ONE, GL_ONE);
    glBindVertexArray(vao_);
    // No attribute advances per vertex, so the four corners differ only by their vertex number.
    glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(upload_.size()));
    glBindVertexArray(0);
    // Sets fixed values, not the state found on entry; a caller that uses another blend must set
    // it again.
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_TRUE);
}

}  // namespace tarmac::frontend
