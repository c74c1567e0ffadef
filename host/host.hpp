#pragma once
/// Everything a behaviour can ask of the engine: time, scenes, objects, randomness, the logs, the saved
/// store, the ad kit, audio, touches, ray casts, the browser and the vehicle package's handling preset.
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <typeindex>

#include "host/math.hpp"
#include "host/services.hpp"

namespace tarmac {

class Behaviour;
class LaunchState;
class SceneObject;
class SoundSource;
class Template;

using SceneIndex = std::int32_t;

/// The three lists of scenes. Each menu and controller class loads from its own set.
enum class SceneSet { OpenWorld, CityCareer, Highway };

/// The vehicle package's global handling preset.
enum class HandlingPreset : std::int32_t {
    Simulator = 0,
    Racing = 1,
    SemiArcade = 2,
    Drift = 3,
    Fun = 4,
    Custom = 5
};

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

/// One finger on the screen, in pixels from the bottom left; movement has y growing upwards.
struct Touch {
    int fingerId = 0;
    TouchPhase phase = TouchPhase::Began;
    Vec2 position;
    Vec2 deltaPosition;
};

/// The driver's controls this frame, filled by the frontend from keys, touch or a pad, or set by scenarios.
/// Throttle and brake run 0..1, steer -1 (left) .. 1 (right).
struct DrivingInput {
    float throttle = 0;
    float brake = 0;
    float steer = 0;
    bool handbrake = false;
};

struct RayHit {
    Vec3 point;
    Vec3 normal;
    SceneObject* object = nullptr;
};

class Host {
public:
    virtual ~Host() = default;

    /// Scaled seconds since launch.
    virtual float time() const = 0;
    /// Unscaled seconds since launch.
    virtual float realTime() const = 0;
    /// The last frame's scaled duration in seconds.
    virtual float deltaTime() const = 0;
    virtual float timeScale() const = 0;
    virtual void setTimeScale(float scale) = 0;

    /// The build index of the running scene.
    virtual SceneIndex buildIndex() const = 0;
    /// Requests a load; it takes effect at the start of the next frame, and the last request wins.
    virtual void loadScene(SceneSet set, SceneIndex index) = 0;

    /// Copies a template at a world position and rotation, at top level or under a parent.
    virtual SceneObject& instantiate(const Template& source, Vec3 position, Quat rotation,
                                     SceneObject* parent = nullptr) = 0;
    /// Destroys an object and its subtree after a delay in scaled seconds.
    virtual void destroy(SceneObject& object, float delaySeconds = 0) = 0;
    /// The one live behaviour of a class in the scene, or nullptr.
    virtual Behaviour* findObjectOfType(std::type_index type) = 0;
    template <class T>
    T* findObjectOfType() {
        return static_cast<T*>(findObjectOfType(typeid(T)));
    }

    /// A uniform integer in [first, last); `first` when the range is empty.
    virtual int randomRange(int first, int last) = 0;

    /// The game log: the rules' debugging lines, kept apart from the engine's own diagnostics.
    virtual void log(std::string_view line) = 0;

    virtual PrefsStore& prefs() = 0;
    virtual AdKit& ads() = 0;
    virtual BrowserOpener& browser() = 0;
    /// A build setting from content/settings.json, or empty text.
    virtual std::string_view setting(std::string_view key) const = 0;
    virtual LaunchState& launchState() = 0;

    virtual void setAudioPaused(bool paused) = 0;
    virtual bool audioPaused() const = 0;
    /// Called by sound sources.
    virtual void soundPlayed(SoundSource& sound) = 0;
    virtual void soundStopped(SoundSource& sound) = 0;

    virtual std::span<const Touch> touches() const = 0;
    virtual Vec2 screenSize() const = 0;
    virtual std::optional<RayHit> raycast(Vec3 origin, Vec3 direction, float length,
                                          std::uint32_t layerMask) = 0;

    virtual const DrivingInput& drivingInput() const = 0;

    virtual HandlingPreset handlingPreset() const = 0;
    virtual void setHandlingPreset(HandlingPreset preset) = 0;
};

}  // namespace tarmac
