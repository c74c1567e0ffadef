#pragma once
/// Draws a frame's shapes with OpenGL 3.3: flat colours lit by a sun and up to eight point and spot lights,
/// with the sun's shadows from a shadow map at medium graphics.
#include <array>
#include <string>

#include "frontend/gl.hpp"
#include "frontend/scene_view.hpp"

namespace tarmac::frontend {

struct ViewSetup {
    Mat4 view;
    Mat4 projection;
    /// Where the shadow map is centred: what the camera looks at.
    Vec3 focus;
    int width = 0, height = 0;
};

class SceneRenderer {
public:
    static constexpr int kMaxLights = 8;
    static constexpr int kShadowSize = 1024;

    SceneRenderer() = default;
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;
    ~SceneRenderer();

    /// Compiles the shaders and builds the meshes; false with a message when the driver refuses.
    bool init(std::string& error);
    void draw(const FrameScene& scene, const ViewSetup& view);

private:
    struct Mesh {
        GLuint vao = 0, vbo = 0;
        GLsizei count = 0;
    };
    struct LightSlot {
        GLint position = -1, radiance = -1, direction = -1;
    };
    void drawItems(const FrameScene& scene, GLint modelLoc, GLint normalLoc, GLint colorLoc);

    GLuint lit_ = 0, depth_ = 0;
    GLuint shadowFbo_ = 0, shadowTex_ = 0;
    std::array<Mesh, 4> meshes_{};
    std::array<LightSlot, kMaxLights> slots_{};
};

}  // namespace tarmac::frontend
