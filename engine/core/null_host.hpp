/*
 * Answers the host interface with fixed values and empty bodies, and throws `std::logic_error`
 * where a reference is due but there is no object to give. Setters change nothing, so the getters
 * go on giving the same answers.
 */
#pragma once
/// A host with nothing behind it: time stands still, nothing loads, and the services are absent. Content
/// checks build scenes on it without running them, and tests derive from it to watch what they need.
#include <stdexcept>

#include "host/host.hpp"

namespace tarmac {

class NullHost : public Host {
public:
    float time() const override { return 0; }
    float realTime() const override { return 0; }
    // Zero even at a time scale of 1, so code run on this host must not divide by it.
    float deltaTime() const override { return 0; }
    float timeScale() const override { return 1; }
    void setTimeScale(float) override {}
    SceneIndex buildIndex() const override { return 0; }
    void loadScene(SceneSet, SceneIndex) override {}
    SceneObject& instantiate(const Template&, Vec3, Quat, SceneObject*) override {
        throw absent("instantiate");
    }
    void destroy(SceneObject&, float) override {}
    Behaviour* findObjectOfType(std::type_index) override { return nullptr; }
    // The lower bound makes every draw repeatable: a range starting at 3 gives 3 each time.
    int randomRange(int first, int) override { return first; }
    void log(std::string_view) override {}
    PrefsStore& prefs() override { throw absent("a saved store"); }
    AdKit& ads() override { throw absent("an ad kit"); }
    BrowserOpener& browser() override { throw absent("a browser"); }
    std::string_view setting(std::string_view) const override { return {}; }
    LaunchState& launchState() override { throw absent("a launch state"); }
    void setAudioPaused(bool) override {}
    bool audioPaused() const override { return false; }
    void soundPlayed(SoundSource&) override {}
    void soundStopped(SoundSource&) override {}
    std::span<const Touch> touches() const override { return {}; }
    // Not zero like the times, so an aspect ratio can be worked out: 1280 / 720 is about 1.78.
    Vec2 screenSize() const override { return {1280, 720}; }
    std::optional<RayHit> raycast(Vec3, Vec3, float, std::uint32_t) override { return std::nullopt; }
    const DrivingInput& drivingInput() const override { return input_; }
    HandlingPreset handlingPreset() const override { return HandlingPreset::Simulator; }
    void setHandlingPreset(HandlingPreset) override {}

private:
    // Returns the exception instead of throwing it, so that each caller has a visible `throw` and
    // needs no return value. Inside a `World` callback the error is caught and reported as a
    // fault.
    static std::logic_error absent(const char* what) {
        return std::logic_error(std::string("no ") + what + " here");
    }
    // Gives `drivingInput` something to return a reference to; it keeps its default values.
    DrivingInput input_;
};

}  // namespace tarmac
