#pragma once
/// Draws a frame's shapes with OpenGL 3.3 in the light of the scene's look: each surface by its finish
/// (paint, glass, rubber, metal or matte) and print, lit by the sun, with its filtered shadows from a shadow
/// map at medium graphics, and by up to eight point and spot lights; then the sky where no shape stands, the
/// see- through shapes, and the lamps' halos. At medium graphics the edges are multisampled. A showroom floor
/// mirrors what stands on it. Shapes are drawn instanced, one draw per shape and kind, back faces of closed
/// shapes culled and what lies out of a pass's view left out; software OpenGL pays for every pass over a
/// pixel, so everything a surface needs is shaded in one pass.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "frontend/gl.hpp"
#include "frontend/render/frame_target.hpp"
#include "frontend/render/halo_pass.hpp"
#include "frontend/render/lamp_tiles.hpp"
#include "frontend/render/lighting.hpp"
#include "frontend/render/model_meshes.hpp"
#include "frontend/render/sky_pass.hpp"
#include "frontend/scene_view.hpp"

namespace tarmac::frontend {

struct ViewSetup {
    Mat4 view;
    Mat4 projection;
    /// Where the shadow map is centred: what the camera looks at.
    Vec3 focus;
    /// The window's drawable size in pixels.
    int width = 0, height = 0;
    /// Below 1 the scene is drawn into an off-screen picture this share of the window's size each way, then
    /// stretched over the window with linear filtering.
    float scale = 1;
};

class SceneRenderer {
public:
    /// The lit shader's lamp arrays hold this many; a shape's lamp list holds a count and an index of each.
    static constexpr int kMaxLights = 8;

    SceneRenderer() = default;
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;
    ~SceneRenderer();

    /// Compiles the shaders and builds the meshes and prints; false with a message when the driver refuses.
    bool init(std::string& error);
    /// Where the car models that renderers name come from; it must outlive the renderer.
    void setCarModels(const models::CarTable* cars) { models_.setTable(cars); }
    /// Draws the scene and leaves the window's framebuffer bound, covered, for the interface to draw on.
    void draw(const FrameScene& scene, const ViewSetup& view);
    /// Takes the `render.antialias` setting from the next frame on; false with a message when it is not one
    /// of its choices. "auto" smooths the edges at medium graphics on a graphics card, "on" at every quality.
    bool setAntialias(std::string_view setting, std::string& error);
    /// Samples a pixel the last frame's scene was drawn with (0 for one).
    int drawnSamples() const { return drawnSamples_; }

private:
    /// One drawn shape's placement, normal matrix, colour and surface, as the vertex shaders read them.
    struct Instance {
        float model[16];
        float normal[9];
        float color[4];
        /// The lamps that reach the shape, packed as the lit shader reads them.
        std::uint32_t lamps;
        /// Finish, print, emission, unused.
        float surface[4];
    };
    /// What a shape is drawn with, in the order of the passes: solid, see-through over what lies behind, or
    /// the ghost's shell last.
    enum class Layer { Solid, SeeThrough, Ghost };
    /// A run of instances of one mesh in the instance buffer.
    struct Batch {
        std::size_t mesh;
        std::size_t first;
        GLsizei count;
        /// Back faces may be culled: a closed shape, none of it mirrored or see-through.
        bool cull;
        /// The lit program the shapes are drawn with, as `litVariant` gives it.
        int program;
        Layer layer;
        /// Blended over what lies behind: see-through, or a floor that lets its reflection show. Software
        /// OpenGL reads back every pixel it blends, so opaque shapes are drawn without.
        bool blend = false;
    };
    struct LampUniforms {
        GLint position = -1, radiance = -1, direction = -1;
    };

