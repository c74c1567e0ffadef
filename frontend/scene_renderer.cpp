#include "frontend/scene_renderer.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "frontend/meshes.hpp"

namespace tarmac::frontend {

namespace {

// The instance attributes every vertex shader reads, after the mesh's position and normal.
#define TARMAC_INSTANCE_INPUTS                  \
    "layout(location = 0) in vec3 aPosition;\n" \
    "layout(location = 1) in vec3 aNormal;\n"   \
    "layout(location = 2) in mat4 iModel;\n"    \
    "layout(location = 6) in mat3 iNormal;\n"   \
    "layout(location = 9) in vec4 iColor;\n"    \
    "layout(location = 10) in uint iLamps;\n"

constexpr const char* kLitVertex = TARMAC_INSTANCE_INPUTS R"(
uniform mat4 uViewProjection;
uniform mat4 uSunViewProjection;
out vec3 vNormal;
out vec4 vSun;
out vec4 vColor;
#if LAMPS
out vec3 vWorld;
flat out uint vLamps;
#endif
void main() {
    vec4 world = iModel * vec4(aPosition, 1.0);
#if LAMPS
    vLamps = iLamps;
    vWorld = world.xyz;
#endif
    vNormal = iNormal * aNormal;
    vSun = uSunViewProjection * world;
    vColor = iColor;
    gl_Position = uViewProjection * world;
}
)";

// The sun, with its shadow, and the lamps in one pass: each fragment is rasterised and shaded once however
// many lamps shine on it, which is what software OpenGL spends its time on. Built twice, with LAMPS 0 for
// the shapes no lamp reaches, which then pay for no lamp inputs at all.
constexpr const char* kLitFragment = R"(
in vec3 vNormal;
in vec4 vSun;
in vec4 vColor;
uniform vec3 uSunDirection;
uniform vec3 uSunRadiance;
uniform vec3 uAmbient;
uniform int uShadows;
uniform sampler2DShadow uShadowMap;
#if LAMPS
in vec3 vWorld;
// The lamps that reach this shape: their count in the low 4 bits, then 3 bits per lamp's index.
flat in uint vLamps;
uniform vec4 uLampPosition[8];    // xyz, 1 / range
uniform vec4 uLampRadiance[8];    // rgb, spot cone cosine (-2 for a point light)
uniform vec3 uLampDirection[8];
#endif
out vec4 fragColor;
float sunShadow(vec3 n) {
    if (uShadows == 0) return 1.0;
    vec3 p = vSun.xyz / vSun.w * 0.5 + 0.5;
    if (p.x < 0.0 || p.x > 1.0 || p.y < 0.0 || p.y > 1.0 || p.z > 1.0) return 1.0;
    float bias = 0.0015 + 0.003 * (1.0 - max(dot(n, -uSunDirection), 0.0));
    return texture(uShadowMap, vec3(p.xy, p.z - bias));
}
#if LAMPS
vec3 lamp(int i, vec3 n) {
    vec3 toLight = uLampPosition[i].xyz - vWorld;
    float square = max(dot(toLight, toLight), 1e-8);
    float inverse = inversesqrt(square);
    vec3 l = toLight * inverse;
    float fall = clamp(1.0 - square * inverse * uLampPosition[i].w, 0.0, 1.0);
    float cosine = uLampRadiance[i].w;
    float cone = cosine > -1.5 ? smoothstep(cosine, cosine + 0.1, dot(-l, uLampDirection[i])) : 1.0;
    return uLampRadiance[i].rgb * (max(dot(n, l), 0.0) * fall * fall * cone);
}
#endif
void main() {
    vec3 n = normalize(vNormal);
    vec3 light = uAmbient * (0.75 + 0.25 * n.y);
    light += uSunRadiance * max(dot(n, -uSunDirection), 0.0) * sunShadow(n);
#if LAMPS
    uint count = vLamps & 15u;
    for (uint k = 0u; k < count; ++k)
        light += lamp(int((vLamps >> (4u + 3u * k)) & 7u), n);
#endif
    fragColor = vec4(vColor.rgb * light, vColor.a);
}
)";

