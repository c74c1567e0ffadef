#include "frontend/scene_renderer.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "frontend/meshes.hpp"
#include "frontend/render/gl_program.hpp"
#include "frontend/render/ground_patterns.hpp"
#include "frontend/render/multisample.hpp"
#include "frontend/render/pattern_textures.hpp"
#include "frontend/render/renderer_name.hpp"
#include "frontend/render/scene_shaders.hpp"

namespace tarmac::frontend {

namespace {

/// The radius of the sphere about a shape's centre that holds it: half the diagonal of its scaled unit shape.
float boundingRadius(const Mat4& m) {
    float sum = 0;
    for (int c = 0; c < 3; ++c) {
        Vec3 axis = m.column(c);
        sum += dot(axis, axis);
    }
    return 0.5f * std::sqrt(sum);
}

/// How far the matrix stretches a length at most: its longest axis.
float largestScale(const Mat4& m) {
    float most = 0;
    for (int c = 0; c < 3; ++c)
        most = std::max(most, length(m.column(c)));
    return most;
}

bool mirrored(const Mat4& m) {
    return dot(cross(m.column(0), m.column(1)), m.column(2)) < 0;
}

/// The sphere that holds a model's part placed by `model`: the part lies about its own middle, which may be
/// metres from its object's origin.
std::pair<Vec3, float> modelBounds(const Mat4& model, const GpuMesh& mesh) {
    return {model.project(mesh.centre), mesh.radius * largestScale(model)};
}

/// False when the sphere lies wholly outside one of the six clip planes of `viewProjection`.
bool inView(const Mat4& viewProjection, Vec3 centre, float radius) {
    const Mat4& m = viewProjection;
    for (int axis = 0; axis < 3; ++axis)
        for (float side : {1.0f, -1.0f}) {
            Vec3 normal{m.at(3, 0) + side * m.at(axis, 0), m.at(3, 1) + side * m.at(axis, 1),
                        m.at(3, 2) + side * m.at(axis, 2)};
            if (dot(normal, centre) + m.at(3, 3) + side * m.at(axis, 3) < -radius * length(normal))
                return false;
        }
    return true;
}

/// A plane or a box whose highest point lies under half a metre: the ground, a road, a pavement, a kerb.
/// What stands on the ground hides much of it; the ground hides little but more ground.
bool liesFlat(const DrawItem& item) {
    if (item.mesh || (item.shape != MeshShape::Box && item.shape != MeshShape::Plane)) return false;
    const Mat4& m = item.model;
    // A unit shape's corners reach half of each axis either way; a plane has no height of its own.
    float thickness = item.shape == MeshShape::Plane ? 0 : std::fabs(m.at(1, 1));
    float top = m.at(1, 3) + 0.5f * (std::fabs(m.at(1, 0)) + thickness + std::fabs(m.at(1, 2)));
    return top < 0.5f;
}

/// Drawn over what lies behind it: see-through and not glass, which hides what it covers.
bool blendedItem(const DrawItem& item) {
    return item.color.a < 1 && item.finish != Finish::Glass;
}

}  // namespace

int SceneRenderer::litVariant(const DrawItem& item, std::uint32_t lamps) const {
    // On software OpenGL a mirroring floor, half the showroom's screen, is lit as a matte one: what it
    // mirrors shows in it all the same, and its own highlight is not worth a full program on every pixel.
    const bool shiny = item.finish != Finish::Matte && !(vertexLit_ && item.reflection > 0);
    const int atCorners = kVertexLitVariant | (item.pattern == Pattern::Facade ? kWindowsVariant : 0);
    return (lamps != 0 ? kLampsVariant : 0) | (shiny ? kShinyVariant : vertexLit_ ? atCorners : 0);
}

SceneRenderer::~SceneRenderer() {
    for (GpuMesh& m : meshes_)
        releaseMesh(m);
    if (instanceVbo_) glDeleteBuffers(1, &instanceVbo_);
    if (shadowTex_) glDeleteTextures(1, &shadowTex_);
    if (patterns_) glDeleteTextures(1, &patterns_);
    if (shadowFbo_) glDeleteFramebuffers(1, &shadowFbo_);
    for (GLuint p : lit_)
        if (p) glDeleteProgram(p);
    if (depth_) glDeleteProgram(depth_);
}

bool SceneRenderer::init(std::string& error) {
    const std::string driver = rendererName();
    vertexLit_ = softwareRasteriser(driver);
    shadowSize_ = shadowMapSize(driver);
    for (int variant = 0; variant < kLitVariants; ++variant) {
        const bool atCorners = variant & kVertexLitVariant;
        if (atCorners ? !vertexLit_ || variant & kShinyVariant : variant & kWindowsVariant) continue;
        std::string defines = std::string("#define LAMPS ") + (variant & kLampsVariant ? "1" : "0") +
                              "\n#define SHINY " + (variant & kShinyVariant ? "1" : "0") +
                              "\n#define WINDOWS " + (variant & kWindowsVariant ? "1" : "0") +
                              "\n#define SHADOW_TAPS " + std::to_string(shadowTaps(driver)) + "\n";
        lit_[variant] =
            atCorners
                ? linkProgram(shaders::kVertexLitVertex, shaders::kVertexLitFragment, defines.c_str(), error)
                : linkProgram(shaders::kLitVertex, shaders::kLitFragment, defines.c_str(), error);
        if (!lit_[variant]) return false;
        if (variant & kLampsVariant)
            lampUniforms_[variant] = {uniform(lit_[variant], "uLampPosition"),
                                      uniform(lit_[variant], "uLampRadiance"),
                                      uniform(lit_[variant], "uLampDirection")};
    }
    depth_ = linkProgram(shaders::kDepthVertex, shaders::kDepthFragment, "", error);
    if (!depth_ || !sky_.init(error) || !halos_.init(error)) return false;

    for (MeshShape shape : {MeshShape::Box, MeshShape::Cylinder, MeshShape::Plane, MeshShape::Sphere}) {
        std::vector<models::MeshVertex> vertices;
        for (const Vertex& v : unitMesh(shape))
            vertices.push_back({v.position, v.normal});
        meshes_.push_back(uploadMesh(vertices));
    }
    glGenBuffers(1, &instanceVbo_);
    patterns_ = makePatternTextures(printAnisotropy(driver), printsBlendMipLevels(driver));
    std::string unused;
    setAntialias("auto", unused);

    glGenTextures(1, &shadowTex_);
    glBindTexture(GL_TEXTURE_2D, shadowTex_);
    // A 24-bit depth texture takes unsigned ints: WebGL 2 accepts no other type for it, desktop GL any.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, shadowSize_, shadowSize_, 0, GL_DEPTH_COMPONENT,
                 GL_UNSIGNED_INT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &shadowFbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTex_, 0);
    // glDrawBuffers, which OpenGL ES 3 has too: a depth-only target.
    const GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!complete) error = "the shadow map framebuffer is incomplete";
    return complete;
}

