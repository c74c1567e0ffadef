#pragma once
/// Draws a frame's shapes with OpenGL 3.3: flat colours lit by a sun and up to eight point and spot lights,
/// with the sun's shadows from a shadow map at medium graphics.
#include <array>
#include <string>
#include <vector>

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
        /// Where this shape's instances start in the instance buffer this frame.
        std::size_t instanceOffset = 0;
    };
    /// One drawn shape's placement, normal matrix and colour, as the vertex shader reads them.
    struct Instance {
        float model[16];
        float normal[9];
        float color[4];
    };
    struct LightSlot {
        GLint position = -1, radiance = -1, direction = -1;
    };
    void upload(const FrameScene& scene, const Mat4& view);
    /// `casters`: the shadow pass, which leaves out what casts no shadow.
    void drawItems(bool casters);

    GLuint lit_ = 0, depth_ = 0;
    GLuint shadowFbo_ = 0, shadowTex_ = 0;
    GLuint instanceVbo_ = 0;
    std::array<Mesh, 4> meshes_{};
    std::array<std::vector<Instance>, 4> instances_;
    std::vector<const LightItem*> lamps_;
    /// Draw items by their depth in view, nearest first.
    std::vector<std::pair<float, std::size_t>> order_;
    std::array<LightSlot, kMaxLights> slots_{};
};

}  // namespace tarmac::frontend