    /// The lit programs' variants, by bits: lamps reach the shape, its finish shines, its light is worked out
    /// at its corners (matte shapes on a software rasteriser; never with a shine), its print has window panes
    /// (told apart at the corners alone: the full programs always have them).
    static constexpr int kLampsVariant = 1, kShinyVariant = 2, kVertexLitVariant = 4, kWindowsVariant = 8,
                         kLitVariants = 16;
    /// The lit program an item needs, given the lamps that reach it.
    int litVariant(const DrawItem& item, std::uint32_t lamps) const;
    /// What a batch holds, in the order the batches draw: the layer, then the standing shapes before those
    /// that lie flat (the ground, which standing shapes hide much of and which hides little but more
    /// ground), then the mesh.
    struct DrawGroup {
        Layer layer;
        bool flat;
        std::size_t mesh;
        auto operator<=>(const DrawGroup&) const = default;
    };
    DrawGroup drawGroup(const std::vector<DrawItem>& items, std::size_t index) const;
    /// Fills the instance buffer, near to far, with the shapes in the camera's view for the lit pass and,
    /// given the sun's view, with those in the shadow map's box for the shadow pass.
    void upload(const FrameScene& scene, const Mat4& view, const Mat4& viewProjection,
                const Mat4* sunViewProjection);
    /// `casters`: batches for the shadow pass, which leaves out what casts no shadow.
    void appendBatches(std::vector<Batch>& out, const std::vector<DrawItem>& items, const Mat4& frustum,
                       bool casters);
    /// Which of `lamps_` can reach a shape, given its bounding sphere, so the lit shader loops over those
    /// alone.
    std::uint32_t lampsReaching(const DrawItem& item, const std::pair<Vec3, float>& bounds) const;
    /// `casters`: the shadow pass, drawn with the depth program as it stands; else each batch's lit program,
    /// the batches of `layer` alone. `reflection`: the mirrored pass, which leaves out the planes and, on a
    /// software rasteriser, lights every shape at its corners, shine and all left to the floor's own.
    void drawBatches(const std::vector<Batch>& batches, bool casters, Layer layer = Layer::Solid,
                     bool reflection = false);
    /// The ghost car: its nearest faces found first, then only they are blended over the scene, so that it
    /// reads as one even, see-through shell rather than a stack of its parts.
    void drawGhost();
    void setFrameUniforms(const FrameScene& scene, const Lighting& lighting, const Mat4& viewProjection,
                          const Mat4& sunViewProjection, Vec3 eye);
    /// Draws the solid shapes mirrored in the first reflective floor in view, if any, under that floor.
    void drawReflection(const FrameScene& scene);

    /// The lit programs, by `litVariant`; 0 for the variants no shape is drawn with.
    std::array<GLuint, kLitVariants> lit_{};
    /// Matte shapes take the program that lights them at their corners: the driver rasterises in software.
    bool vertexLit_ = false;
    /// The shadow map's side in texels, chosen for the driver.
    int shadowSize_ = 1024;
    GLuint depth_ = 0;
    GLuint shadowFbo_ = 0, shadowTex_ = 0;
    GLuint patterns_ = 0;
    FrameTarget target_;
    /// Samples a pixel of the scene's edges at medium graphics; low graphics take one unless asked for them.
    int samples_ = 0;
    bool samplesAtLow_ = false;
    int drawnSamples_ = 0;
    SkyPass sky_;
    HaloPass halos_;
    GLuint instanceVbo_ = 0;
    /// The four primitive shapes, at the indices of `MeshShape`, then the car models' parts.
    std::vector<GpuMesh> meshes_;
    ModelMeshes models_;
    /// Each draw item's index in `meshes_`, or `ModelMeshes::kNone`.
    std::vector<std::size_t> meshOf_;
    /// Whether each draw item lies flat, as `liesFlat` tells.
    std::vector<bool> flat_;
    /// Indices into `order_`, grouped by `drawGroup`; near to far within a group of standing solid shapes,
    /// the highest first within one of flat ones, far to near within a see-through one.
    std::vector<std::size_t> byMesh_;
    /// The lamp arrays of the programs that shade lamps, by `litVariant`.
    std::array<LampUniforms, kLitVariants> lampUniforms_{};
    std::vector<const LightItem*> lamps_;
    /// Where each of `lamps_` can light.
    std::vector<LampReach> reaches_;
    LampTiles tiles_;
    /// Draw items by their depth in view, nearest first.
    std::vector<std::pair<float, std::size_t>> order_;
    /// Each draw item's lamps, as `lampsReaching` gives them.
    std::vector<std::uint32_t> lampLists_;
    std::vector<Instance> instances_;
    std::vector<Batch> batches_, casters_;
    /// Each draw item's bounding sphere: centre and radius.
    std::vector<std::pair<Vec3, float>> bounds_;
};

}  // namespace tarmac::frontend