bool SceneRenderer::setAntialias(std::string_view setting, std::string& error) {
    samples_ = edgeSamples(setting, rendererName(), error);
    samplesAtLow_ = setting == "on";
    return error.empty();
}

std::uint32_t SceneRenderer::lampsReaching(const DrawItem& item, const std::pair<Vec3, float>& bounds) const {
    static_assert(kMaxLights <= 8 && 4 + 3 * kMaxLights <= 32, "a lamp list's indices take three bits each");
    // The count in the low four bits, then each lamp's index in three: the lit shader's `lamps` reads it.
    std::uint32_t count = 0, list = 0;
    // A shape of its own (a box, a plane...) is measured by its box, which for a road is far tighter than
    // the sphere round it; a model's part by its sphere.
    for (std::uint32_t i = 0; i < reaches_.size(); ++i)
        if (item.mesh ? reachesSphere(reaches_[i], bounds.first, bounds.second)
                      : reachesBox(reaches_[i], item.model))
            list |= i << (4 + 3 * count++);
    return list | count;
}

SceneRenderer::DrawGroup SceneRenderer::drawGroup(const std::vector<DrawItem>& items,
                                                  std::size_t index) const {
    const DrawItem& item = items[index];
    const Layer layer = item.ghost ? Layer::Ghost : blendedItem(item) ? Layer::SeeThrough : Layer::Solid;
    return {layer, layer == Layer::Solid && flat_[index], meshOf_[index]};
}

