/*
 * Runs the game one frame at a time: a requested scene load, the clocks, starts, fixed steps with
 * physics, queued input, updates, routines and destroys, in that order. Presses, calls, text and
 * loads are only queued when asked for and take effect at their own place in a later or the
 * running frame. Thin wrappers around the store, ads and browser write what the rules ask of them
 * into one shared trace before passing it on. A scene load empties the world, fills it from the
 * content library and, for a daily run, reseeds the random source from the launch's date.
 */
#include "engine/core/engine.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "engine/services/local_ad_kit.hpp"
#include "host/float_chars.hpp"
#include "host/scene_parts.hpp"

namespace tarmac {

namespace {
const char* presetName(HandlingPreset p) {
    switch (p) {
        case HandlingPreset::Simulator:
            return "Simulator";
        case HandlingPreset::Racing:
            return "Racing";
        case HandlingPreset::SemiArcade:
            return "SemiArcade";
        case HandlingPreset::Drift:
            return "Drift";
        case HandlingPreset::Fun:
            return "Fun";
        case HandlingPreset::Custom:
            return "Custom";
    }
    // Reached only by a value outside the enumerators; with no `default`, a compiler can warn when
    // a new enumerator lacks a name here.
    return "?";
}
}  // namespace

const char* traceKindName(TraceKind kind) {
    switch (kind) {
        case TraceKind::Ad:
            return "ad";
        case TraceKind::Load:
            return "load";
        case TraceKind::Preset:
            return "preset";
        case TraceKind::Store:
            return "store";
        case TraceKind::Sound:
            return "sound";
        case TraceKind::Browser:
            return "browser";
        case TraceKind::Log:
            return "log";
        case TraceKind::Active:
            return "active";
        case TraceKind::TimeScale:
            return "timescale";
        case TraceKind::Audio:
            return "audio";
        case TraceKind::State:
            return "state";
    }
    return "?";
}

/// The saved store as behaviours see it: every write lands in the trace, in order with everything else.
class Engine::TracedPrefs final : public PrefsStore {
public:
    TracedPrefs(PrefsStore& inner, Trace& trace) : inner_(inner), trace_(trace) {}
    std::int32_t getInt(std::string_view key) const override { return inner_.getInt(key); }
    void setInt(std::string_view key, std::int32_t value) override {
        // The daily run's key is chosen before the call gets here, so its best shows as
        // "daily.2026-12-25.best 412", not under the levels' key.
        trace_.add(TraceKind::Store, std::string(key) + " " + std::to_string(value));
        inner_.setInt(key, value);
    }

private:
    PrefsStore& inner_;
    Trace& trace_;
};

// The ad kit as behaviours see it: requests are traced before they are passed on, while the two
// readiness queries pass without an entry. It owns nothing; the engine keeps the inner kit alive
// longer.
class Engine::TracedAds final : public AdKit {
public:
    TracedAds(AdKit& inner, Trace& trace) : inner_(inner), trace_(trace) {}
    void initialize(std::string_view gameId, bool testMode) override {
        trace_.add(TraceKind::Ad, "initialize " + std::string(gameId) + (testMode ? " test" : ""));
        inner_.initialize(gameId, testMode);
    }
    bool isInitialized() const override { return inner_.isInitialized(); }
    bool isReady(std::string_view placement) const override { return inner_.isReady(placement); }
    void show(std::string_view placement) override {
        trace_.add(TraceKind::Ad, "show " + std::string(placement));
        inner_.show(placement);
    }
    void showBanner(std::string_view placement) override {
        trace_.add(TraceKind::Ad, "banner " + std::string(placement));
        inner_.showBanner(placement);
    }
    void setBannerPosition(BannerPosition position) override {
        trace_.add(TraceKind::Ad, "banner-position top-left");
        inner_.setBannerPosition(position);
    }

private:
    AdKit& inner_;
    Trace& trace_;
};

class Engine::TracedBrowser final : public BrowserOpener {
public:
    TracedBrowser(BrowserOpener& inner, Trace& trace) : inner_(inner), trace_(trace) {}
    void open(std::string_view url) override {
        trace_.add(TraceKind::Browser, std::string(url));
        inner_.open(url);
    }

private:
    BrowserOpener& inner_;
    Trace& trace_;
};

// Members are built in the header's order, not this list's. The wrappers are therefore bound to
// `trace_` before it exists, which works because their constructors only store the reference.
// Player settings and kept fields use the untraced store, so their writes never mix with those of
// the rules.
Engine::Engine(ContentLibrary& content, SceneLists lists, Settings settings,
               std::unique_ptr<LaunchState> state, EngineServices services, Diagnostics& diagnostics,
               std::uint64_t seed)
    : content_(content),
      lists_(std::move(lists)),
      settings_(std::move(settings)),
      state_(std::move(state)),
      diagnostics_(diagnostics),
      prefs_(std::move(services.prefs)),
      ads_(std::move(services.ads)),
      browser_(std::move(services.browser)),
      tracedPrefs_(std::make_unique<TracedPrefs>(*prefs_, trace_)),
      tracedAds_(std::make_unique<TracedAds>(*ads_, trace_)),
      tracedBrowser_(std::make_unique<TracedBrowser>(*browser_, trace_)),
      records_(*tracedPrefs_),
      date_(services.calendar ? services.calendar->utcDate() : std::string(daily::kFixedDate)),
      playerSettings_(*prefs_, diagnostics_),
      kept_(services.kept, *prefs_, *state_, diagnostics_),
      world_(*this, [this](const Behaviour& b, std::string_view cb,
                           std::string_view what) { reportFault(b, cb, what); }),
      onSceneLoad_(std::move(services.onSceneLoad)),
      random_(seed) {
    kept_.restore();
}

// Defined here, where `LocalAdKit` and the traced wrappers are complete types; the header only
// forward-declares them, and `unique_ptr` cannot delete an incomplete type.
Engine::~Engine() = default;

void Engine::frame(double realDelta) {
    lastRealDelta_ = realDelta;
    // A suspended frame returns before any queue is touched, so a pending load and queued input
    // wait for the first frame after the pause.
    if (suspended_) {
        ads_->advance(realDelta);
        if (observer_) observer_->frameDone(*this);
        return;
    }
    ++frameCount_;
    // 1. A load requested during the last frame.
    applyPendingLoad();
    // 2. Clocks.
    realTime_ += realDelta;
    // At scale 0.5 a 0.02 s frame adds 0.01 s, so a fixed step falls due every second frame; at
    // scale 0 none does.
    deltaTime_ = realDelta * timeScale_;
    gameTime_ += deltaTime_;
    fixedAccumulator_ += deltaTime_;
    // Takes the real delta, so the ad kit's clock runs on even when the rules have set the time
    // scale to 0.
    ads_->advance(realDelta);
    browser_->poll();
    world_.beginFrame(frameCount_, gameTime_);
    // 3. Starts, so that every behaviour has started before its first fixed step or Update.
    world_.runStartPass();
    // 4. Fixed steps owed by the scaled time; the small tolerance keeps 0.02 s frames at one step each.
    fixedAccumulator_ = std::min(fixedAccumulator_, kMaxFixedStepsPerFrame * kFixedStep);
    // A step taken within the tolerance can leave the accumulator a hair below zero, which is why
    // `fixedStepFraction()` clamps.
    while (fixedAccumulator_ >= kFixedStep - 1e-9) {
        fixedAccumulator_ -= kFixedStep;
        world_.runFixedUpdate();
        if (physics_) physics_->step(world_, static_cast<float>(kFixedStep));
        if (observer_) observer_->fixedStepDone(*this);
    }
    // 5. Input.
    const bool input = !presses_.empty() || !calls_.empty() || !submits_.empty();
    deliverInput();
    // 6. Starts of objects that the fixed steps or the input made live.
    world_.runStartPass();
    // 7-9.
    world_.runUpdate();
    world_.stepRoutines();
    world_.runDestroys();
    // 10.
    if (observer_) observer_->frameDone(*this);
    if (tracesDetail_) traceStateChanges();
    // The rules write class-level fields in Start and in what a press or call runs, so only a frame that
    // started a scene or delivered input can have changed a kept one.
    if (input || sceneLoads_ != keptLoadsSeen_) {
        keptLoadsSeen_ = sceneLoads_;
        kept_.save();
    }
}

// A negative scale counts as 0, and setting the current scale again adds no entry. `deltaTime_` is
// worked out at the start of a frame, so a change made by a behaviour is felt from the next one.
void Engine::setTimeScale(float scale) {
    scale = scale < 0 ? 0 : scale;
    if (scale == timeScale_) return;
    timeScale_ = scale;
    char text[32];
    auto [end, ec] = floatToChars(text, text + sizeof text, scale);
    trace_.add(TraceKind::TimeScale, ec == std::errc{} ? std::string(text, end) : std::string("?"));
}

void Engine::setAudioPaused(bool paused) {
    if (paused == audioPaused_) return;
    audioPaused_ = paused;
    trace_.add(TraceKind::Audio, paused ? "paused" : "resumed");
}

void Engine::traceDetail() {
    if (tracesDetail_) return;
    tracesDetail_ = true;
    world_.setActiveObserver([this](const SceneObject& object) {
        trace_.add(TraceKind::Active, object.path() + (object.activeSelf() ? " true" : " false"));
    });
    trace_.setBeforeAdd([this] { traceStateChanges(); });
    // Takes the present values as the baseline, so that values set before tracing began are not
    // reported as changes.
    traceStateChanges(false);
}

// Compares each field with its last seen text; one that cannot be read counts as empty. A field
// going 3, 4, 5 between two looks gives one entry with 5, and one going 3, 4, 3 gives none.
void Engine::traceStateChanges(bool record) {
    if (!tracesDetail_) return;
    const std::vector<std::string> names = state_->fieldNames();
    stateSeen_.resize(names.size());
    for (std::size_t i = 0; i < names.size(); ++i) {
        std::string value = state_->read(names[i]).value_or("");
        if (value == stateSeen_[i]) continue;
        if (record) trace_.add(TraceKind::State, names[i] + " " + value);
        stateSeen_[i] = std::move(value);
    }
}

// Delivers in a fixed order: touches, typed text, presses, calls, tunings, submits. Each queue is
// moved to a local before its loop, so a handler can add to it without disturbing the iteration.
void Engine::deliverInput() {
    // Copied, not moved: the same touches are delivered every frame until `setTouches()` replaces
    // them.
    touches_ = nextTouches_;
    auto typed = std::move(typed_);
    typed_.clear();
    for (auto& t : typed)
        if (TextInput* input = t.input.get(); input && input->live()) input->setText(std::move(t.text));
    // Handlers may queue more presses; those wait for the next frame.
    auto presses = std::move(presses_);
    presses_.clear();
    for (auto& p : presses) {
        MenuButton* button = p.button.get();
        // Judged at delivery rather than in `press()`, since an earlier handler in this step may
        // have disabled or removed the button.
        if (!button || !button->live() || !button->interactable()) continue;
        Behaviour* target = button->target.get();
        if (target && button->operation) world_.call(*target, *button->operation);
    }
    // Taken only after the presses have run, so a call queued by a press handler still happens in
    // this step, while one queued by another call waits for the next frame.
    auto calls = std::move(calls_);
    calls_.clear();
    for (auto& c : calls)
        if (Behaviour* target = c.target.get(); target && target->live()) world_.call(*target, *c.operation);
    auto tunings = std::move(tunings_);
    tunings_.clear();
    for (const PendingTuning& t : tunings) {
        // Without physics the tunings are discarded, as the queue has already been emptied.
        if (!physics_) break;
        if (t.preset)
            physics_->tunePreset(*t.preset);
        else
            physics_->resetTuning();
    }
    auto submits = std::move(submits_);
    submits_.clear();
    for (auto& s : submits) {
        TextInput* input = s.input.get();
        if (!input || !input->live()) continue;
        // Set before the operation runs, so that its handler reads the new text; the text stays
        // even when no operation is bound.
        input->setText(std::move(s.text));
        Behaviour* target = input->target.get();
        if (target && input->onSubmit) world_.call(*target, *input->onSubmit);
    }
}

void Engine::press(MenuButton& button) {
    presses_.push_back({&button});
}

void Engine::invoke(Behaviour& target, const OperationInfo& operation) {
    calls_.push_back({&target, &operation});
}

void Engine::submit(TextInput& input, std::string text) {
    submits_.push_back({&input, std::move(text)});
}

void Engine::type(TextInput& input, std::string text) {
    typed_.push_back({&input, std::move(text)});
}

// Only records the request, so the calling behaviour finishes its frame in the old scene. The
// trace entry comes first and therefore also covers refused loads. The last valid request wins: 3
// and then 5 in one frame loads 5, with a warning about 3.
void Engine::loadScene(SceneSet set, SceneIndex index) {
    trace_.add(TraceKind::Load, std::string(sceneSetName(set)) + " " + std::to_string(index));
    if (!lists_.file(set, index)) {
        hostError("load of " + std::string(sceneSetName(set)) + " " + std::to_string(index) +
                  " ignored: the scene list holds no scene at that index");
        return;
    }
    if (pendingLoad_) {
        diagnostics_.warning("load of " + std::string(sceneSetName(pendingLoad_->set)) + " " +
                             std::to_string(pendingLoad_->index) + " superseded by " + sceneSetName(set) +
                             " " + std::to_string(index));
    }
    pendingLoad_ = PendingLoad{set, index};
}

void Engine::applyPendingLoad() {
    if (!pendingLoad_) return;
    PendingLoad load = *pendingLoad_;
    // Cleared before the load runs, so a request made while the scene is being built survives for
    // the next frame.
    pendingLoad_.reset();
    performLoad(load);
}

// Replaces the running scene. The old world goes first, along with presses and submits meant for
// its controls, and a failed load leaves the scene without a name and its errors in the host
// errors.
void Engine::performLoad(PendingLoad load) {
    world_.clear();
    presses_.clear();
    submits_.clear();
    // Counted before the content is read, so failed loads count too.
    ++sceneLoads_;
    if (onSceneLoad_) onSceneLoad_();
    scene_ = RunningScene{load.set, load.index, {}};
    // Gives the best distance back to the levels' key first; `drawDaily` redirects it again only
    // if the new scene is a daily run.
    records_.keepFor({});
    LoadReport report;
    auto file = lists_.file(load.set, load.index);
    // Gives the emptied world the current frame and time before objects are built; within
    // `frame()` it is called again once the clocks have moved.
    world_.beginFrame(frameCount_, gameTime_);
    // The daily run draws its road and traffic from the day alone, before any of its objects can draw.
    const auto drawDaily = [this](const SceneHeading& heading) {
        scene_.daily = heading.daily;
        if (!heading.daily) return;
        // Done at every load of the daily run, so a restart draws the same sequence from its
        // beginning.
        random_.seed(daily::seedOf(date_));
        records_.keepFor(date_);
    };
    SceneHeading heading;
    if (content_.loadScene(*file, world_, report, &heading, drawDaily)) {
        scene_.name = std::move(heading.name);
        // Runs for every scene that loads, not just the daily one, and reads the plain store
        // because it spells out the dated key itself.
        daily::fillBoards(world_, date_, *prefs_);
    } else {
        for (const LoadError& e : report.errors)
            hostError(e.file + ": " + e.where + ": " + e.message);
    }
    // Told after a failed load as well, since the old scene's objects are gone either way.
    if (physics_) physics_->sceneLoaded(world_);
}

SceneObject& Engine::instantiate(const Template& source, Vec3 position, Quat rotation, SceneObject* parent) {
    SceneObject& object = content_.instantiate(source, world_, parent, position, rotation);
    if (physics_) physics_->objectInstantiated(object);
    return object;
}

void Engine::destroy(SceneObject& object, float delaySeconds) {
    world_.destroy(object, delaySeconds);
}

// A type missing from the class registry gives nullptr, just as one with no live object does.
Behaviour* Engine::findObjectOfType(std::type_index type) {
    const ClassInfo* cls = classOf(type);
    return cls ? world_.findLive(*cls) : nullptr;
}

// Draws from `first` up to but not including `last`. An empty or reversed range returns `first`
// without consuming a draw, so later numbers are unaffected.
int Engine::randomRange(int first, int last) {
    if (last <= first) return first;
    // Rejection keeps the draw unbiased and identical on every platform, unlike std distributions.
    auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(last) - first);
    // The largest multiple of `span` that fits. For 3 to 13 the span is 10 and the six highest
    // draws are rejected, leaving each remainder equally likely; a draw of 27 then gives 3 + 7 =
    // 10.
    const std::uint64_t limit = UINT64_MAX - UINT64_MAX % span;
    std::uint64_t draw;
    do {
        draw = random_();
    } while (draw >= limit);
    return static_cast<int>(first + static_cast<std::int64_t>(draw % span));
}

