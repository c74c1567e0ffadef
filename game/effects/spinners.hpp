#pragma once
/// Props that spin without end: each frame they turn about one of their own axes at a fixed rate.
#include "host/component.hpp"
#include "host/host.hpp"
#include "host/reflect.hpp"

namespace tarmac {

struct SpinRow {
    /// Degrees per second about the object's own x, y and z axes.
    Vec3 degreesPerSecond;
};

inline constexpr SpinRow kRotateRow{{0, 0, 200}};
inline constexpr SpinRow kWheelRotateRow{{250, 0, 0}};
inline constexpr SpinRow kLoadRotateRow{{0, 200, 0}};

template <const SpinRow& Row>
class Spinner final : public Behaviour {
public:
    void update() {
        SceneObject& o = object();
        // Turning in the object's own frame: the step applies after its present rotation.
        const Quat turned = o.localRotation() * Quat::euler(Row.degreesPerSecond * host().deltaTime());
        o.setLocalEulerAngles(turned.toEuler());
    }
    static void describe(ClassBuilder<Spinner>&) {}
};

using Rotate = Spinner<kRotateRow>;
using WheelRotate = Spinner<kWheelRotateRow>;
using LoadRotate = Spinner<kLoadRotateRow>;

}  // namespace tarmac