void SceneRenderer::appendBatches(std::vector<Batch>& out, const std::vector<DrawItem>& items,
                                  const Mat4& frustum, bool casters) {
    out.clear();
    constexpr auto kPlane = static_cast<std::size_t>(MeshShape::Plane);
    // Runs of one mesh in `byMesh_`: solid ones first, then the see-through ones.
    for (std::size_t run = 0; run < byMesh_.size();) {
        std::size_t first = run, end = run;
        auto group = [&](std::size_t k) { return drawGroup(items, order_[byMesh_[k]].second); };
        while (end < byMesh_.size() && group(end) == group(first))
            ++end;
        run = end;
        const auto [layer, flat, mesh] = group(first);
        const bool blended = layer != Layer::Solid;
        // See-through shapes cast no shadow, nor do planes; the ground's would fall on itself, and a kerb's
        // reaches a few texels of the map at most.
        if (mesh == ModelMeshes::kNone || (casters && (blended || flat || mesh == kPlane))) continue;
        // A car casts its shadow outline from its body, its other parts nothing.
        const std::size_t drawn = casters ? models_.shadowCaster(mesh) : mesh;
        if (drawn == ModelMeshes::kNone) continue;
        // The lit pass draws the shapes apart by the program they need; the shadow pass needs no such split.
        for (int variant = casters ? kLitVariants - 1 : 0; variant < kLitVariants; ++variant) {
            // Planes are seen from both sides, see-through shapes show their far side through the near one
            // (the ghost shows only its near side), and a mirrored shape turns its faces inside out.
            Batch batch{.mesh = drawn,
                        .first = instances_.size(),
                        .count = 0,
                        .cull = mesh != kPlane && layer != Layer::SeeThrough,
                        .program = variant,
                        .layer = layer,
                        .blend = layer != Layer::Solid};
            for (std::size_t k = first; k < end; ++k) {
                std::size_t index = order_[byMesh_[k]].second;
                const DrawItem& item = items[index];
                if (!casters && litVariant(item, lampLists_[index]) != variant) continue;
                auto [centre, radius] =
                    drawn == mesh ? bounds_[index] : modelBounds(item.model, meshes_[drawn]);
                if (!inView(frustum, centre, radius)) continue;
                // A ghost faded out entirely takes no part, not even in the depth of its own shell.
                if (layer == Layer::Ghost && item.color.a <= 0) continue;
                Instance in;
                std::copy(item.model.m.begin(), item.model.m.end(), in.model);
                for (int c = 0; c < 3; ++c)
                    for (int r = 0; r < 3; ++r)
                        in.normal[c * 3 + r] = item.normal.at(r, c);
                in.color[0] = item.color.r;
                in.color[1] = item.color.g;
                in.color[2] = item.color.b;
                in.color[3] = item.color.a;
                in.lamps = lampLists_[index];
                in.surface[0] = static_cast<float>(item.finish);
                in.surface[1] = static_cast<float>(item.pattern);
                in.surface[2] = item.emission;
                in.surface[3] = item.reflection;
                if (mirrored(item.model)) batch.cull = false;
                if (item.reflection > 0) batch.blend = true;
                instances_.push_back(in);
                ++batch.count;
            }
            if (batch.count) out.push_back(batch);
        }
    }
}

