#pragma once
/// Two-thumb walking, shared by the on-foot player and its first-person twin: a finger that lands on the left
/// half walks by how far it is dragged from where it landed; one that lands on the right half turns the view
/// by how fast it moves.
///
/// `Self` supplies the hooks where the two differ: `movementFingerLifted()`, `lookFingerLifted()`,
/// `turnModel(degrees)` between the pitch and the body turn, `withinDeadZone()` and `leavingDeadZone()`.
#include <algorithm>
#include <cmath>

#include "host/component.hpp"
#include "host/host.hpp"
#include "host/physics_parts.hpp"
#include "host/reflect.hpp"

namespace tarmac {

/// Turns a node about its own up direction: the world up of the node, taken as an axis in its own frame.
/// For an upright node this is a turn about the vertical.
inline void turnAboutOwnUp(SceneObject& node, float degrees) {
    Vec3 up = node.rotation().rotate({0, 1, 0});
    Quat turned = node.localRotation() * Quat::axisAngle(normalized(up), degrees);
    node.setLocalEulerAngles(turned.toEuler());
}

template <class Self>
class TwoThumbWalker : public Behaviour {
protected:
    static constexpr float kPitchLimit = 90;

    Handle<CharacterMover> characterController;
    /// View turn in degrees = finger movement in pixels × this × frame time in seconds.
    float cameraSensitivity = 0;
    /// Scene units per second.
    float moveSpeed = 0;
    /// As bound, a divisor of the screen height; from the start on, the squared drag in pixels below which
    /// the character stands.
    float moveInputDeadZone = 0;
    int leftFingerId = 0;
    int rightFingerId = 0;
    float halfScreenWidth = 0;
    /// This frame's view turn in degrees: x the heading, y the pitch. Kept when the finger lifts.
    Vec2 lookInput;
    float cameraPitch = 0;
    Vec2 moveTouchStartPosition;
    /// The movement finger's drag from where it landed, in pixels. Kept when the finger lifts.
    Vec2 moveInput;

    /// The fields both classes bind and show, after the class's own leading fields.
    static void describeWalking(ClassBuilder<Self>& c) {
        c.template field<Handle<CharacterMover>>("characterController", &Self::characterController);
    }
    static void describeTuning(ClassBuilder<Self>& c) {
        c.template field<float>("cameraSensitivity", &Self::cameraSensitivity);
        c.template field<float>("moveSpeed", &Self::moveSpeed);
        c.template field<float>("moveInputDeadZone", &Self::moveInputDeadZone);
    }
    /// Vectors are not class-table types; they show in what they move and turn.
    static void describeTracking(ClassBuilder<Self>& c) {
        c.template field<int>("leftFingerId", &Self::leftFingerId);
        c.template field<int>("rightFingerId", &Self::rightFingerId);
        c.template field<float>("halfScreenWidth", &Self::halfScreenWidth);
        c.template field<float>("cameraPitch", &Self::cameraPitch);
    }

    void setUp() {
        leftFingerId = -1;
        rightFingerId = -1;
        const Vec2 screen = host().screenSize();
        // Whole pixels: an odd width drops the half pixel.
        halfScreenWidth = static_cast<float>(static_cast<int>(screen.x) / 2);
        const float dragLimit = screen.y / moveInputDeadZone;
        moveInputDeadZone = dragLimit * dragLimit;
    }

    /// Touches by index; a slot is taken only by a finger that lands on its half while it is empty.
    void getTouchInput() {
        const auto touches = host().touches();
        for (std::size_t i = 0; i < touches.size(); ++i) {
            const Touch& t = touches[i];
            switch (t.phase) {
                case TouchPhase::Began:
                    if (t.position.x < halfScreenWidth && leftFingerId == -1) {
                        leftFingerId = t.fingerId;
                        moveTouchStartPosition = t.position;
                    } else if (t.position.x > halfScreenWidth && rightFingerId == -1) {
                        rightFingerId = t.fingerId;
                    }
                    break;
                case TouchPhase::Moved:
                    if (t.fingerId == rightFingerId) {
                        const float scale = cameraSensitivity * host().deltaTime();
                        lookInput = {t.deltaPosition.x * scale, t.deltaPosition.y * scale};
                    } else if (t.fingerId == leftFingerId) {
                        moveInput = {t.position.x - moveTouchStartPosition.x,
                                     t.position.y - moveTouchStartPosition.y};
                    }
                    break;
                case TouchPhase::Stationary:
                    if (t.fingerId == rightFingerId) lookInput = {0, 0};
                    break;
                case TouchPhase::Ended:
                case TouchPhase::Canceled:
                    if (t.fingerId == leftFingerId) {
                        leftFingerId = -1;
                        self().movementFingerLifted();
                    } else if (t.fingerId == rightFingerId) {
                        rightFingerId = -1;
                        self().lookFingerLifted();
                    }
                    break;
            }
        }
    }

    void lookAround(SceneObject& pitchNode) {
        cameraPitch = std::clamp(cameraPitch - lookInput.y, -kPitchLimit, kPitchLimit);
        pitchNode.setLocalEulerAngles({cameraPitch, 0, 0});
        self().turnModel(-lookInput.x);
        turnAboutOwnUp(object(), lookInput.x);
    }

    /// Walks at `moveSpeed` in the drag's direction, however far beyond the dead zone it goes: up the screen
    /// forward, right to the right. No gravity is added.
    void move() {
        const float squared = moveInput.x * moveInput.x + moveInput.y * moveInput.y;
        if (squared <= moveInputDeadZone) {
            self().withinDeadZone();
            return;
        }
        self().leavingDeadZone();
        const float step = moveSpeed * host().deltaTime() / std::sqrt(squared);
        const Quat facing = object().rotation();
        characterController->move(facing.rotate({1, 0, 0}) * (moveInput.x * step) +
                                  facing.rotate({0, 0, 1}) * (moveInput.y * step));
    }

private:
    Self& self() { return static_cast<Self&>(*this); }
};

}  // namespace tarmac
