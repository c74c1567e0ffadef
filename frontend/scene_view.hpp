#pragma once
/// What one frame shows, read from the live objects of the scene: the shapes to draw, the lights, the scene
/// texts, the interface parts in tree order, the scene's camera and the car being driven.
#include <string>
#include <vector>

#include "engine/core/world.hpp"
#include "frontend/motion/pose_history.hpp"
#include "frontend/view_math.hpp"
#include "host/render.hpp"
#include "host/scene_parts.hpp"
#include "host/ui.hpp"
#include "host/vehicle.hpp"

namespace tarmac::frontend {

struct DrawItem {
    MeshShape shape;
    Mat4 model;
    Mat4 normal;
    Color color;
    Finish finish = Finish::Matte;
    Pattern pattern = Pattern::None;
    /// As the material's: light of its own, and share of the scene mirrored in it.
    float emission = 0;
    float reflection = 0;
    /// The generated model part the renderer names instead of a shape, or null.
    const std::string* mesh = nullptr;
    /// Part of the ghost car: drawn after everything else as one see-through shell (its nearest faces
    /// alone), casting no shadow and mirrored in no floor.
    bool ghost = false;
};

struct LightItem {
    Light::Type type;
    Vec3 position;
    /// Where the light shines: the object's forward axis (spots and the sun).
    Vec3 direction;
    /// Colour times intensity.
    Vec3 radiance;
    float range;
};

struct TextItem {
    Vec3 position;
    const SceneText* text;
};

struct FrameScene {
    std::vector<DrawItem> items;
    std::vector<LightItem> lights;
    std::vector<TextItem> texts;
    /// Labels, buttons and inputs of live objects, in tree order: later ones draw on top.
    std::vector<Part*> interface;
    /// Every live camera, in tree order, and where each is drawn.
    std::vector<const Camera*> cameras;
    std::vector<Pose> cameraPoses;
    /// The scene's camera: a live one on the game's free camera rig ("FreeCam"), else one carried by the
    /// driven car, else the first live one; or null.
    const Camera* camera = nullptr;
    Pose cameraPose;
    /// The camera above is the free camera rig or rides in the driven car, so it wins over a chase view.
    bool cameraLeads = false;
    /// The first live look, and the way its sun shines (its object's forward axis); null for plain daylight.
    const Look* look = nullptr;
    Vec3 lookSunDirection{0, -1, 0};
    /// The car being driven: the first live car rig marked driven, else the first live one.
    CarRig* car = nullptr;
    /// A live character mover: someone walks in this scene.
    bool walker = false;
    /// Where the driven car is drawn this frame (between its last two fixed steps), for the cameras.
    Pose carPose;
    /// The items the driven car's object and all it carries drew, as a range of `items`.
    std::pair<std::size_t, std::size_t> carItems{0, 0};
    /// Medium graphics: a live "LowGraphic" dressing without a live "MediumGraphic" makes them low.
    bool mediumGraphics = true;
    /// Medium graphics draw shadows, unless the player turned them off.
    bool shadows = true;

    void clear();
    /// A car the player drives now, and someone on foot instead.
    bool driving() const { return car && car->canBeControlled; }
    bool onFoot() const { return walker && !driving(); }
};

/// Fills `out` (reusing its storage) from the live objects of `world`. With `poses`, the bodies the physics
/// moves (car rigs and moving colliders) are followed there and drawn, with all they carry, `fraction` of
/// a fixed step past their last two steps' poses.
void gatherScene(const World& world, FrameScene& out, PoseHistory* poses = nullptr, float fraction = 1);

}  // namespace tarmac::frontend