void SceneRenderer::upload(const FrameScene& scene, const Mat4& view, const Mat4& viewProjection,
                           const Mat4* sunViewProjection) {
    order_.clear();
    bounds_.clear();
    lampLists_.clear();
    meshOf_.clear();
    flat_.clear();
    // Wide ground under lamps is drawn in tiles, each lit by the lamps that reach it alone.
    const std::vector<DrawItem>& items = tiles_.cut(scene.items, reaches_);
    for (std::size_t i = 0; i < items.size(); ++i) {
        const DrawItem& item = items[i];
        meshOf_.push_back(item.mesh ? models_.find(*item.mesh, meshes_)
                                    : static_cast<std::size_t>(item.shape));
        flat_.push_back(liesFlat(item));
        const Mat4& model = item.model;
        if (item.mesh && meshOf_.back() != ModelMeshes::kNone) {
            bounds_.push_back(modelBounds(model, meshes_[meshOf_.back()]));
        } else {
            bounds_.push_back({model.column(3), boundingRadius(model)});
        }
        order_.push_back({view.project(bounds_.back().first).z, i});
        lampLists_.push_back(lampsReaching(item, bounds_.back()));
    }
    // Near shapes first, so the depth test spares the shading of what they hide; then one draw per group.
    // See-through shapes (smoke, fading skid marks, lenses) come after every solid one, far to near, so they
    // blend over what lies behind them.
    std::sort(order_.begin(), order_.end());
    byMesh_.resize(order_.size());
    for (std::size_t k = 0; k < byMesh_.size(); ++k)
        byMesh_[k] = k;
    std::sort(byMesh_.begin(), byMesh_.end(), [&](std::size_t a, std::size_t b) {
        auto ga = drawGroup(items, order_[a].second), gb = drawGroup(items, order_[b].second);
        if (ga != gb) return ga < gb;
        if (ga.layer != Layer::Solid) return a > b;
        // The ground lies in layers, a lane line over the road over the grass: the top one first, so the
        // depth test spares the shading of each layer where the one above covers it.
        if (ga.flat) {
            float ya = bounds_[order_[a].second].first.y, yb = bounds_[order_[b].second].first.y;
            if (ya != yb) return ya > yb;
        }
        return a < b;
    });
    instances_.clear();
    appendBatches(batches_, items, viewProjection, false);
    casters_.clear();
    if (sunViewProjection) appendBatches(casters_, items, *sunViewProjection, true);
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    // A fresh store each frame, so the driver need not wait for the last frame's draws.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances_.size() * sizeof(Instance)),
                 instances_.data(), GL_STREAM_DRAW);
}

void SceneRenderer::drawBatches(const std::vector<Batch>& batches, bool casters, Layer layer,
                                bool reflection) {
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    for (const Batch& b : batches) {
        if (!casters && b.layer != layer) continue;
        if (reflection && b.mesh == static_cast<std::size_t>(MeshShape::Plane)) continue;
        // The lit pass leaves out the back faces of closed shapes: they would be shaded only to be hidden.
        // What a floor mirrors shows dimmed under it, so on software OpenGL it is not worth its shine.
        int program = reflection && vertexLit_
                          ? (b.program & kLampsVariant) | kVertexLitVariant | kWindowsVariant
                          : b.program;
        if (!casters) glUseProgram(lit_[program]);
        if (!casters && b.blend)
            glEnable(GL_BLEND);
        else
            glDisable(GL_BLEND);
        if (!casters && b.cull)
            glEnable(GL_CULL_FACE);
        else
            glDisable(GL_CULL_FACE);
        // Lane lines and other flat prints lie a hair above the surface under them: drawn pulled towards the
        // eye, they never fight it for the pixel and never flicker.
        bool decal = !casters && b.mesh == static_cast<std::size_t>(MeshShape::Plane);
        if (decal) {
            glEnable(GL_POLYGON_OFFSET_FILL);
            glPolygonOffset(-1.0f, -4.0f);
        }
        glBindVertexArray(meshes_[b.mesh].vao);
        std::size_t base = b.first * sizeof(Instance);
        auto attribute = [&](GLuint location, GLint size, std::size_t at) {
            glEnableVertexAttribArray(location);
            glVertexAttribPointer(location, size, GL_FLOAT, GL_FALSE, sizeof(Instance),
                                  reinterpret_cast<const void*>(base + at));
            glVertexAttribDivisor(location, 1);
        };
        for (GLuint c = 0; c < 4; ++c)
            attribute(2 + c, 4, offsetof(Instance, model) + c * 4 * sizeof(float));
        for (GLuint c = 0; c < 3; ++c)
            attribute(6 + c, 3, offsetof(Instance, normal) + c * 3 * sizeof(float));
        attribute(9, 4, offsetof(Instance, color));
        glEnableVertexAttribArray(10);
        glVertexAttribIPointer(10, 1, GL_UNSIGNED_INT, sizeof(Instance),
                               reinterpret_cast<const void*>(base + offsetof(Instance, lamps)));
        glVertexAttribDivisor(10, 1);
        attribute(11, 4, offsetof(Instance, surface));
        glDrawElementsInstanced(GL_TRIANGLES, meshes_[b.mesh].count, GL_UNSIGNED_INT, nullptr, b.count);
        if (decal) glDisable(GL_POLYGON_OFFSET_FILL);
    }
    glBindVertexArray(0);
}

