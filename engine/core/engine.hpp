#pragma once
/// The engine host: the frame loop, clocks, scene loads and services behind the `Host` that behaviours see.
/// The same loop runs headless (an explicit real delta per frame) and in a window.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "engine/content/content_library.hpp"
#include "engine/content/scene_lists.hpp"
#include "engine/core/daily_run.hpp"
#include "engine/core/kept_fields.hpp"
#include "engine/core/trace.hpp"
#include "engine/core/vehicle_telemetry.hpp"
#include "engine/core/world.hpp"
#include "engine/services/diagnostics.hpp"
#include "engine/services/settings/player_settings.hpp"
#include "host/host.hpp"
#include "host/launch_state.hpp"
#include "host/ui.hpp"

namespace tarmac {

class CarRig;
class LocalAdKit;

/// Physics plugs in here; without it, ray casts hit nothing and only injected contacts happen.
class PhysicsBackend {
public:
    virtual ~PhysicsBackend() = default;
    /// A scene has been built and attached; bodies are made for its colliders.
    virtual void sceneLoaded(World& world) = 0;
    virtual void objectInstantiated(SceneObject& object) = 0;
    /// One fixed step; contacts found are handed to `world.deliver` after it.
    virtual void step(World& world, float dt) = 0;
    virtual std::optional<RayHit> raycast(Vec3 origin, Vec3 direction, float length, std::uint32_t mask) = 0;
    /// The vehicle package's tuning of the rig that `DravoController.CarSelected` names: a preset's row on
    /// that rig alone, or back to the global preset's. False when no live rig is selected.
    virtual bool tunePreset(HandlingPreset preset) = 0;
    virtual bool resetTuning() = 0;
    /// The car of a rig part as of the last fixed step, or nullptr when the rig has no car. The record stays
    /// valid while the rig's body lives; for the presentation only.
    virtual const VehicleTelemetry* telemetry(const CarRig&) const { return nullptr; }
    /// Whether a world point lies inside the scene's map bounds; everywhere does when it has none.
    virtual bool insideBounds(Vec3) const { return true; }
};

/// The frontend plugs in here to draw each frame (step 10 of the frame).
class FrameObserver {
public:
    virtual ~FrameObserver() = default;
    virtual void frameDone(class Engine& engine) = 0;
    /// After each fixed step's physics (step 4 of the frame), for what the frontend keeps of each step.
    virtual void fixedStepDone(class Engine&) {}
};

struct EngineServices {
    std::unique_ptr<PrefsStore> prefs;
    std::unique_ptr<LocalAdKit> ads;
    std::unique_ptr<BrowserOpener> browser;
    /// Asked once, when the engine is made: the day of the launch's daily run.
    std::unique_ptr<Calendar> calendar;
    /// Called at every scene load, where a pause costs nothing (the store checkpoints its journal here).
    std::function<void()> onSceneLoad;
    /// The class-level fields saved for the next launch; the list must outlive the engine.
    std::span<const KeptField> kept;
};

struct RunningScene {
    SceneSet set = SceneSet::OpenWorld;
    SceneIndex index = -1;
    std::string name;
    /// The daily highway run, drawn from the launch's date.
    bool daily = false;
};

class Engine final : public Host {
public:
    static constexpr double kFixedStep = 0.02;
    /// A stalled window frame counts at most this much.
    static constexpr double kMaxWindowDelta = 1.0 / 3.0;
    /// Fixed steps one frame may owe: a second of them, the longest frame a headless run may ask for at time
    /// scale 1. Time owed past it (a huge scale, a stalled frame) is dropped, so that a frame always ends.
    static constexpr int kMaxFixedStepsPerFrame = 50;

    Engine(ContentLibrary& content, SceneLists lists, Settings settings, std::unique_ptr<LaunchState> state,
           EngineServices services, Diagnostics& diagnostics, std::uint64_t seed);
    ~Engine() override;

    /// Runs one frame with the given unscaled duration in seconds.
    void frame(double realDelta);

