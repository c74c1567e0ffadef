/*
 * Reads the car once a frame and hands that one reading to both the marks and the smoke, so they
 * agree on which wheels slide.
 */
#include "frontend/effects/slide_effects.hpp"

namespace tarmac::frontend {

const CarReadout& SlideEffects::update(const FrameScene& scene, float throttle, float dt,
                                       const VehicleTelemetry* telemetry) {
    const SceneObject* car = scene.car ? &scene.car->object() : nullptr;
    // A frame without a car leaves the marks and smoke to fade out.
    if (car && shown_.get() != car) {
        skids_.clear();
        smoke_.clear();
        shown_ = car;
    }
    car_ = watch_.read(scene, throttle, dt, telemetry);
    skids_.update(car_, dt);
    smoke_.update(car_, dt);
    return car_;
}

void SlideEffects::draw(std::vector<DrawItem>& out) const {
    skids_.draw(out);
    smoke_.draw(out);
}

}  // namespace tarmac::frontend