void SceneRenderer::drawGhost() {
    // The same program and instances in both passes give the very same depths, which the second pass asks
    // for exactly: no face of the ghost hidden behind another of its own shows through.
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    drawBatches(batches_, false, Layer::Ghost);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthFunc(GL_EQUAL);
    drawBatches(batches_, false, Layer::Ghost);
    glDepthFunc(GL_LEQUAL);
}

void SceneRenderer::setFrameUniforms(const FrameScene& scene, const Lighting& lighting,
                                     const Mat4& viewProjection, const Mat4& sunViewProjection, Vec3 eye) {
    std::array<float, 6> patternScale{};
    for (std::size_t p = 1; p < patternScale.size(); ++p)
        patternScale[p] = 1 / patternTileMetres(static_cast<Pattern>(p));
    for (GLuint lit : lit_) {
        if (!lit) continue;
        glUseProgram(lit);
        setMatrix(uniform(lit, "uViewProjection"), viewProjection);
        setMatrix(uniform(lit, "uSunViewProjection"), sunViewProjection);
        setMatrix(uniform(lit, "uMirror"), Mat4{});
        setVec3(uniform(lit, "uEye"), eye);
        setVec3(uniform(lit, "uSunDirection"), lighting.sunDirection);
        setVec3(uniform(lit, "uSunRadiance"), lighting.sunRadiance);
        setVec3(uniform(lit, "uAmbient"), lighting.ambient);
        setVec3(uniform(lit, "uZenith"), lighting.zenith);
        setVec3(uniform(lit, "uHorizon"), lighting.horizon);
        glUniform1f(uniform(lit, "uFogDensity"), lighting.fogDistance > 0 ? 1 / lighting.fogDistance : 0);
        glUniform1f(uniform(lit, "uLitWindows"), lighting.litWindows);
        glUniform1i(uniform(lit, "uShadows"), scene.shadows ? 1 : 0);
        glUniform1f(uniform(lit, "uShadowTexel"), 1.0f / static_cast<float>(shadowSize_));
        glUniform1i(uniform(lit, "uShadowMap"), 0);
        glUniform1i(uniform(lit, "uPatterns"), 1);
        glUniform1fv(uniform(lit, "uPatternScale"), static_cast<GLsizei>(patternScale.size()),
                     patternScale.data());
    }
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D_ARRAY, patterns_);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, shadowTex_);
    std::array<float, 4 * kMaxLights> positions{}, radiances{};
    std::array<float, 3 * kMaxLights> directions{};
    for (std::size_t i = 0; i < lamps_.size(); ++i) {
        const LightItem& l = *lamps_[i];
        float cone = l.type == Light::Type::Spot ? std::cos(kSpotHalfAngleDegrees * kDegToRad) : -2.0f;
        Vec3 d = normalized(l.direction);
        std::array<float, 4> position{l.position.x, l.position.y, l.position.z, 1 / l.range};
        Vec3 shining = l.radiance * lighting.lampShare;
        std::array<float, 4> radiance{shining.x, shining.y, shining.z, cone};
        std::array<float, 3> direction{d.x, d.y, d.z};
        std::copy(position.begin(), position.end(), positions.begin() + 4 * i);
        std::copy(radiance.begin(), radiance.end(), radiances.begin() + 4 * i);
        std::copy(direction.begin(), direction.end(), directions.begin() + 3 * i);
    }
    for (int variant = 0; variant < kLitVariants; ++variant)
        if (variant & kLampsVariant && lit_[variant]) {
            glUseProgram(lit_[variant]);
            glUniform4fv(lampUniforms_[variant].position, kMaxLights, positions.data());
            glUniform4fv(lampUniforms_[variant].radiance, kMaxLights, radiances.data());
            glUniform3fv(lampUniforms_[variant].direction, kMaxLights, directions.data());
        }
}