constexpr const char* kDepthVertex = TARMAC_INSTANCE_INPUTS R"(
uniform mat4 uViewProjection;
void main() { gl_Position = uViewProjection * iModel * vec4(aPosition, 1.0); }
)";

constexpr const char* kDepthFragment = R"(
void main() {}
)";

#undef TARMAC_INSTANCE_INPUTS

GLuint compile(GLenum type, const char* source, const char* defines, std::string& error) {
    GLuint shader = glCreateShader(type);
    const char* sources[] = {"#version 330 core\n", defines, source};
    glShaderSource(shader, 3, sources, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        error = std::string("shader: ") + log;
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

GLuint link(const char* vertex, const char* fragment, const char* defines, std::string& error) {
    GLuint vs = compile(GL_VERTEX_SHADER, vertex, defines, error);
    GLuint fs = vs ? compile(GL_FRAGMENT_SHADER, fragment, defines, error) : 0;
    if (!fs) {
        if (vs) glDeleteShader(vs);
        return 0;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetProgramInfoLog(program, sizeof log, nullptr, log);
        error = std::string("shader link: ") + log;
        glDeleteProgram(program);
        return 0;
    }
    return program;
}

GLint loc(GLuint program, const char* name) {
    return glGetUniformLocation(program, name);
}

void setMatrix(GLint location, const Mat4& m) {
    glUniformMatrix4fv(location, 1, GL_FALSE, m.m.data());
}

/// The radius of the sphere about a shape's centre that holds it: half the diagonal of its scaled unit shape.
float boundingRadius(const Mat4& m) {
    float sum = 0;
    for (int c = 0; c < 3; ++c) {
        Vec3 axis{m.at(0, c), m.at(1, c), m.at(2, c)};
        sum += dot(axis, axis);
    }
    return 0.5f * std::sqrt(sum);
}

/// How far the matrix stretches a length at most: its longest axis.
float largestScale(const Mat4& m) {
    float most = 0;
    for (int c = 0; c < 3; ++c)
        most = std::max(most, length(Vec3{m.at(0, c), m.at(1, c), m.at(2, c)}));
    return most;
}

bool mirrored(const Mat4& m) {
    Vec3 x{m.at(0, 0), m.at(1, 0), m.at(2, 0)}, y{m.at(0, 1), m.at(1, 1), m.at(2, 1)},
        z{m.at(0, 2), m.at(1, 2), m.at(2, 2)};
    return dot(cross(x, y), z) < 0;
}

Vec3 centreOf(const Mat4& m) {
    return {m.at(0, 3), m.at(1, 3), m.at(2, 3)};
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

}  // namespace

SceneRenderer::~SceneRenderer() {
    for (GpuMesh& m : meshes_)
        releaseMesh(m);
    if (instanceVbo_) glDeleteBuffers(1, &instanceVbo_);
    if (shadowTex_) glDeleteTextures(1, &shadowTex_);
    if (shadowFbo_) glDeleteFramebuffers(1, &shadowFbo_);
    releaseTarget();
    for (GLuint p : {lit_[0], lit_[1], depth_})
        if (p) glDeleteProgram(p);
}

bool SceneRenderer::init(std::string& error) {
    lit_[0] = link(kLitVertex, kLitFragment, "#define LAMPS 0\n", error);
    if (lit_[0]) lit_[1] = link(kLitVertex, kLitFragment, "#define LAMPS 1\n", error);
    if (lit_[1]) depth_ = link(kDepthVertex, kDepthFragment, "", error);
    if (!depth_) return false;
    lampUniforms_ = {loc(lit_[1], "uLampPosition"), loc(lit_[1], "uLampRadiance"),
                     loc(lit_[1], "uLampDirection")};

    for (MeshShape shape : {MeshShape::Box, MeshShape::Cylinder, MeshShape::Plane, MeshShape::Sphere}) {
        std::vector<models::MeshVertex> vertices;
        for (const Vertex& v : unitMesh(shape))
            vertices.push_back({v.position, v.normal});
        meshes_.push_back(uploadMesh(vertices));
    }
    glGenBuffers(1, &instanceVbo_);

    glGenTextures(1, &shadowTex_);
    glBindTexture(GL_TEXTURE_2D, shadowTex_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, kShadowSize, kShadowSize, 0, GL_DEPTH_COMPONENT,
                 GL_FLOAT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &shadowFbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTex_, 0);
    glDrawBuffer(GL_NONE);
    glReadBuffer(GL_NONE);
    bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!complete) error = "the shadow map framebuffer is incomplete";
    return complete;
}

std::uint32_t SceneRenderer::lampsReaching(Vec3 centre, float radius) const {
    std::uint32_t list = 0, count = 0;
    for (std::uint32_t i = 0; i < lamps_.size(); ++i)
        if (length(centre - lamps_[i]->position) < lamps_[i]->range + radius) list |= i << (4 + 3 * count++);
    return list | count;
}

void SceneRenderer::appendBatches(std::vector<Batch>& out, const FrameScene& scene, const Mat4& frustum,
                                  bool casters) {
    out.clear();
    constexpr auto kPlane = static_cast<std::size_t>(MeshShape::Plane);
    // Runs of one mesh in `byMesh_`: solid ones first, then the see-through ones.
    for (std::size_t run = 0; run < byMesh_.size();) {
        std::size_t first = run, end = run;
        auto group = [&](std::size_t k) { return drawGroup(scene.items, order_[byMesh_[k]].second); };
        while (end < byMesh_.size() && group(end) == group(first))
            ++end;
        run = end;
        auto [seeThrough, mesh] = group(first);
        // See-through shapes cast no shadow; planes lie flat under everything, so theirs is not worth a pass.
        if (mesh == ModelMeshes::kNone || (casters && (seeThrough || mesh == kPlane))) continue;
        // The lit pass draws the shapes lamps reach apart from the rest; the shadow pass needs no such split.
        for (int split = casters ? 1 : 0; split < 2; ++split) {
            bool lit = split == 0;
            // Planes are seen from both sides; a mirrored shape turns its faces inside out.
            Batch batch{mesh, instances_.size(), 0, mesh != kPlane, lit};
            for (std::size_t k = first; k < end; ++k) {
                std::size_t index = order_[byMesh_[k]].second;
                const DrawItem& item = scene.items[index];
                if (!casters && (lampLists_[index] != 0) != lit) continue;
                if (!inView(frustum, bounds_[index].first, bounds_[index].second)) continue;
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
                // A see-through shape shows its far side through its near one.
                if (mirrored(item.model) || item.color.a < 1) batch.cull = false;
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
    for (std::size_t i = 0; i < scene.items.size(); ++i) {
        const DrawItem& item = scene.items[i];
        meshOf_.push_back(item.mesh ? models_.find(*item.mesh, meshes_)
                                    : static_cast<std::size_t>(item.shape));
        const Mat4& model = item.model;
        // A model's part lies about its own middle, which may be metres from its object's origin.
        if (item.mesh && meshOf_.back() != ModelMeshes::kNone) {
            const GpuMesh& mesh = meshes_[meshOf_.back()];
            bounds_.push_back({model.project(mesh.centre), mesh.radius * largestScale(model)});
        } else {
            bounds_.push_back({centreOf(model), boundingRadius(model)});
        }
        order_.push_back({view.project(bounds_.back().first).z, i});
        lampLists_.push_back(lampsReaching(bounds_.back().first, bounds_.back().second));
    }
    // Near shapes first, so the depth test spares the shading of what they hide; then one draw per mesh.
    // See-through shapes (smoke, fading skid marks, glass) come after every solid one, far to near, so they
    // blend over what lies behind them.
    std::sort(order_.begin(), order_.end());
    byMesh_.resize(order_.size());
    for (std::size_t k = 0; k < byMesh_.size(); ++k)
        byMesh_[k] = k;
    std::sort(byMesh_.begin(), byMesh_.end(), [&](std::size_t a, std::size_t b) {
        auto ga = drawGroup(scene.items, order_[a].second), gb = drawGroup(scene.items, order_[b].second);
        if (ga != gb) return ga < gb;
        return ga.first ? a > b : a < b;
    });
    instances_.clear();
    appendBatches(batches_, scene, viewProjection, false);
    casters_.clear();
    if (sunViewProjection) appendBatches(casters_, scene, *sunViewProjection, true);
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    // A fresh store each frame, so the driver need not wait for the last frame's draws.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances_.size() * sizeof(Instance)),
                 instances_.data(), GL_STREAM_DRAW);
}

void SceneRenderer::drawBatches(const std::vector<Batch>& batches, bool casters) {
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    for (const Batch& b : batches) {
        // The lit pass leaves out the back faces of closed shapes: they would be shaded only to be hidden.
        if (!casters) glUseProgram(lit_[b.lamps]);
        if (!casters && b.cull)
            glEnable(GL_CULL_FACE);
        else
            glDisable(GL_CULL_FACE);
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
        glDrawElementsInstanced(GL_TRIANGLES, meshes_[b.mesh].count, GL_UNSIGNED_INT, nullptr, b.count);
    }
    glBindVertexArray(0);
}

void SceneRenderer::releaseTarget() {
    if (target_.fbo) glDeleteFramebuffers(1, &target_.fbo);
    if (target_.color) glDeleteTextures(1, &target_.color);
    if (target_.depth) glDeleteRenderbuffers(1, &target_.depth);
    target_ = {};
}

void SceneRenderer::bindTarget(int width, int height) {
    if (target_.fbo && target_.width == width && target_.height == height) {
        glBindFramebuffer(GL_FRAMEBUFFER, target_.fbo);
        return;
    }
    releaseTarget();
    target_.width = width;
    target_.height = height;
    glGenTextures(1, &target_.color);
    glBindTexture(GL_TEXTURE_2D, target_.color);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glBindTexture(GL_TEXTURE_2D, 0);
    glGenRenderbuffers(1, &target_.depth);
    glBindRenderbuffer(GL_RENDERBUFFER, target_.depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glGenFramebuffers(1, &target_.fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, target_.fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, target_.color, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, target_.depth);
}

void SceneRenderer::draw(const FrameScene& scene, const ViewSetup& view) {
    // The scene's sun, or a default one from above and behind the left shoulder.
    Vec3 sunDirection = normalized({0.35f, -1.0f, 0.45f});
    Vec3 sunRadiance{0.85f, 0.82f, 0.75f};
    for (const LightItem& l : scene.lights)
        if (l.type == Light::Type::Sun) {
            sunDirection = normalized(l.direction);
            sunRadiance = l.radiance;
            break;
        }
    // The lamps that give light, nearest the focus first when there are more than are drawn.
    lamps_.clear();
    for (const LightItem& l : scene.lights)
        if (l.type != Light::Type::Sun && l.range > 0 &&
            (l.radiance.x > 0 || l.radiance.y > 0 || l.radiance.z > 0))
            lamps_.push_back(&l);
    std::sort(lamps_.begin(), lamps_.end(), [&](const LightItem* a, const LightItem* b) {
        return length(a->position - view.focus) < length(b->position - view.focus);
    });
    if (lamps_.size() > kMaxLights) lamps_.resize(kMaxLights);

    // The shadow map covers a box around the focus, seen from the sun.
    constexpr float kShadowReach = 40;
    Mat4 sunView = lookAt(view.focus - sunDirection * kShadowReach, view.focus);
    Mat4 sunViewProjection = orthographic(kShadowReach, kShadowReach, 0.1f, 3 * kShadowReach) * sunView;
    Mat4 viewProjection = view.projection * view.view;
    // Each pass draws only what lies in its view: the camera's, or the sun's box for the shadow map.
    upload(scene, view.view, viewProjection, scene.shadows ? &sunViewProjection : nullptr);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glDisable(GL_CULL_FACE);
    if (scene.shadows) {
        glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
        glViewport(0, 0, kShadowSize, kShadowSize);
        glClear(GL_DEPTH_BUFFER_BIT);
        // Pushes the casters' depth back along their slope, against shadow acne on the faces that cast.
        glEnable(GL_POLYGON_OFFSET_FILL);
        glPolygonOffset(2.0f, 4.0f);
        glUseProgram(depth_);
        setMatrix(loc(depth_, "uViewProjection"), sunViewProjection);
        drawBatches(casters_, true);
        glDisable(GL_POLYGON_OFFSET_FILL);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }

    // A scaled scene goes to the off-screen picture; a driver that cannot make one draws at full size.
    int width = std::max(1, static_cast<int>(std::lround(static_cast<float>(view.width) * view.scale)));
    int height = std::max(1, static_cast<int>(std::lround(static_cast<float>(view.height) * view.scale)));
    bool scaled = view.scale < 1 && (width < view.width || height < view.height);
    if (scaled) {
        bindTarget(width, height);
        scaled = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    }
    if (!scaled) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        width = view.width;
        height = view.height;
    }
    glViewport(0, 0, width, height);
    glClearColor(0.55f, 0.68f, 0.82f, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    for (GLuint lit : lit_) {
        glUseProgram(lit);
        setMatrix(loc(lit, "uViewProjection"), viewProjection);
        setMatrix(loc(lit, "uSunViewProjection"), sunViewProjection);
        glUniform3f(loc(lit, "uSunDirection"), sunDirection.x, sunDirection.y, sunDirection.z);
        glUniform3f(loc(lit, "uSunRadiance"), sunRadiance.x, sunRadiance.y, sunRadiance.z);
        glUniform3f(loc(lit, "uAmbient"), 0.38f, 0.40f, 0.45f);
        glUniform1i(loc(lit, "uShadows"), scene.shadows ? 1 : 0);
        glUniform1i(loc(lit, "uShadowMap"), 0);
    }
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, shadowTex_);
    std::array<float, 4 * kMaxLights> positions{}, radiances{};
    std::array<float, 3 * kMaxLights> directions{};
    for (std::size_t i = 0; i < lamps_.size(); ++i) {
        const LightItem& l = *lamps_[i];
        // Spots light a cone of about 60 degrees about their forward axis.
        float cone = l.type == Light::Type::Spot ? std::cos(30 * kDegToRad) : -2.0f;
        Vec3 d = normalized(l.direction);
        std::array<float, 4> position{l.position.x, l.position.y, l.position.z, 1 / l.range};
        std::array<float, 4> radiance{l.radiance.x, l.radiance.y, l.radiance.z, cone};
        std::array<float, 3> direction{d.x, d.y, d.z};
        std::copy(position.begin(), position.end(), positions.begin() + 4 * i);
        std::copy(radiance.begin(), radiance.end(), radiances.begin() + 4 * i);
        std::copy(direction.begin(), direction.end(), directions.begin() + 3 * i);
    }
    // The meshes wind counter-clockwise seen from outside by the right-hand rule; the scene's axes are
    // left-handed (x right, y up, z ahead), so on screen a face towards the eye winds clockwise.
    glFrontFace(GL_CW);
    glUseProgram(lit_[1]);
    glUniform4fv(lampUniforms_.position, kMaxLights, positions.data());
    glUniform4fv(lampUniforms_.radiance, kMaxLights, radiances.data());
    glUniform3fv(lampUniforms_.direction, kMaxLights, directions.data());
    drawBatches(batches_, false);
    glUseProgram(0);
    glDisable(GL_CULL_FACE);
    glFrontFace(GL_CCW);
    glDisable(GL_DEPTH_TEST);
    if (scaled) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, target_.fbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        glBlitFramebuffer(0, 0, width, height, 0, 0, view.width, view.height, GL_COLOR_BUFFER_BIT, GL_LINEAR);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }
}

}  // namespace tarmac::frontend
