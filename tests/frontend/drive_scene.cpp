/*
 * Builds a fixed driving scene from plain shapes with no randomness, so each build has the same
 * layout. cityDrive lays the ground, streets, buildings, lamps and interface, and passes each
 * traffic car's object and the player's to carFromShapes. That function adds the car's shapes as
 * children of the given object, so placing or turning the object carries the whole car.
 */
#include "drive_scene.hpp"

namespace tarmac::test {

void carFromShapes(BuiltScene& s, SceneObject& parent, Color paint) {
    s.shape(s.add("Body", {0, 0.6f, 0}, {}, &parent), MeshShape::Box, {1.8f, 0.6f, 4.2f}, paint);
    s.shape(s.add("Cabin", {0, 1.15f, -0.2f}, {}, &parent), MeshShape::Box, {1.6f, 0.5f, 2.2f},
            {0.2f, 0.25f, 0.3f, 1});
    // Centre height 0.35 is half the 0.7 diameter, so the wheels touch y = 0; the turn about z
    // lays the cylinder's axis across the car.
    for (float x : {-0.85f, 0.85f})
        for (float z : {-1.3f, 1.3f})
            s.shape(s.add("Wheel", {x, 0.35f, z}, {0, 0, 90}, &parent), MeshShape::Cylinder,
                    {0.7f, 0.3f, 0.7f}, {0.1f, 0.1f, 0.1f, 1});
    for (float x : {-0.6f, 0.6f}) {
        s.shape(s.add("Head", {x, 0.7f, 2.1f}, {}, &parent), MeshShape::Sphere, {0.25f, 0.2f, 0.1f},
                {1, 1, 0.9f, 1});
        s.shape(s.add("Tail", {x, 0.7f, -2.1f}, {}, &parent), MeshShape::Box, {0.3f, 0.15f, 0.05f},
                {0.9f, 0.1f, 0.1f, 1});
    }
}

void cityDrive(BuiltScene& s, bool lowGraphics) {
    s.add(lowGraphics ? "LowGraphic" : "MediumGraphic");
    Light& sun = s.part<Light>(s.add("Sun", {}, {50, 30, 0}));
    sun.type = Light::Type::Sun;
    s.shape(s.add("Ground"), MeshShape::Plane, {400, 1, 400}, {0.35f, 0.45f, 0.3f, 1});
    for (int i = -6; i < 6; ++i) {
        // The two street directions sit at 0.04 and 0.05, clear of the ground and of each other,
        // so crossings do not flicker.
        s.shape(s.add("RoadX", {0, 0.04f, i * 30.0f}), MeshShape::Plane, {400, 1, 10},
                {0.2f, 0.2f, 0.22f, 1});
        s.shape(s.add("RoadZ", {i * 30.0f, 0.05f, 0}), MeshShape::Plane, {10, 1, 400},
                {0.2f, 0.2f, 0.22f, 1});
        for (int j = -6; j < 6; ++j) {
            // The mask gives 0 to 15 even for negative indices, so heights run from 8 to 38: i = j
            // = -6 gives -120 & 15 = 8, hence 24.
            float h = 8.0f + static_cast<float>((i * 7 + j * 13) & 15) * 2;
            s.shape(s.add("Building", {i * 30.0f + 15, h / 2, j * 30.0f + 15}), MeshShape::Box, {16, h, 16},
                    {0.6f + 0.02f * static_cast<float>(i & 3), 0.6f, 0.62f, 1});
        }
    }
    for (int i = 0; i < 20; ++i) {
        SceneObject& traffic = s.add("Traffic", {(i % 2 ? -3.5f : 3.5f), 0, -150.0f + 15.0f * i});
        carFromShapes(s, traffic, {0.2f + 0.04f * static_cast<float>(i), 0.3f, 0.7f, 1});
    }
    for (int i = 0; i < 8; ++i) {
        Light& lamp = s.part<Light>(s.add("Lamp", {i * 12.0f - 48, 5, 6}));
        lamp.range = 15;
        lamp.intensity = 1.5f;
    }
    SceneObject& player = s.add("Player", {0, 0, 0}, {0, 20, 0});
    s.part<CarRig>(player);
    carFromShapes(s, player, {0.9f, 0.2f, 0.1f, 1});
    for (int i = 0; i < 12; ++i) {
        TextLabel& label = s.part<TextLabel>(s.add("Label"));
        label.setText("Speed 88 km/h");
        label.rect = {{0, 1}, {150, -40.0f - 30 * i}, {260, 28}};
    }
    for (int i = 0; i < 6; ++i) {
        MenuButton& b = s.part<MenuButton>(s.add("Button"));
        b.caption = "Horn";
        b.rect = {{1, 1}, {-110, -40.0f - 60 * i}, {180, 48}};
    }
}

}  // namespace tarmac::test