void SceneRenderer::drawReflection(const FrameScene& scene) {
    const DrawItem* floor = nullptr;
    for (const DrawItem& item : scene.items)
        if (item.reflection > 0 && item.shape == MeshShape::Plane) {
            floor = &item;
            break;
        }
    if (!floor) return;
    // Mirrored in the floor's height: y goes to 2h - y, which turns every face inside out.
    Mat4 mirror;
    mirror.at(1, 1) = -1;
    mirror.at(1, 3) = 2 * floor->model.column(3).y;
    for (GLuint lit : lit_) {
        if (!lit) continue;
        glUseProgram(lit);
        setMatrix(uniform(lit, "uMirror"), mirror);
        glUniform1i(uniform(lit, "uShadows"), 0);
    }
    glFrontFace(GL_CCW);
    drawBatches(batches_, false, Layer::Solid, true);
    glFrontFace(GL_CW);
    for (GLuint lit : lit_) {
        if (!lit) continue;
        glUseProgram(lit);
        setMatrix(uniform(lit, "uMirror"), Mat4{});
        glUniform1i(uniform(lit, "uShadows"), scene.shadows ? 1 : 0);
    }
}

void SceneRenderer::draw(const FrameScene& scene, const ViewSetup& view) {
    Lighting lighting = lightingOf(scene);
    // By day no shape is drawn with the lamps' shader at all.
    chooseLamps(scene.lights, lighting, view.focus, kMaxLights, lamps_);
    reaches_.clear();
    for (const LightItem* lamp : lamps_)
        reaches_.push_back(lampReach(*lamp));

    // The shadow map covers a box around the focus, seen from the sun.
    constexpr float kShadowReach = 40;
    Mat4 sunView = lookAt(view.focus - lighting.sunDirection * kShadowReach, view.focus);
    Mat4 sunViewProjection = orthographic(kShadowReach, kShadowReach, 0.1f, 3 * kShadowReach) * sunView;
    Mat4 viewProjection = view.projection * view.view;
    Vec3 eye = eyeOf(view.view);
    // Each pass draws only what lies in its view: the camera's, or the sun's box for the shadow map.
    upload(scene, view.view, viewProjection, scene.shadows ? &sunViewProjection : nullptr);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glDisable(GL_CULL_FACE);
    if (scene.shadows) {
        glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
        glViewport(0, 0, shadowSize_, shadowSize_);
        glClear(GL_DEPTH_BUFFER_BIT);
        // Pushes the casters' depth back along their slope, against shadow acne on the faces that cast.
        glEnable(GL_POLYGON_OFFSET_FILL);
        glPolygonOffset(2.0f, 4.0f);
        glUseProgram(depth_);
        setMatrix(uniform(depth_, "uViewProjection"), sunViewProjection);
        drawBatches(casters_, true);
        glDisable(GL_POLYGON_OFFSET_FILL);
    }

    // Medium graphics smooth the edges with several samples a pixel; a scaled scene is drawn smaller and
    // stretched. Either goes through the off-screen picture; a driver that cannot make one draws straight
    // to the window at full size.
    int width = std::max(1, static_cast<int>(std::lround(static_cast<float>(view.width) * view.scale)));
    int height = std::max(1, static_cast<int>(std::lround(static_cast<float>(view.height) * view.scale)));
    bool scaled = view.scale < 1 && (width < view.width || height < view.height);
    int samples = scene.mediumGraphics || samplesAtLow_ ? samples_ : 0;
    if (!scaled) width = view.width, height = view.height;
    bool offscreen = (scaled || samples > 0) && target_.bind(width, height, samples);
    drawnSamples_ = offscreen ? samples : 0;
    if (!offscreen) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        width = view.width;
        height = view.height;
    }
    glViewport(0, 0, width, height);
    // What shows under a see-through floor: the sky below the horizon.
    Vec3 under = lighting.horizon * 0.55f;
    glClearColor(under.x, under.y, under.z, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    setFrameUniforms(scene, lighting, viewProjection, sunViewProjection, eye);
    // The meshes wind counter-clockwise seen from outside by the right-hand rule; the scene's axes are
    // left-handed (x right, y up, z ahead), so on screen a face towards the eye winds clockwise.
    glFrontFace(GL_CW);
    drawReflection(scene);
    drawBatches(batches_, false);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    sky_.draw(lighting, view.view, view.projection);
    glEnable(GL_BLEND);
    drawBatches(batches_, false, Layer::SeeThrough);
    drawGhost();
    glDisable(GL_CULL_FACE);
    halos_.draw(scene.lights, lighting, view.view, viewProjection, eye);
    glUseProgram(0);
    glFrontFace(GL_CCW);
    glDisable(GL_DEPTH_TEST);
    if (offscreen) target_.present(view.width, view.height);
}

}  // namespace tarmac::frontend