    // --- For the runner and the frontend
    // ----------------------------------------------------------------------
    World& world() { return world_; }
    const World& world() const { return world_; }
    const RunningScene& scene() const { return scene_; }
    SceneLists& sceneLists() { return lists_; }
    Settings& settings() { return settings_; }
    Trace& trace() { return trace_; }
    LocalAdKit& localAds() { return *ads_; }
    const LocalAdKit& localAds() const { return *ads_; }
    /// The player's settings, in the same store as the game's progress but out of the rules' trace.
    PlayerSettings& playerSettings() { return playerSettings_; }
    const PlayerSettings& playerSettings() const { return playerSettings_; }
    /// A line for the player from a service (no browser to open a page in), shown by the window.
    void notify(std::string line) { notices_.push_back(std::move(line)); }
    /// The notices since the last call.
    std::vector<std::string> takeNotices() { return std::exchange(notices_, {}); }
    /// The UTC day ("YYYY-MM-DD") the launch began on, which its daily run is drawn from: a launch that runs
    /// past midnight keeps its day, so that its recording holds one date and plays back whole.
    const std::string& date() const { return date_; }
    /// The name the running scene's ghost is kept under: the scene's own, or the daily run's of the day.
    std::string ghostName() const { return scene_.daily ? daily::ghostName(date_) : scene_.name; }
    /// The unscaled length of the last frame, suspended or not, in seconds.
    double lastRealDelta() const { return lastRealDelta_; }
    ContentLibrary& content() { return content_; }
    const std::vector<std::string>& gameLog() const { return gameLog_; }
    /// Host errors: faulty scene data met at run time, failed loads.
    const std::vector<std::string>& hostErrors() const { return hostErrors_; }
    std::uint64_t frameCount() const { return frameCount_; }
    /// Scenes loaded so far, restarts of the same scene included: a replay viewer starts a drive there.
    std::uint64_t sceneLoads() const { return sceneLoads_; }
    /// How far the scaled time has run past the last fixed step, in fixed steps (0 to 1): where a frame
    /// drawn now falls between two steps.
    float fixedStepFraction() const {
        return static_cast<float>(std::clamp(fixedAccumulator_ / kFixedStep, 0.0, 1.0));
    }
    void setPhysics(PhysicsBackend* physics) { physics_ = physics; }
    PhysicsBackend* physics() const { return physics_; }
    void setFrameObserver(FrameObserver* observer) { observer_ = observer; }
    FrameObserver* frameObserver() const { return observer_; }
    /// Touches readable by behaviours from the next input step on.
    void setTouches(std::vector<Touch> touches) { nextTouches_ = std::move(touches); }
    void setScreenSize(Vec2 size) { screen_ = size; }
    /// The driving controls that behaviours and the vehicle package read from the next frame on.
    void setDrivingInput(const DrivingInput& input) { drivingInput_ = input; }
    /// Queues a button press for the next input step; a non-interactable button ignores it.
    void press(MenuButton& button);
    /// Queues typed text for a text input and its confirmation.
    void submit(TextInput& input, std::string text);
    /// Queues typed text for a text input without confirming it. It lands before the presses of the same
    /// input step, so a button that reads the input (an OK beside it) reads what was typed, as Enter would.
    void type(TextInput& input, std::string text);
    /// Queues a call of a behaviour's operation for the next input step, as a button bound to it would.
    void invoke(Behaviour& target, const OperationInfo& operation);
    /// Queues the developer view's handling tuning for the next input step: a preset's row on the selected
    /// car, or back to the global preset with nullopt. It goes through here, not straight to the physics, so
    /// that a recording keeps it and a replay of a tuned drive plays back exactly.
    void tuneHandling(std::optional<HandlingPreset> preset) { tunings_.push_back({preset}); }
    /// Stops the scene while the window shows something that takes over the screen (the pause menu, an
    /// advertisement): a suspended frame runs no scene step at all, so no game time, real time or frame
    /// passes for the rules. Only the ad kit's own clock runs on, and the window still draws.
    void setSuspended(bool suspended) { suspended_ = suspended; }
    bool suspended() const { return suspended_; }
    /// Puts the kept fields' saved values in the launch record again (the engine does it once when it is
    /// made): a playback calls it after it has put the recorded progress in its store.
    void restoreKeptFields() { kept_.restore(); }
    /// Applies a pending load now, outside a frame (for the runner's `load` command).
    void applyPendingLoad();
    /// A load waits for the next frame that steps the scene, where it is applied first.
    bool loadPending() const { return pendingLoad_.has_value(); }
    /// From now on the trace also holds active-flag changes and class-level field writes (scenarios: the game
    /// itself has no use for them). A field's writes show as its value when the next entry is added or the
    /// frame ends, so several writes between two entries show as the last.
    void traceDetail();
    /// Adds an entry for each class-level field whose value changed since it was last looked at; with
    /// `record` false only takes the values in (after a write of the runner's own).
    void traceStateChanges(bool record = true);

