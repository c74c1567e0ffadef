#include "frontend/scene_renderer.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "frontend/meshes.hpp"

namespace tarmac::frontend {

namespace {

// Lamps (point and spot lights) are lit per vertex, the sun and its shadow per fragment: software OpenGL
// spends its time in fragments, and planes are divided finely enough for the lamps' soft pools of light.
constexpr const char* kLitVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in mat4 iModel;
layout(location = 6) in mat3 iNormal;
layout(location = 9) in vec4 iColor;
uniform mat4 uViewProjection;
uniform mat4 uSunViewProjection;
uniform int uLightCount;
uniform vec4 uLightPosition[8];   // xyz, range
uniform vec4 uLightRadiance[8];   // rgb, spot cone cosine (-2 for a point light)
uniform vec3 uLightDirection[8];
out vec3 vNormal;
out vec4 vSun;
out vec4 vColor;
out vec3 vLamps;
void main() {
    vec4 world = iModel * vec4(aPosition, 1.0);
    vec3 n = normalize(iNormal * aNormal);
    vNormal = n;
    vSun = uSunViewProjection * world;
    vColor = iColor;
    vec3 lamps = vec3(0.0);
    for (int i = 0; i < uLightCount; ++i) {
        vec3 toLight = uLightPosition[i].xyz - world.xyz;
        float dist = length(toLight);
        vec3 l = toLight / max(dist, 1e-4);
        float fall = clamp(1.0 - dist / max(uLightPosition[i].w, 1e-4), 0.0, 1.0);
        float cone = 1.0;
        if (uLightRadiance[i].w > -1.5)
            cone = smoothstep(uLightRadiance[i].w, uLightRadiance[i].w + 0.1, dot(-l, uLightDirection[i]));
        lamps += uLightRadiance[i].rgb * max(dot(n, l), 0.0) * fall * fall * cone;
    }
    vLamps = lamps;
    gl_Position = uViewProjection * world;
}
)";

constexpr const char* kLitFragment = R"(#version 330 core
in vec3 vNormal;
in vec4 vSun;
in vec4 vColor;
in vec3 vLamps;
uniform vec3 uSunDirection;
uniform vec3 uSunRadiance;
uniform vec3 uAmbient;
uniform int uShadows;
uniform sampler2DShadow uShadowMap;
out vec4 fragColor;
float sunShadow(vec3 n) {
    if (uShadows == 0) return 1.0;
    vec3 p = vSun.xyz / vSun.w * 0.5 + 0.5;
    if (p.x < 0.0 || p.x > 1.0 || p.y < 0.0 || p.y > 1.0 || p.z > 1.0) return 1.0;
    float bias = 0.0015 + 0.003 * (1.0 - max(dot(n, -uSunDirection), 0.0));
    return texture(uShadowMap, vec3(p.xy, p.z - bias));
}
void main() {
    vec3 n = normalize(vNormal);
    vec3 light = uAmbient * (0.75 + 0.25 * n.y) + vLamps;
    light += uSunRadiance * max(dot(n, -uSunDirection), 0.0) * sunShadow(n);
    fragColor = vec4(vColor.rgb * light, vColor.a);
}
)";

constexpr const char* kDepthVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 2) in mat4 iModel;
uniform mat4 uViewProjection;
void main() { gl_Position = uViewProjection * iModel * vec4(aPosition, 1.0); }
)";

constexpr const char* kDepthFragment = R"(#version 330 core
void main() {}
)";

GLuint compile(GLenum type, const char* source, std::string& error) {
    GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, &source, nullptr);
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

GLuint link(const char* vertex, const char* fragment, std::string& error) {
    GLuint vs = compile(GL_VERTEX_SHADER, vertex, error);
    GLuint fs = vs ? compile(GL_FRAGMENT_SHADER, fragment, error) : 0;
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

}  // namespace

