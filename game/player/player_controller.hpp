#pragma once
/// The on-foot player: two-thumb walking in first- or third-person view, a third-person camera that stops at
/// walls, and the claim to be the one live player of the scene.
#include <cstdint>
#include <string>

#include "game/player/two_thumb_walker.hpp"

namespace tarmac {

enum class PlayerControlMode : std::int32_t { FirstPerson = 0, ThirdPerson = 1 };

/// Bound from scene data as its number.
template <>
struct FieldTraits<PlayerControlMode> {
    static constexpr ValueKind kind = ValueKind::Int;
    static void set(PlayerControlMode& f, const FieldValue& v) {
        const auto n = std::get<std::int64_t>(v);
        if (n != 0 && n != 1) throw FieldError("a player mode is 0 (first person) or 1 (third person)");
        f = static_cast<PlayerControlMode>(n);
    }
    static std::string get(const PlayerControlMode& f) { return std::to_string(static_cast<int>(f)); }
};

class PlayerController final : public TwoThumbWalker<PlayerController> {
public:
    PlayerControlMode mode = PlayerControlMode::FirstPerson;

    /// Claims `instance`, or destroys this whole object when another live player holds it.
    void awake() override;
    void start() override;
    void update();
    void fixedUpdate();
    /// Forgets both fingers.
    void ResetInput();

    static void describe(ClassBuilder<PlayerController>& c);

private:
    friend class TwoThumbWalker<PlayerController>;

    bool thirdPerson() const { return mode == PlayerControlMode::ThirdPerson; }
    void moveCamera();
    void movementFingerLifted() { isMoving = false; }
    void lookFingerLifted() {}
    /// Standing still in third person, the model keeps its world heading while the view circles it.
    void turnModel(float degrees) {
        if (thirdPerson() && !isMoving) turnAboutOwnUp(*graphics, degrees);
    }
    void withinDeadZone() { isMoving = false; }
    /// The model faces the player's forward again when walking starts.
    void leavingDeadZone() {
        if (isMoving) return;
        graphics->setLocalEulerAngles({0, 0, 0});
        isMoving = true;
    }

    Handle<SceneObject> fpCameraTransform;
    /// The pivot of the third-person camera, and the camera resting on its local z axis.
    Handle<SceneObject> cameraPole;
    Handle<SceneObject> tpCameraTransform;
    /// The visible model, a child of the player's object.
    Handle<SceneObject> graphics;
    int cameraObstacleLayers = 0;
    /// The camera's resting local z; its size is the length of the obstacle ray.
    float maxCameraDistance = 0;
    bool isMoving = false;
};

}  // namespace tarmac