    // --- Host
    // ---------------------------------------------------------------------------------------------------
    float time() const override { return static_cast<float>(gameTime_); }
    float realTime() const override { return static_cast<float>(realTime_); }
    float deltaTime() const override { return static_cast<float>(deltaTime_); }
    float timeScale() const override { return timeScale_; }
    /// A change of scale lands in the trace.
    void setTimeScale(float scale) override;
    SceneIndex buildIndex() const override { return scene_.index; }
    void loadScene(SceneSet set, SceneIndex index) override;
    SceneObject& instantiate(const Template& source, Vec3 position, Quat rotation,
                             SceneObject* parent) override;
    void destroy(SceneObject& object, float delaySeconds) override;
    Behaviour* findObjectOfType(std::type_index type) override;
    using Host::findObjectOfType;
    int randomRange(int first, int last) override;
    void log(std::string_view line) override;
    /// The store as the running scene's rules see it: in the daily run, its best distance is the day's.
    PrefsStore& prefs() override { return records_; }
    /// The store by the keys it is saved under, whatever the scene (for scripts and playbacks).
    PrefsStore& savedStore() { return *tracedPrefs_; }
    AdKit& ads() override { return *tracedAds_; }
    BrowserOpener& browser() override { return *tracedBrowser_; }
    std::string_view setting(std::string_view key) const override { return settings_.get(key); }
    LaunchState& launchState() override { return *state_; }
    /// A change of the pause lands in the trace.
    void setAudioPaused(bool paused) override;
    bool audioPaused() const override { return audioPaused_; }
    void soundPlayed(SoundSource& sound) override;
    void soundStopped(SoundSource& sound) override;
    std::span<const Touch> touches() const override { return touches_; }
    Vec2 screenSize() const override { return screen_; }
    std::optional<RayHit> raycast(Vec3 origin, Vec3 direction, float length, std::uint32_t mask) override;
    const DrivingInput& drivingInput() const override { return drivingInput_; }
    HandlingPreset handlingPreset() const override { return preset_; }
    void setHandlingPreset(HandlingPreset preset) override;

    /// The registry class of a behaviour type, or nullptr.
    const ClassInfo* classOf(std::type_index type) const { return content_.registry().find(type); }
    /// Reports faulty data met at run time: one line in the host errors and the diagnostics.
    void hostError(std::string line);

    // --- What the next frame will deliver, read by the replay recorder just before the frame runs
    // ----------------------------------------------------------------------
    struct PendingPress {
        Handle<MenuButton> button;
    };
    struct PendingCall {
        Handle<Behaviour> target;
        const OperationInfo* operation;
    };
    struct PendingSubmit {
        Handle<TextInput> input;
        std::string text;
    };
    struct PendingTuning {
        /// Nullopt resets the tuning.
        std::optional<HandlingPreset> preset;
    };
    const std::vector<PendingPress>& queuedPresses() const { return presses_; }
    const std::vector<PendingCall>& queuedCalls() const { return calls_; }
    const std::vector<PendingSubmit>& queuedSubmits() const { return submits_; }
    const std::vector<PendingTuning>& queuedTunings() const { return tunings_; }
    std::span<const Touch> queuedTouches() const { return nextTouches_; }

private:
    struct PendingLoad {
        SceneSet set;
        SceneIndex index;
    };
    class TracedPrefs;
    class TracedAds;
    class TracedBrowser;

    void performLoad(PendingLoad load);
    void deliverInput();
    void reportFault(const Behaviour& b, std::string_view callback, std::string_view what);

    ContentLibrary& content_;
    SceneLists lists_;
    Settings settings_;
    std::unique_ptr<LaunchState> state_;
    Diagnostics& diagnostics_;
    std::unique_ptr<PrefsStore> prefs_;
    std::unique_ptr<LocalAdKit> ads_;
    std::unique_ptr<BrowserOpener> browser_;
    std::unique_ptr<PrefsStore> tracedPrefs_;
    std::unique_ptr<AdKit> tracedAds_;
    std::unique_ptr<BrowserOpener> tracedBrowser_;
    daily::RecordsStore records_;
    std::string date_;
    PlayerSettings playerSettings_;
    KeptFields kept_;
    /// Scene loads as of the last look at the kept fields.
    std::uint64_t keptLoadsSeen_ = 0;
    Trace trace_;
    World world_;
    std::function<void()> onSceneLoad_;
    RunningScene scene_;
    std::optional<PendingLoad> pendingLoad_;
    std::vector<PendingPress> presses_;
    std::vector<PendingCall> calls_;
    std::vector<PendingSubmit> submits_, typed_;
    std::vector<PendingTuning> tunings_;
    std::vector<Touch> touches_, nextTouches_;
    Vec2 screen_{1280, 720};
    std::vector<std::string> gameLog_;
    std::vector<std::string> hostErrors_;
    std::vector<std::string> notices_;
    PhysicsBackend* physics_ = nullptr;
    FrameObserver* observer_ = nullptr;
    std::mt19937_64 random_;
    double gameTime_ = 0, realTime_ = 0, deltaTime_ = 0, fixedAccumulator_ = 0, lastRealDelta_ = 0;
    float timeScale_ = 1;
    bool audioPaused_ = false;
    bool suspended_ = false;
    bool tracesDetail_ = false;
    /// Class-level field values as last traced, in the order of `fieldNames()`.
    std::vector<std::string> stateSeen_;
    HandlingPreset preset_ = HandlingPreset::Simulator;
    DrivingInput drivingInput_;
    std::uint64_t frameCount_ = 0;
    std::uint64_t sceneLoads_ = 0;
};

}  // namespace tarmac