SceneRenderer::~SceneRenderer() {
    for (Mesh& m : meshes_) {
        if (m.vbo) glDeleteBuffers(1, &m.vbo);
        if (m.vao) glDeleteVertexArrays(1, &m.vao);
    }
    if (instanceVbo_) glDeleteBuffers(1, &instanceVbo_);
    if (shadowTex_) glDeleteTextures(1, &shadowTex_);
    if (shadowFbo_) glDeleteFramebuffers(1, &shadowFbo_);
    if (lit_) glDeleteProgram(lit_);
    if (depth_) glDeleteProgram(depth_);
}

bool SceneRenderer::init(std::string& error) {
    lit_ = link(kLitVertex, kLitFragment, error);
    if (!lit_) return false;
    depth_ = link(kDepthVertex, kDepthFragment, error);
    if (!depth_) return false;
    for (int i = 0; i < kMaxLights; ++i) {
        std::string n = "[" + std::to_string(i) + "]";
        slots_[static_cast<std::size_t>(i)] = {loc(lit_, ("uLightPosition" + n).c_str()),
                                               loc(lit_, ("uLightRadiance" + n).c_str()),
                                               loc(lit_, ("uLightDirection" + n).c_str())};
    }

    for (MeshShape shape : {MeshShape::Box, MeshShape::Cylinder, MeshShape::Plane, MeshShape::Sphere}) {
        std::vector<Vertex> vertices = unitMesh(shape);
        Mesh& m = meshes_[static_cast<std::size_t>(shape)];
        glGenVertexArrays(1, &m.vao);
        glGenBuffers(1, &m.vbo);
        glBindVertexArray(m.vao);
        glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)),
                     vertices.data(), GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), nullptr);
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                              reinterpret_cast<const void*>(offsetof(Vertex, normal)));
        m.count = static_cast<GLsizei>(vertices.size());
    }
    glBindVertexArray(0);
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

void SceneRenderer::upload(const FrameScene& scene, const Mat4& view) {
    for (auto& list : instances_)
        list.clear();
    order_.clear();
    for (std::size_t i = 0; i < scene.items.size(); ++i) {
        const Mat4& m = scene.items[i].model;
        order_.push_back({view.project({m.at(0, 3), m.at(1, 3), m.at(2, 3)}).z, i});
    }
    // Near shapes first, so the depth test spares the shading of what they hide.
    std::sort(order_.begin(), order_.end());
    for (const auto& [depth, index] : order_) {
        const DrawItem& item = scene.items[index];
        Instance in;
        std::copy(item.model.m.begin(), item.model.m.end(), in.model);
        for (int c = 0; c < 3; ++c)
            for (int r = 0; r < 3; ++r)
                in.normal[c * 3 + r] = item.normal.at(r, c);
        in.color[0] = item.color.r;
        in.color[1] = item.color.g;
        in.color[2] = item.color.b;
        in.color[3] = item.color.a;
        instances_[static_cast<std::size_t>(item.shape)].push_back(in);
    }
    std::size_t total = 0;
    for (const auto& list : instances_)
        total += list.size();
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    // A fresh store each frame, so the driver need not wait for the last frame's draws.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(total * sizeof(Instance)), nullptr, GL_STREAM_DRAW);
    std::size_t offset = 0;
    for (std::size_t shape = 0; shape < meshes_.size(); ++shape) {
        const auto& list = instances_[shape];
        Mesh& m = meshes_[shape];
        m.instanceOffset = offset;
        if (list.empty()) continue;
        glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(offset),
                        static_cast<GLsizeiptr>(list.size() * sizeof(Instance)), list.data());
        glBindVertexArray(m.vao);
        auto attribute = [&](GLuint location, GLint size, std::size_t at) {
            glEnableVertexAttribArray(location);
            glVertexAttribPointer(location, size, GL_FLOAT, GL_FALSE, sizeof(Instance),
                                  reinterpret_cast<const void*>(offset + at));
            glVertexAttribDivisor(location, 1);
        };
        for (GLuint c = 0; c < 4; ++c)
            attribute(2 + c, 4, offsetof(Instance, model) + c * 4 * sizeof(float));
        for (GLuint c = 0; c < 3; ++c)
            attribute(6 + c, 3, offsetof(Instance, normal) + c * 3 * sizeof(float));
        attribute(9, 4, offsetof(Instance, color));
        offset += list.size() * sizeof(Instance);
    }
    glBindVertexArray(0);
}

