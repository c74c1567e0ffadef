// What a frame shows, read from the live scene, and the view it is seen from.
#include <gtest/gtest.h>

#include "built_scene.hpp"
#include "frontend/camera_rig.hpp"
#include "frontend/scene_view.hpp"

namespace tarmac::frontend {
namespace {

// Builds small scenes by hand, gathers them into a FrameScene and checks what would be drawn:
// items, interface, lights, quality and the camera's pose. A FrameScene is a reading taken at one
// moment, so a test that changes an object has to call read() again before it looks. The camera
// tests hand each reading to one CameraRig that they keep for the whole test, because the rig
// carries its easing, free camera and last good view from update to update.
class SceneViewTest : public ::testing::Test {
protected:
    FrameScene read() {
        FrameScene f;
        gatherScene(scene.world(), f);
        return f;
    }
    test::BuiltScene scene;
};

TEST_F(SceneViewTest, OnlyLiveObjectsAndEnabledRenderersDraw) {
    SceneObject& car = scene.add("Car", {0, 0, 0});
    scene.shape(scene.add("Body", {0, 0.5f, 0}, {}, &car), MeshShape::Box, {2, 1, 4}, {1, 0, 0, 1});
    scene.shape(scene.add("Hidden", {}, {}, &car), MeshShape::Box, {1, 1, 1}, {0, 1, 0, 1}).setEnabled(false);
    // The panel starts inactive while its children are left active, so they can only be missing
    // from the frame through their parent.
    SceneObject& panel = scene.add("Panel", {}, {}, nullptr, false);
    scene.shape(scene.add("InPanel", {}, {}, &panel), MeshShape::Sphere, {1, 1, 1}, {0, 0, 1, 1});
    scene.part<TextLabel>(scene.add("Label", {}, {}, &panel));

    FrameScene f = read();
    ASSERT_EQ(f.items.size(), 1u);
    EXPECT_EQ(f.items[0].color, (Color{1, 0, 0, 1}));
    EXPECT_TRUE(f.interface.empty());
    // The box sits at its object's world place, scaled by the renderer's size.
    EXPECT_FLOAT_EQ(f.items[0].model.at(1, 3), 0.5f);
    // The third diagonal entry is the z scale, 4 from the box's size {2, 1, 4}, since neither the
    // body nor the car is turned.
    EXPECT_FLOAT_EQ(f.items[0].model.at(2, 2), 4);

    // Only the parent is switched, yet the sphere and the label both appear. Two items, not three:
    // "Hidden" still has its renderer disabled.
    panel.setActive(true);
    f = read();
    EXPECT_EQ(f.items.size(), 2u);
    EXPECT_EQ(f.interface.size(), 1u);
}

TEST_F(SceneViewTest, SharedMaterialsShowEveryChangeAndPrivateCopiesOnlyTheirOwn) {
    auto paint = std::make_shared<Material>("Paint", Color{1, 0, 0, 1});
    Renderer& a = scene.shape(scene.add("A"), MeshShape::Box, {1, 1, 1}, {});
    Renderer& b = scene.shape(scene.add("B"), MeshShape::Box, {1, 1, 1}, {});
    a.setSharedMaterial(paint);
    b.setSharedMaterial(paint);
    // The colour changes after both renderers took the material, so A can be blue only if it still
    // refers to the same one. Asking B for material() splits off its own copy; were the shared one
    // returned, A would turn green too.
    paint->setColor({0, 0, 1, 1});
    b.material().setColor({0, 1, 0, 1});
    FrameScene f = read();
    ASSERT_EQ(f.items.size(), 2u);
    EXPECT_EQ(f.items[0].color, (Color{0, 0, 1, 1}));
    EXPECT_EQ(f.items[1].color, (Color{0, 1, 0, 1}));
}

TEST_F(SceneViewTest, TheGraphicsDressingDecidesTheQualityAndShadows) {
    // Both dressings start inactive, so the first check sees neither of them live.
    SceneObject& medium = scene.add("MediumGraphic", {}, {}, nullptr, false);
    SceneObject& low = scene.add("LowGraphic", {}, {}, nullptr, false);
    auto expectMedium = [&](bool on, const char* what) {
        FrameScene f = read();
        EXPECT_EQ(f.mediumGraphics, on) << what;
        EXPECT_EQ(f.shadows, on) << what;
    };
    expectMedium(true, "a scene without dressings draws at medium");
    low.setActive(true);
    expectMedium(false, "low alone");
    medium.setActive(true);
    low.setActive(false);
    expectMedium(true, "medium alone");
}

TEST_F(SceneViewTest, LightsCarryTheirIntensityAndDirection) {
    Light& sun = scene.part<Light>(scene.add("Sun", {}, {90, 0, 0}));
    sun.type = Light::Type::Sun;
    Light& lamp = scene.part<Light>(scene.add("Police/Red", {3, 2, 1}));
    lamp.color = {1, 0, 0, 1};
    lamp.intensity = 0;
    FrameScene f = read();
    ASSERT_EQ(f.lights.size(), 2u);
    // A light shines along its object's +z, which a pitch of 90 degrees turns to -y; the tolerance
    // absorbs the rounding of that turn.
    EXPECT_NEAR(f.lights[0].direction.y, -1, 1e-5) << "pitched 90 degrees, the sun shines straight down";
    // Radiance is colour times intensity: red 1 times 0 gives 0 here, and 1 times 2.5 gives 2.5
    // below. The dark lamp keeps its place in the list, so the index stays valid.
    EXPECT_FLOAT_EQ(f.lights[1].radiance.x, 0) << "an effect that switched the light off leaves it dark";
    lamp.intensity = 2.5f;
    EXPECT_FLOAT_EQ(read().lights[1].radiance.x, 2.5f);
}

TEST_F(SceneViewTest, TheChaseViewFollowsTheLiveCarFromBehind) {
    SceneObject& car = scene.add("Car", {10, 0, 50}, {0, 90, 0});
    scene.part<CarRig>(car);
    // A second rig on an inactive object: the frame must pick the live car, not just any rig in
    // the scene.
    SceneObject& parked = scene.add("Parked", {}, {}, nullptr, false);
    scene.part<CarRig>(parked);
    scene.part<Camera>(scene.add("SceneCamera", {0, 20, 0}));
    CameraRig rig;
    FrameScene f = read();
    ASSERT_EQ(f.car, car.get<CarRig>());
    CameraPose pose = rig.update(f, 1.0f / 60);
    // Heading 90 faces +x, so behind the car is towards -x.
    EXPECT_LT(pose.position.x, 10 - 5);
    // The scene camera stands at z 0, so a z of 50 also shows that the chase view was chosen over
    // it.
    EXPECT_NEAR(pose.position.z, 50, 1e-3);
    EXPECT_GT(pose.position.y, 1);
    Vec3 forward = pose.rotation.rotate({0, 0, 1});
    EXPECT_GT(forward.x, 0.8f) << "the view looks at the car";

    car.setPosition({30, 0, 50});
    Vec3 before = rig.update(read(), 1.0f / 60).position;
    EXPECT_LT(before.x, 30 - 7) << "the view eases after the car instead of jumping";
    // 300 frames of 1/60 s are five seconds, enough for the easing to settle at the full chase
    // distance behind the car.
    for (int i = 0; i < 300; ++i)
        rig.update(read(), 1.0f / 60);
    EXPECT_NEAR(rig.update(read(), 1.0f / 60).position.x, 30 - ChaseParams{}.distance, 0.05);
}

TEST_F(SceneViewTest, ACameraCarriedByTheCarOrTheScenesOwnCameraIsUsed) {
    CameraRig rig;
    SceneObject& stand = scene.add("Stand", {0, 5, -10}, {20, 0, 0});
    scene.part<Camera>(stand).fieldOfView = 40;
    CameraPose pose = rig.update(read(), 0.02f);
    EXPECT_EQ(pose.position, stand.position());
    EXPECT_FLOAT_EQ(pose.fieldOfView, 40);

    stand.setActive(false);
    SceneObject& car = scene.add("Car", {0, 0, 0});
    scene.part<CarRig>(car);
    SceneObject& seat = scene.add("C1Cam", {0, 1.2f, 0.3f}, {}, &car);
    scene.part<Camera>(seat).fieldOfView = 55;
    // While the car is driven the chase view stands in for the camera it carries, at its field of view.
    pose = rig.update(read(), 0.02f);
    // This car has heading 0 and faces +z, so behind it is -z. The seat's own z of 0.3 would fail
    // here.
    EXPECT_LT(pose.position.z, -5);
    EXPECT_FLOAT_EQ(pose.fieldOfView, 55);
    // With the driver out, the camera the car carries (the walker's) is the view.
    car.get<CarRig>()->canBeControlled = false;
    pose = rig.update(read(), 0.02f);
    EXPECT_NEAR(pose.position.y, 1.2f, 1e-5);

    // The game's free camera rig takes over from the car's own camera while it is live.
    SceneObject& freeCam = scene.add("FreeCam", {50, 30, 0});
    // The eye sits at its parent's origin, so its world place is exactly the rig's {50, 30, 0}.
    scene.part<Camera>(scene.add("Eye", {}, {}, &freeCam));
    EXPECT_EQ(rig.update(read(), 0.02f).position, (Vec3{50, 30, 0}));
    freeCam.setActive(false);
    EXPECT_NEAR(rig.update(read(), 0.02f).position.y, 1.2f, 1e-5);

    // The free camera starts from the view and then goes where it is steered.
    rig.toggleFree();
    rig.steer({0, 0, 5}, 0, 0);
    pose = rig.update(read(), 0.02f);
    // The seat's z of 0.3 plus the steered 5. The move is a distance, not a speed: scaled by the
    // 0.02 s frame it would end at 0.4.
    EXPECT_NEAR(pose.position.z, 5.3f, 1e-4);
}

TEST_F(SceneViewTest, ASceneCameraGoneNonFiniteKeepsTheLastGoodView) {
    CameraRig rig;
    SceneObject& stand = scene.add("Stand", {0, 5, -10});
    scene.part<Camera>(stand);
    // This update has to come first, as it gives the rig a finite view to fall back on.
    Vec3 good = rig.update(read(), 0.02f).position;
    stand.setPosition({NAN, 5, INFINITY});
    CameraPose pose = rig.update(read(), 0.02f);
    EXPECT_TRUE(finite(pose));
    EXPECT_EQ(pose.position, good);
}

}  // namespace
}  // namespace tarmac::frontend