void Engine::log(std::string_view line) {
    gameLog_.emplace_back(line);
    trace_.add(TraceKind::Log, std::string(line));
}

void Engine::soundPlayed(SoundSource& sound) {
    trace_.add(TraceKind::Sound, "play " + sound.object().path());
}

void Engine::soundStopped(SoundSource& sound) {
    trace_.add(TraceKind::Sound, "stop " + sound.object().path());
}

std::optional<RayHit> Engine::raycast(Vec3 origin, Vec3 direction, float length, std::uint32_t mask) {
    // Without physics every ray misses, so callers need no check of their own.
    return physics_ ? physics_->raycast(origin, direction, length, mask) : std::nullopt;
}

// Unlike the time scale and the audio pause, setting the current preset again still adds an entry.
void Engine::setHandlingPreset(HandlingPreset preset) {
    trace_.add(TraceKind::Preset, presetName(preset));
    preset_ = preset;
}

void Engine::hostError(std::string line) {
    // Must come before the push, which moves the text out of `line`.
    diagnostics_.error(line);
    hostErrors_.push_back(std::move(line));
}

// The world calls this, through the callback given in the constructor, when a behaviour's callback
// fails. While a scene is still loading its name is empty in the message.
void Engine::reportFault(const Behaviour& b, std::string_view callback, std::string_view what) {
    hostError("scene '" + scene_.name + "', object '" + b.object().path() + "', class " + b.classInfo().name +
              ", " + std::string(callback) + ": " + std::string(what));
}

}  // namespace tarmac