void SceneRenderer::drawItems(bool casters) {
    // One instanced draw per shape. Planes lie flat under everything, so they cast no shadow worth a pass.
    for (std::size_t shape = 0; shape < meshes_.size(); ++shape) {
        if (instances_[shape].empty() || (casters && shape == static_cast<std::size_t>(MeshShape::Plane)))
            continue;
        glBindVertexArray(meshes_[shape].vao);
        glDrawArraysInstanced(GL_TRIANGLES, 0, meshes_[shape].count,
                              static_cast<GLsizei>(instances_[shape].size()));
    }
    glBindVertexArray(0);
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

    // The shadow map covers a box around the focus, seen from the sun.
    constexpr float kShadowReach = 40;
    Mat4 sunView = lookAt(view.focus - sunDirection * kShadowReach, view.focus);
    Mat4 sunViewProjection = orthographic(kShadowReach, kShadowReach, 0.1f, 3 * kShadowReach) * sunView;
    // The lamps that give light, nearest the focus first when there are more than the shader takes.
    lamps_.clear();
    for (const LightItem& l : scene.lights)
        if (l.type != Light::Type::Sun && l.range > 0 &&
            (l.radiance.x > 0 || l.radiance.y > 0 || l.radiance.z > 0))
            lamps_.push_back(&l);
    std::sort(lamps_.begin(), lamps_.end(), [&](const LightItem* a, const LightItem* b) {
        return length(a->position - view.focus) < length(b->position - view.focus);
    });
    if (lamps_.size() > kMaxLights) lamps_.resize(kMaxLights);

    glEnable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    upload(scene, view.view);
    if (scene.shadows) {
        glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
        glViewport(0, 0, kShadowSize, kShadowSize);
        glClear(GL_DEPTH_BUFFER_BIT);
        // Pushes the casters' depth back along their slope, against shadow acne on the faces that cast.
        glEnable(GL_POLYGON_OFFSET_FILL);
        glPolygonOffset(2.0f, 4.0f);
        glUseProgram(depth_);
        setMatrix(loc(depth_, "uViewProjection"), sunViewProjection);
        drawItems(true);
        glDisable(GL_POLYGON_OFFSET_FILL);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }

    glViewport(0, 0, view.width, view.height);
    glClearColor(0.55f, 0.68f, 0.82f, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(lit_);
    setMatrix(loc(lit_, "uViewProjection"), view.projection * view.view);
    setMatrix(loc(lit_, "uSunViewProjection"), sunViewProjection);
    glUniform3f(loc(lit_, "uSunDirection"), sunDirection.x, sunDirection.y, sunDirection.z);
    glUniform3f(loc(lit_, "uSunRadiance"), sunRadiance.x, sunRadiance.y, sunRadiance.z);
    glUniform3f(loc(lit_, "uAmbient"), 0.38f, 0.40f, 0.45f);
    glUniform1i(loc(lit_, "uShadows"), scene.shadows ? 1 : 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, shadowTex_);
    glUniform1i(loc(lit_, "uShadowMap"), 0);

    for (std::size_t i = 0; i < lamps_.size(); ++i) {
        const LightItem& l = *lamps_[i];
        const LightSlot& slot = slots_[i];
        glUniform4f(slot.position, l.position.x, l.position.y, l.position.z, l.range);
        // Spots light a cone of about 60 degrees about their forward axis.
        float cone = l.type == Light::Type::Spot ? std::cos(30 * kDegToRad) : -2.0f;
        glUniform4f(slot.radiance, l.radiance.x, l.radiance.y, l.radiance.z, cone);
        Vec3 d = normalized(l.direction);
        glUniform3f(slot.direction, d.x, d.y, d.z);
    }
    glUniform1i(loc(lit_, "uLightCount"), static_cast<GLint>(lamps_.size()));
    drawItems(false);
    glUseProgram(0);
    glDisable(GL_DEPTH_TEST);
}

}  // namespace tarmac::frontend
