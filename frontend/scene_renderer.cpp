#include "frontend/scene_renderer.hpp"

#include <cmath>
#include <string>

#include "frontend/meshes.hpp"

namespace tarmac::frontend {

namespace {

constexpr const char* kLitVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
uniform mat4 uModel;
uniform mat4 uNormal;
uniform mat4 uViewProjection;
uniform mat4 uSunViewProjection;
out vec3 vWorld;
out vec3 vNormal;
out vec4 vSun;
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vNormal = mat3(uNormal) * aNormal;
    vSun = uSunViewProjection * world;
    gl_Position = uViewProjection * world;
}
)";

constexpr const char* kLitFragment = R"(#version 330 core
in vec3 vWorld;
in vec3 vNormal;
in vec4 vSun;
uniform vec4 uColor;
uniform vec3 uSunDirection;
uniform vec3 uSunRadiance;
uniform vec3 uAmbient;
uniform int uShadows;
uniform sampler2DShadow uShadowMap;
uniform int uLightCount;
uniform vec4 uLightPosition[8];   // xyz, range
uniform vec4 uLightRadiance[8];   // rgb, spot cone cosine (-2 for a point light)
uniform vec3 uLightDirection[8];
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
    vec3 light = uAmbient * (0.75 + 0.25 * n.y);
    light += uSunRadiance * max(dot(n, -uSunDirection), 0.0) * sunShadow(n);
    for (int i = 0; i < uLightCount; ++i) {
        vec3 toLight = uLightPosition[i].xyz - vWorld;
        float dist = length(toLight);
        vec3 l = toLight / max(dist, 1e-4);
        float fall = clamp(1.0 - dist / max(uLightPosition[i].w, 1e-4), 0.0, 1.0);
        float cone = 1.0;
        if (uLightRadiance[i].w > -1.5)
            cone = smoothstep(uLightRadiance[i].w, uLightRadiance[i].w + 0.1, dot(-l, uLightDirection[i]));
        light += uLightRadiance[i].rgb * max(dot(n, l), 0.0) * fall * fall * cone;
    }
    fragColor = vec4(uColor.rgb * light, uColor.a);
}
)";

constexpr const char* kDepthVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
uniform mat4 uModel;
uniform mat4 uViewProjection;
void main() { gl_Position = uViewProjection * uModel * vec4(aPosition, 1.0); }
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

void SceneRenderer::drawItems(const FrameScene& scene, GLint modelLoc, GLint normalLoc, GLint colorLoc) {
    for (const DrawItem& item : scene.items) {
        const Mesh& m = meshes_[static_cast<std::size_t>(item.shape)];
        setMatrix(modelLoc, item.model);
        if (normalLoc >= 0) setMatrix(normalLoc, item.normal);
        if (colorLoc >= 0) glUniform4f(colorLoc, item.color.r, item.color.g, item.color.b, item.color.a);
        glBindVertexArray(m.vao);
        glDrawArrays(GL_TRIANGLES, 0, m.count);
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
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    if (scene.shadows) {
        glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
        glViewport(0, 0, kShadowSize, kShadowSize);
        glClear(GL_DEPTH_BUFFER_BIT);
        glUseProgram(depth_);
        setMatrix(loc(depth_, "uViewProjection"), sunViewProjection);
        drawItems(scene, loc(depth_, "uModel"), -1, -1);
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

    int count = 0;
    for (const LightItem& l : scene.lights) {
        if (l.type == Light::Type::Sun || count == kMaxLights) continue;
        const LightSlot& slot = slots_[static_cast<std::size_t>(count++)];
        glUniform4f(slot.position, l.position.x, l.position.y, l.position.z, l.range);
        // Spots light a cone of about 60 degrees about their forward axis.
        float cone = l.type == Light::Type::Spot ? std::cos(30 * kDegToRad) : -2.0f;
        glUniform4f(slot.radiance, l.radiance.x, l.radiance.y, l.radiance.z, cone);
        Vec3 d = normalized(l.direction);
        glUniform3f(slot.direction, d.x, d.y, d.z);
    }
    glUniform1i(loc(lit_, "uLightCount"), count);
    drawItems(scene, loc(lit_, "uModel"), loc(lit_, "uNormal"), loc(lit_, "uColor"));
    glUseProgram(0);
    glDisable(GL_DEPTH_TEST);
}

}  // namespace tarmac::frontend
