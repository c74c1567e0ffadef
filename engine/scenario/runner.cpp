/*
 * Plays scenario files against the engine and reports which expectations held. ScenarioRunner
 * reads and parses a file, then a FileRun executes its commands in order against the current
 * launch and counts the results in an Outcome. A Failure is reported and the file goes on; a Stop
 * ends it. Each `launch` replaces the running game, while fixtures, settings, store keys and the
 * store folder belong to the FileRun and carry over to later launches in the same file. At the end
 * it can write a dump or a hash of the final state.
 */
#include "engine/scenario/runner.hpp"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <set>

#include "engine/scenario/field_write.hpp"
#include "engine/scenario/object_path.hpp"
#include "engine/scenario/scene_dump.hpp"
#include "engine/scenario/value_match.hpp"
#include "engine/services/diagnostics.hpp"
#include "engine/services/local_ad_kit.hpp"
#include "engine/services/recording_browser_opener.hpp"
#include "host/render.hpp"
#include "host/scene_parts.hpp"
#include "host/ui.hpp"
#include "host/vehicle.hpp"

namespace tarmac {

// Counts add up, but the exit code is the worst seen: files that end with 1, 0 and 2 give 2
// together.
void Outcome::add(const Outcome& other) {
    passed += other.passed;
    failed += other.failed;
    exitCode = std::max(exitCode, other.exitCode);
}

namespace {

/// A command that could not act, or an expectation that did not hold: one line, and the file goes on.
struct Failure {
    std::string message;
};
/// The file cannot go on.
struct Stop {
    std::string message;
    // 1 for a scene index that the scene lists do not have, 2 where something could not be loaded
    // or set up. At 2, play skips the closing dump and hash.
    int exitCode;
};

// Seconds per frame when neither the launch line nor the options give a delta.
constexpr double kDefaultDelta = 1.0 / 60.0;
/// Scenario files are small (the longest shipped one is about 20 KB); anything larger is a mistake.
constexpr std::size_t kMaxScenarioBytes = std::size_t{1} << 20;
/// Entries shown when a list does not hold what was expected.
constexpr std::size_t kShownEntries = 8;

/// One launch and what the runner keeps beside it.
struct LiveLaunch {
    /// Declared first: the launch reports into it until it is gone.
    RecordingDiagnostics diagnostics;
    // Set by FileRun::launch before this object becomes the current launch, so engine() does not
    // check it.
    std::unique_ptr<Launch> launch;
    // Not owned: it points at the recorder that the factory in FileRun::launch hands over, and
    // stays null until that factory is called.
    RecordingBrowserOpener* browser = nullptr;
    double delta = kDefaultDelta;
    /// Where `trace-clear` last was, in the game log and the diagnostics.
    std::size_t logMark = 0;
    std::size_t diagnosticMark = 0;

    Engine& engine() { return launch->engine(); }
};

/// A value read from the engine, or a list of recorded entries.
struct Reading {
    // Set for a subject with a single value and left empty for one that reads a list, which is how
    // print tells the two apart. An empty string is still a value.
    std::optional<std::string> value;
    std::vector<std::string> list;
};

// Quotes an argument when it is empty or holds a space, tab, quote, `#` or backslash, so that
// where it begins and ends stays clear in a message.
std::string showArg(const Arg& arg) {
    bool plain = !arg.text.empty() && arg.text.find_first_of(" \t\"#\\") == std::string::npos;
    return plain ? arg.text : quoteText(arg.text);
}

// Rebuilds the command for a report. For `expect` and `print` the subject follows the verb; the
// arguments come after it, quoted as showArg decides.
std::string describe(const Command& c) {
    std::string s(verbName(c.verb));
    if (c.verb == Verb::Expect || c.verb == Verb::Print) s += " " + std::string(subjectName(c.subject));
    for (const Arg& a : c.args)
        s += " " + showArg(a);
    return s;
}

// Puts single spaces between the words: `a`, `1`, `2` from index 1 give `1 2`. The result is empty
// when `first` is past the end.
std::string joinFrom(const std::vector<Arg>& args, std::size_t first) {
    std::string out;
    for (std::size_t i = first; i < args.size(); ++i)
        out += (i > first ? " " : "") + args[i].text;
    return out;
}

// One entry as `kind text`, the form that the NoTrace check compares with and that messages quote.
std::string traceLine(const TraceEntry& e) {
    return std::string(traceKindName(e.kind)) + " " + e.text;
}

/// The last entries of a list, for a message.
std::string showTail(const std::vector<std::string>& list) {
    if (list.empty()) return "nothing";
    std::string out = std::to_string(list.size()) + (list.size() == 1 ? " entry" : " entries");
    // With 11 entries and kShownEntries at 8, start is 3 and the message begins `11 entries, the
    // last 8: `. A list of 8 or fewer is shown whole.
    std::size_t start = list.size() > kShownEntries ? list.size() - kShownEntries : 0;
    out += start > 0 ? ", the last " + std::to_string(list.size() - start) + ": " : ": ";
    for (std::size_t i = start; i < list.size(); ++i)
        out += (i > start ? ", " : "") + quoteText(list[i]);
    return out;
}

// The state of one scenario file while it plays, made for a single call of play. It keeps
// references to the game, the options, the stream and the scenario, so all four must outlive it.
class FileRun {
public:
    FileRun(const GameDefinition& game, const ScenarioOptions& options, std::ostream& out,
            const Scenario& scenario, std::filesystem::path dir)
        : game_(game),
          options_(options),
          out_(out),
          scenario_(scenario),
          dir_(std::move(dir)),
          settings_(options.settings) {}

    // The launch goes first, because its store may be a file in the folder that is removed next.
    // An error from the removal is dropped: a destructor has no outcome left to add it to.
    ~FileRun() {
        live_.reset();
        if (!storeFolder_.empty()) {
            std::error_code ignored;
            std::filesystem::remove_all(storeFolder_, ignored);
        }
    }

    // Errors are caught for each command on its own, so a Failure or another standard exception
    // costs one failed count and the next command still runs. Only a Stop leaves the loop.
    Outcome play() {
        for (const Command& c : scenario_.commands) {
            try {
                execute(c);
            } catch (const Failure& f) {
                report(c.line, describe(c) + ": " + f.message);
                ++outcome_.failed;
                outcome_.exitCode = std::max(outcome_.exitCode, 1);
            } catch (const Stop& s) {
                report(c.line, describe(c) + ": " + s.message);
                ++outcome_.failed;
                outcome_.exitCode = std::max(outcome_.exitCode, s.exitCode);
                break;
            } catch (const std::exception& e) {
                report(c.line, describe(c) + ": unexpected error: " + e.what());
                ++outcome_.failed;
                outcome_.exitCode = std::max(outcome_.exitCode, 1);
            }
        }
        // Content that did not load leaves nothing worth dumping.
        if (live_ && outcome_.exitCode < 2) finish();
        return outcome_;
    }

private:
    void report(int line, const std::string& message) {
        out_ << scenario_.fileName << ":" << line << ": " << message << "\n";
    }

    // Needs a launch, since live_ is not checked here. execute keeps to this by refusing verbs
    // that need one while live_ is null; code reached without a launch has to test live_ itself.
    Engine& engine() { return live_->engine(); }
    World& world() { return engine().world(); }

    // Looking things up.
    SceneObject& object(const Arg& path) {
        // Turns a missing object into a Failure, so callers can use the reference without a check.
        SceneObject* o = findObject(world(), path.text);
        if (!o) throw Failure{"no object " + quoteText(path.text) + " in the scene"};
        return *o;
    }
    template <class P>
    P& part(const Arg& path) {
        P* p = object(path).get<P>();
        if (!p) throw Failure{"object " + quoteText(path.text) + " has no " + P::kKind + " part"};
        return *p;
    }
    /// The material a renderer draws with now: the shared one, or its object's private copy.
    const Material& materialOf(const Arg& path) {
        const auto& m = part<Renderer>(path).sharedMaterial();
        if (!m) throw Failure{"the renderer of " + quoteText(path.text) + " has no material"};
        return *m;
    }
    Behaviour& behaviour(const Arg& path, const Arg& className) {
        SceneObject& o = object(path);
        // Takes the first living behaviour whose class name matches exactly. With two of one class
        // on the same object, the second cannot be reached while the first is alive.
        for (const auto& c : o.components())
            if (auto* b = dynamic_cast<Behaviour*>(c.get());
                b && b->alive() && b->classInfo().name == className.text)
                return *b;
        throw Failure{"object " + quoteText(path.text) + " has no " + className.text + " behaviour"};
    }
    const ClassInfo& classNamed(const Arg& name) {
        const ClassInfo* cls = engine().content().registry().find(name.text);
        if (!cls) throw Failure{"no behaviour class " + quoteText(name.text)};
        return *cls;
    }

    /// Runs a set-up step whose own trace entries are not something the game did.
    template <class F>
    void untraced(F&& step) {
        // Copies the entries from before the step, clears the trace and adds the copies back: with
        // 5 entries before and 7 after, the first 5 remain. The step may only append; if it
        // shortened the trace, the copy would run past the end.
        Trace& trace = engine().trace();
        std::size_t before = trace.entries().size();
        step();
        if (trace.entries().size() == before) return;
        std::vector<TraceEntry> kept(trace.entries().begin(),
                                     trace.entries().begin() + static_cast<long>(before));
        trace.clear();
        for (TraceEntry& e : kept)
            trace.add(e.kind, std::move(e.text));
    }

    // Commands.
    void execute(const Command& c) {
        const auto& a = c.args;
        // Reads three arguments from index i as a vector. Move and Rotate pass 1, because argument
        // 0 is the object's path.
        auto vec3 = [&a](std::size_t i) {
            return Vec3{static_cast<float>(a[i].number), static_cast<float>(a[i + 1].number),
                        static_cast<float>(a[i + 2].number)};
        };
        // These three verbs work without a launch: `launch` makes one, and fixtures and settings
        // are kept until one starts.
        if (!live_ && c.verb != Verb::Launch && c.verb != Verb::Fixture && c.verb != Verb::SetSetting)
            throw Failure{"there is no launch yet"};
        // What the game wrote since the last look (a `call`, say) goes into the trace before this command
        // acts.
        if (live_) engine().traceStateChanges();
        switch (c.verb) {
            case Verb::Launch:
                return launch(c.launch);
            case Verb::Fixture:
                return fixture(a);
            case Verb::SetSetting:
                // Added behind the settings from the options and kept for later launches; a
                // running launch gets the setting at once as well.
                settings_.emplace_back(a[0].text, a[1].text);
                if (live_) engine().settings().set(a[0].text, a[1].text);
                return;
            case Verb::Load:
                return load(static_cast<SceneSet>(a[0].number), static_cast<SceneIndex>(a[1].number));
            case Verb::Frames:
                // The limit also keeps the cast to int below within range.
                if (a[0].number > kMaxFramesPerCommand) throw Failure{"that is more than 10 million frames"};
                for (int i = 0; i < static_cast<int>(a[0].number); ++i)
                    engine().frame(live_->delta);
                return;
            case Verb::Seconds:
                return scaledSeconds(a[0].number);
            case Verb::RealSeconds: {
                // Compared before the cast, which a huge count would overflow.
                const double count = std::ceil(a[0].number / live_->delta - 1e-9);
                if (count > kMaxFramesPerCommand) throw Failure{"that is more than 10 million frames"};
                const auto frames = static_cast<long long>(count);
                for (long long i = 0; i < frames; ++i)
                    engine().frame(live_->delta);
                return;
            }
            case Verb::Store:
                untraced(
                    [&] { engine().savedStore().setInt(a[0].text, static_cast<std::int32_t>(a[1].number)); });
                // The write above leaves no trace entry, so collectStoreKeys could not find this
                // key later. It is remembered here, or the hash would miss it.
                storeKeys_.insert(a[0].text);
                return;
            case Verb::State: {
                LaunchState& state = engine().launchState();
                // The read only tests that the name exists, so that an unknown field and a value
                // that does not fit get different messages.
                if (!state.read(a[0].text)) throw Failure{"no class-level field " + quoteText(a[0].text)};
                // Everything after the name is one value, joined with single spaces, so a value of
                // several words needs no quotes.
                if (!state.write(a[0].text, joinFrom(a, 1)))
                    throw Failure{quoteText(joinFrom(a, 1)) + " does not fit " + a[0].text};
                engine().traceStateChanges(false);
                return;
            }
            case Verb::Field: {
                Behaviour& b = behaviour(a[0], a[1]);
                // Room for two numbers, which the field lookup fills in. Only the first f->dims of
                // them are passed on, so dims must not go above 2.
                std::array<int, 2> numbers{};
                const FieldInfo* f = b.classInfo().field(a[2].text, numbers);
                if (!f) throw Failure{a[1].text + " has no field " + quoteText(a[2].text)};
                std::vector<std::string> words;
                for (std::size_t i = 3; i < a.size(); ++i)
                    words.push_back(a[i].text);
                if (auto why = writeField(
                        b, *f, std::span<const int>(numbers.data(), static_cast<std::size_t>(f->dims)),
                        words))
                    throw Failure{quoteText(joinFrom(a, 3)) + " cannot be written to " + a[2].text + ": " +
                                  *why};
                return;
            }
            case Verb::Preset:
                // Choosing a preset is the scenario's doing, so whatever it adds to the trace is
                // taken out again.
                untraced([&] { engine().setHandlingPreset(static_cast<HandlingPreset>(a[0].number)); });
                return;
            case Verb::Call: {
                Behaviour& b = behaviour(a[0], a[1]);
                const OperationInfo* op = b.classInfo().operation(a[2].text);
                if (!op) throw Failure{a[1].text + " has no operation " + quoteText(a[2].text)};
                world().call(b, *op);
                return;
            }
            case Verb::Press:
                engine().press(part<MenuButton>(a[0]));
                // One frame runs straight after the press, so the next line of the file sees the
                // scene a frame later without a `frames` command. Type does the same.
                engine().frame(live_->delta);
                return;
            case Verb::Type:
                engine().submit(part<TextInput>(a[0]), a[1].text);
                engine().frame(live_->delta);
                return;
            case Verb::TimeScale:
                untraced([&] { engine().setTimeScale(static_cast<float>(a[0].number)); });
                return;
            case Verb::Move:
                object(a[0]).setPosition(vec3(1));
                return;
            case Verb::Rotate:
                object(a[0]).setEulerAngles(vec3(1));
                return;
            case Verb::TriggerEnter:
                return contact(World::Contact::TriggerEnter, a);
            case Verb::TriggerExit:
                return contact(World::Contact::TriggerExit, a);
            case Verb::Collide:
                return contact(World::Contact::Collision, a);
            case Verb::Drive: {
                // Held for the frames, then let go: the car coasts from there.
                engine().setDrivingInput({static_cast<float>(a[0].number), static_cast<float>(a[1].number),
                                          static_cast<float>(a[2].number), a[3].number != 0});
                // Frames run at the launch's delta. With a count of 0 the input is set and
                // released with no frame in between.
                for (int i = 0; i < static_cast<int>(a[4].number); ++i)
                    engine().frame(live_->delta);
                engine().setDrivingInput({});
                return;
            }
            case Verb::Touch: {
                std::vector<Touch> touches;
                // Six arguments make one touch: an integer, the phase and two vectors. The
                // condition asks for a full group, so 12 arguments give two touches and an
                // incomplete rest is left out.
                for (std::size_t i = 0; i + 5 < a.size(); i += 6) {
                    touches.push_back(
                        {static_cast<int>(a[i].number), static_cast<TouchPhase>(a[i + 1].number),
                         Vec2{static_cast<float>(a[i + 2].number), static_cast<float>(a[i + 3].number)},
                         Vec2{static_cast<float>(a[i + 4].number), static_cast<float>(a[i + 5].number)}});
                }
                engine().setTouches(std::move(touches));
                return;
            }
            case Verb::TouchClear:
                engine().setTouches({});
                return;
            case Verb::AdsReady:
                engine().localAds().forceReady(a[0].text, a[1].number != 0);
                return;
            case Verb::AdsInitialized:
                engine().localAds().forceInitialized(a[0].number != 0);
                return;
            case Verb::TraceClear:
                return traceClear();
            case Verb::Expect:
                return expect(c);
            case Verb::Print:
                return print(c);
        }
    }

    void launch(const LaunchDesc& request) {
        // The old launch takes its trace with it, so the store keys noted there are collected
        // before the reset.
        collectStoreKeys();
        // The old game quits before the next one starts, so a shared store file is closed first.
        live_.reset();
        // Built apart and moved into live_ only at the end. A Stop or an exception on the way
        // therefore leaves live_ null, not a launch that is half set up.
        auto next = std::make_unique<LiveLaunch>();
        LaunchOptions o;
        o.contentRoot = options_.contentRoot;
        if (request.memoryStore)
            o.prefsPath = ":memory:";
        else if (request.store)
            o.prefsPath = (storeFolder() / *request.store).string();
        // Never the player's own store: an empty path would mean the default file.
        else
            o.prefsPath = options_.prefs && !options_.prefs->empty() ? *options_.prefs : ":memory:";
        // The launch line wins over the options, and 1 is used when neither gives a seed. The date
        // falls back to a fixed one as well, so a run does not depend on the day it is made.
        o.seed = request.seed ? *request.seed : options_.seed.value_or(1);
        o.date = request.date.value_or(std::string(daily::kFixedDate));
        o.settings = settings_;
        // The factory writes through this pointer, which stays valid when `next` is moved into
        // live_: the move hands over the heap object without changing its address.
        RecordingBrowserOpener** slot = &next->browser;
        o.browser = [slot, diagnostics = &next->diagnostics] {
            auto recorder = std::make_unique<RecordingBrowserOpener>(diagnostics);
            *slot = recorder.get();
            return recorder;
        };
        LoadReport report;
        // Set before the launch is created, so that it already holds for lines reported during
        // creation.
        next->diagnostics.echo = options_.echo;
        next->launch = Launch::create(game_, o, next->diagnostics, report);
        if (!next->launch) {
            std::string errors = report.format();
            // report ends its line with a newline of its own, so one at the end of the load errors
            // would leave a blank line.
            if (!errors.empty() && errors.back() == '\n') errors.pop_back();
            throw Stop{"the launch failed:\n" + errors, 2};
        }
        next->delta = request.delta ? *request.delta : options_.delta.value_or(kDefaultDelta);
        // Fixtures from earlier in the file, also those given for a previous launch, are placed
        // again because this is a new engine.
        for (const auto& [set, index, file] : fixtures_)
            place(next->engine(), set, index, file);
        if (request.screen)
            next->engine().setScreenSize(
                {static_cast<float>(request.screen->first), static_cast<float>(request.screen->second)});
        next->engine().traceDetail();
        // The physics hook runs only when the options bring one and the launch line wants physics.
        // It comes before onLaunch, so that hook finds the physics step already done.
        if (options_.physics && request.physics) options_.physics(*next->launch);
        if (options_.onLaunch) options_.onLaunch(*next->launch);
        live_ = std::move(next);
    }

    std::filesystem::path storeFolder() {
        // Made when a launch first names a store and kept until the file ends, so two launches
        // that name the same store open the same path.
        if (storeFolder_.empty()) {
            std::string pattern =
                (std::filesystem::temp_directory_path() / "tarmac-scenario-XXXXXX").string();
            // mkdtemp replaces the six X's in place, so the string has to be writable and holds
            // the real folder name afterwards.
            if (!mkdtemp(pattern.data()))
                throw Stop{"cannot make a folder for the store files: " + std::string(std::strerror(errno)),
                           2};
            storeFolder_ = pattern;
        }
        return storeFolder_;
    }

    void fixture(const std::vector<Arg>& a) {
        // A relative path counts from dir_. An absolute one stands as it is, because the `/`
        // operator lets it replace dir_.
        std::filesystem::path file = std::filesystem::absolute(dir_ / a[2].text);
        std::error_code ec;
        if (!std::filesystem::is_regular_file(file, ec)) throw Stop{"no fixture file " + file.string(), 2};
        auto set = static_cast<SceneSet>(a[0].number);
        auto index = static_cast<SceneIndex>(a[1].number);
        // Kept for launches still to come; if one is running, the fixture is placed there at once
        // too.
        fixtures_.push_back({set, index, file});
        if (live_) place(engine(), set, index, file);
    }

    /// Puts a fixture into the launch's scene list, with the templates folder beside it, if any.
    static void place(Engine& engine, SceneSet set, SceneIndex index, const std::filesystem::path& file) {
        engine.sceneLists().place(set, index, file);
        std::error_code ec;
        const std::filesystem::path templates = file.parent_path() / "templates";
        if (std::filesystem::is_directory(templates, ec)) engine.content().addTemplateFolder(templates);
    }

    void load(SceneSet set, SceneIndex index) {
        if (!engine().sceneLists().file(set, index))
            throw Stop{std::string(sceneSetName(set)) + " has no scene at index " + std::to_string(index), 1};
        // Asking for the scene is a set-up step and leaves no trace. applyPendingLoad below is
        // outside untraced, so what it adds to the trace stays.
        untraced([&] { engine().loadScene(set, index); });
        // The list may already hold errors from earlier on. Only those past this count belong to
        // this load and go into the message.
        std::size_t errorsBefore = engine().hostErrors().size();
        engine().applyPendingLoad();
        // A file with errors attaches nothing, while faults in Awake need objects: so errors and no objects
        // mean the file itself did not load.
        const auto& errors = engine().hostErrors();
        if (world().roots().empty() && errors.size() > errorsBefore) {
            std::string message = "the scene did not load:";
            for (std::size_t i = errorsBefore; i < errors.size(); ++i)
                message += "\n" + errors[i];
            throw Stop{message, 2};
        }
    }

    void scaledSeconds(double seconds) {
        // Adds up the engine's scaled deltaTime until it reaches the wanted seconds. The tolerance
        // is a millionth of the time, but at least 1e-6 s, so rounding does not cost an extra
        // frame: for 100 s it is 0.0001 s.
        double elapsed = 0;
        for (int frames = 0; elapsed < seconds - 1e-6 * std::max(1.0, seconds); ++frames) {
            // This also ends the loop when the time scale is not 0 but time moves too slowly, or
            // not at all.
            if (frames == kMaxFramesPerCommand)
                throw Failure{"scaled time still short after 10 million frames"};
            engine().frame(live_->delta);
            elapsed += engine().deltaTime();
            // Both must be 0. A frame that still moved time and then left the scale at 0 is
            // counted, and the loop gives up only after a frame that added nothing.
            if (engine().deltaTime() == 0 && engine().timeScale() == 0)
                throw Failure{"the time scale is 0, so scaled time stands still (" +
                              formatFloat(static_cast<float>(elapsed)) + " s of " +
                              formatFloat(static_cast<float>(seconds)) + " passed)"};
        }
    }

    // Both objects are looked up before anything is delivered, so a wrong second path sets off no
    // contact.
    void contact(World::Contact kind, const std::vector<Arg>& a) {
        SceneObject& first = object(a[0]);
        SceneObject& second = object(a[1]);
        world().deliver(kind, first, second);
    }

    void traceClear() {
        collectStoreKeys();
        engine().trace().clear();
        engine().localAds().clearCalls();
        if (live_->browser) live_->browser->urls.clear();
        // The game log and the diagnostics are not emptied here; read starts from these marks
        // instead. Host errors have no mark, so their subjects still read the engine's whole list.
        live_->logMark = engine().gameLog().size();
        live_->diagnosticMark = live_->diagnostics.lines.size();
    }

    /// Remembers the keys that the game wrote, for the hash; the trace is about to be forgotten.
    void collectStoreKeys() {
        if (!live_) return;
        // The text of a Store entry ends with the value, so the cut is at the last space: `best
        // lap 42` gives the key `best lap`. The set drops repeats.
        for (const TraceEntry& e : engine().trace().entries())
            if (e.kind == TraceKind::Store) storeKeys_.insert(e.text.substr(0, e.text.rfind(' ')));
    }

    // Reading and comparing.
    Reading read(const Command& c) {
        // Log, HostError, Diagnostic, Ads, Browser, Trace and NoTrace fill the list; the other
        // subjects fill the value. The default case in expect dereferences the value unchecked, so
        // a new subject that reads a list needs a case of its own there.
        const auto& a = c.args;
        auto flag = [](bool on) { return std::string(on ? "true" : "false"); };
        auto vec3 = [](Vec3 v) { return formatFloat(v.x) + " " + formatFloat(v.y) + " " + formatFloat(v.z); };
        // Turns the entries from `mark` onward into text. The min covers a mark beyond the end of
        // the list, which then gives an empty result.
        auto since = [](const auto& list, std::size_t mark, auto text) {
            std::vector<std::string> out;
            for (std::size_t i = std::min(mark, list.size()); i < list.size(); ++i)
                out.push_back(text(list[i]));
            return out;
        };
        auto same = [](const std::string& s) { return s; };
        Engine& e = engine();
        switch (c.subject) {
            case Subject::Active:
                return {flag(object(a[0]).activeSelf()), {}};
            case Subject::Live:
                return {flag(object(a[0]).live()), {}};
            // Names of the live direct children in their order, with single spaces between; empty
            // when there are none.
            case Subject::Shown: {
                std::string names;
                for (const auto& child : object(a[0]).children())
                    if (child->live()) names += (names.empty() ? "" : " ") + child->name();
                return {names, {}};
            }
            case Subject::Position:
                return {vec3(object(a[0]).position()), {}};
            case Subject::Rotation:
                return {vec3(object(a[0]).eulerAngles()), {}};
            case Subject::Label:
                return {part<TextLabel>(a[0]).text(), {}};
            case Subject::Hint:
                return {part<MenuButton>(a[0]).hint, {}};
            case Subject::Text:
                return {part<SceneText>(a[0]).text(), {}};
            case Subject::Input:
                return {part<TextInput>(a[0]).text(), {}};
            case Subject::Interactable:
                return {flag(part<MenuButton>(a[0]).interactable()), {}};
            case Subject::Intensity:
                return {formatFloat(part<Light>(a[0]).intensity), {}};
            case Subject::Enabled:
                return {flag(part<Renderer>(a[0]).enabled()), {}};
            case Subject::Material:
                return {materialOf(a[0]).name(), {}};
            case Subject::MaterialColor: {
                Color col = materialOf(a[0]).color();
                return {formatFloat(col.r) + " " + formatFloat(col.g) + " " + formatFloat(col.b) + " " +
                            formatFloat(col.a),
                        {}};
            }
            case Subject::Speed:
                return {formatFloat(part<CarRig>(a[0]).speedKmh()), {}};
            case Subject::Drifting:
                return {flag(part<CarRig>(a[0]).drifting()), {}};
            case Subject::Store:
                return {std::to_string(e.savedStore().getInt(a[0].text)), {}};
            case Subject::State: {
                auto value = e.launchState().read(a[0].text);
                if (!value) throw Failure{"no class-level field " + quoteText(a[0].text)};
                return {*value, {}};
            }
            case Subject::Field: {
                Behaviour& b = behaviour(a[0], a[1]);
                std::array<int, 2> numbers{};
                const FieldInfo* f = b.classInfo().field(a[2].text, numbers);
                // A field that has no getter is reported the same way as one that does not exist.
                if (!f || !f->get) throw Failure{a[1].text + " has no field " + quoteText(a[2].text)};
                return {f->get(b, std::span<const int>(numbers.data(), static_cast<std::size_t>(f->dims))),
                        {}};
            }
            case Subject::Preset:
                return {std::string(handlingPresetName(e.handlingPreset())), {}};
            case Subject::Scene: {
                const RunningScene& s = e.scene();
                std::string text = std::string(sceneSetName(s.set)) + " " + std::to_string(s.index);
                // The name counts only when the expectation gives one.
                if (c.verb == Verb::Print || c.expected.words > 2) text += " " + s.name;
                return {text, {}};
            }
            case Subject::TimeScale:
                return {formatFloat(e.timeScale()), {}};
            case Subject::AudioPaused:
                return {flag(e.audioPaused()), {}};
            case Subject::Controllable:
                return {flag(part<CarRig>(a[0]).canBeControlled), {}};
            case Subject::InBounds: {
                Vec3 at = object(a[0]).position();
                // Without physics there are no bounds to leave, so the answer is true.
                return {flag(e.physics() ? e.physics()->insideBounds(at) : true), {}};
            }
            case Subject::Log:
                return {{}, since(e.gameLog(), live_->logMark, same)};
            case Subject::LogCount:
                // The sizes are unsigned: taking the smaller of mark and size gives 0, not a huge
                // number, if the log is shorter than the mark.
                return {std::to_string(e.gameLog().size() - std::min(live_->logMark, e.gameLog().size())),
                        {}};
            case Subject::HostErrors:
                return {std::to_string(e.hostErrors().size()), {}};
            case Subject::HostError:
                return {{}, e.hostErrors()};
            case Subject::Diagnostic:
                return {{},
                        since(live_->diagnostics.lines, live_->diagnosticMark,
                              [](const DiagnosticLine& l) { return l.text; })};
            case Subject::Ads:
                // trace-clear empties the ad calls and the trace themselves, so both are read from
                // 0 and need no mark.
                return {{}, since(e.localAds().calls(), 0, [](const AdCall& call) { return call.text(); })};
            case Subject::Sound:
                return {part<SoundSource>(a[0]).playing() ? "playing" : "stopped", {}};
            case Subject::Browser:
                return {{}, live_->browser ? live_->browser->urls : std::vector<std::string>{}};
            case Subject::Count:
                return {std::to_string(world().countLive(classNamed(a[0]))), {}};
            case Subject::TraceCount:
            case Subject::EntryCount:
                return {std::to_string(countEntries(c)), {}};
            case Subject::Time:
                return {formatFloat(e.time()), {}};
            case Subject::Objects:
                return {std::to_string(countLiveNamed(world(), a[0].text)), {}};
            case Subject::Gone:
                // This serves print. expect handles Gone in a case of its own, since it has no
                // value to compare.
                return {flag(findObject(world(), a[0].text) == nullptr), {}};
            case Subject::OwnMaterial:
                return {flag(part<Renderer>(a[0]).hasPrivateCopy()), {}};
            case Subject::Trace:
            case Subject::NoTrace:
                return {{}, since(e.trace().entries(), 0, traceLine)};
            case Subject::Dump:
                return {dumpScene(e), {}};
        }
        return {};
    }

    // Throws a Failure when the expectation does not hold, and play counts it. A case that is
    // satisfied must break rather than return, because the pass is counted after the switch.
    void expect(const Command& c) {
        const Expected& want = c.expected;
        switch (c.subject) {
            case Subject::Trace:
                expectTrace(c);
                break;
            case Subject::NoTrace: {
                // Without a value, no entry of the kind at all.
                const std::string kind(c.args[0].text);
                // With a value, only an entry equal to `kind value` breaks the expectation; other
                // entries of that kind are allowed.
                for (const TraceEntry& e : engine().trace().entries()) {
                    if (want.text.empty() ? traceKindName(e.kind) == kind
                                          : traceLine(e) == kind + " " + want.text)
                        throw Failure{"the trace holds " + quoteText(traceLine(e))};
                }
                break;
            }
            case Subject::Gone:
                if (findObject(world(), c.args[0].text))
                    throw Failure{quoteText(c.args[0].text) + " is still in the scene"};
                break;
            case Subject::Log:
            case Subject::Ads:
            case Subject::Browser:
            case Subject::HostError:
            case Subject::Diagnostic: {
                // Host errors and diagnostics name files and objects, so a part of the line is enough.
                bool part = c.subject == Subject::HostError || c.subject == Subject::Diagnostic;
                Reading r = read(c);
                // One matching entry is enough, wherever it stands in the list.
                bool found = std::any_of(r.list.begin(), r.list.end(), [&](const std::string& s) {
                    return part ? s.find(want.text) != std::string::npos : s == want.text;
                });
                if (!found)
                    throw Failure{std::string(part ? "expected a line containing " : "expected ") +
                                  quoteText(want.text) + ", got " + showTail(r.list)};
                break;
            }
            case Subject::Sound:
                // `played` asks the trace, so a sound that has already ended still counts. Other
                // words fall through to the default case, which compares with the source's present
                // state, `playing` or `stopped`.
                if (want.text == "played") {
                    // Built from the object's own path and not from the argument, because the
                    // scenario may name the object in a shorter way.
                    std::string line = "play " + object(c.args[0]).path();
                    const auto& entries = engine().trace().entries();
                    if (std::none_of(entries.begin(), entries.end(), [&](const TraceEntry& e) {
                            return e.kind == TraceKind::Sound && e.text == line;
                        }))
                        throw Failure{"expected it played, but the trace holds no " +
                                      quoteText("sound " + line)};
                    break;
                }
                [[fallthrough]];
            default: {
                std::string got = *read(c).value;
                if (!valueMatches(want, got)) {
                    // The tolerance is mentioned only where it matters: not for a text comparison,
                    // and for an ordered one only when the text begins with `= `.
                    bool exact = want.comparison == Comparison::Text ||
                                 (want.comparison == Comparison::Ordered && !want.text.starts_with("= "));
                    std::string tolerance = exact ? "" : " (within " + formatNumber(want.tolerance) + ")";
                    std::string expected = showValue(want, want.text);
                    // Starts at 1 because want.text already stands for the first choice. Three
                    // choices read `one of a, b or c`.
                    for (std::size_t i = 1; i < want.oneOf.size(); ++i)
                        expected +=
                            (i + 1 == want.oneOf.size() ? " or " : ", ") + showValue(want, want.oneOf[i]);
                    throw Failure{"expected " + std::string(want.oneOf.size() > 1 ? "one of " : "") +
                                  expected + tolerance + ", got " + showValue(want, got)};
                }
            }
        }
        ++outcome_.passed;
    }

    /// Trace entries of the command's kind, and of its text too for `entry-count`.
    std::size_t countEntries(const Command& c) {
        const std::string_view kind = c.args[0].text;
        // The second argument is read only for EntryCount; for TraceCount the `||` below stops
        // before it, so one argument is enough.
        const bool byText = c.subject == Subject::EntryCount;
        std::size_t count = 0;
        for (const TraceEntry& e : engine().trace().entries())
            count += traceKindName(e.kind) == kind && (!byText || e.text == c.args[1].text);
        return count;
    }

    void expectTrace(const Command& c) {
        const auto& entries = engine().trace().entries();
        // Where the next search begins. The steps must come in this order, but other entries may
        // lie between them. A match at index 3 moves this to 4, so one entry cannot satisfy two
        // equal steps.
        std::size_t at = 0;
        for (std::size_t i = 0; i < c.trace.size(); ++i) {
            const TraceStep& step = c.trace[i];
            auto found =
                std::find_if(entries.begin() + static_cast<long>(at), entries.end(),
                             [&](const TraceEntry& e) { return e.kind == step.kind && e.text == step.text; });
            if (found == entries.end()) {
                // Only the entries from `at` on are shown, since those before it could no longer
                // match this step.
                std::vector<std::string> rest;
                for (std::size_t j = at; j < entries.size(); ++j)
                    rest.push_back(traceLine(entries[j]));
                std::string where = i == 0 ? "" : " after line " + std::to_string(c.trace[i - 1].line) + "'s";
                throw Failure{"line " + std::to_string(step.line) + "'s " +
                              quoteText(std::string(traceKindName(step.kind)) + " " + step.text) +
                              " is not in the trace" + where + "; it holds " + showTail(rest)};
            }
            at = static_cast<std::size_t>(found - entries.begin()) + 1;
        }
    }

    void print(const Command& c) {
        Reading r = read(c);
        if (c.subject == Subject::Dump) {
            out_ << *r.value;
            return;
        }
        // A caption takes the place of the file name, line number and command that report would
        // write. It has no effect on a subject that reads a list.
        if (r.value && !c.caption.empty()) {
            out_ << c.caption << ": " << *r.value << "\n";
            return;
        }
        if (r.value) {
            report(c.line, describe(c) + ": " + *r.value);
            return;
        }
        report(c.line, describe(c) + ": " + std::to_string(r.list.size()) +
                           (r.list.size() == 1 ? " entry" : " entries"));
        for (const std::string& s : r.list)
            out_ << "  " << s << "\n";
    }

    // End of the file.
    void finish() {
        if (!options_.dump && !options_.hash) return;
        // Printing and hashing use this one dump, so both describe the same moment.
        std::string dump = dumpScene(engine());
        if (options_.dump) out_ << dump;
        if (options_.hash) {
            // The running launch still holds keys in its trace that no `launch` or trace-clear has
            // collected yet.
            collectStoreKeys();
            std::string all = dump;
            // The set is sorted, so the hash does not depend on the order in which keys were
            // written. Each key is read from the current store, even if an earlier launch wrote
            // it.
            for (const std::string& key : storeKeys_)
                all += "store " + key + " " + std::to_string(engine().savedStore().getInt(key)) + "\n";
            LaunchState& state = engine().launchState();
            for (const std::string& name : state.fieldNames())
                all += "state " + name + " " + state.read(name).value_or("") + "\n";
            out_ << scenario_.fileName << ": hash " << hex64(fnv1a(all)) << "\n";
        }
    }

    // A scene file and the place in the scene lists it is put at, kept so that each new launch can
    // be given it again.
    struct Fixture {
        SceneSet set;
        SceneIndex index;
        std::filesystem::path file;
    };

    const GameDefinition& game_;
    const ScenarioOptions& options_;
    std::ostream& out_;
    const Scenario& scenario_;
    // The folder that relative fixture paths count from.
    std::filesystem::path dir_;
    Outcome outcome_;
    // Null before the first `launch`, while a new one is being built, and after one that failed.
    std::unique_ptr<LiveLaunch> live_;
    std::vector<Fixture> fixtures_;
    // Begins as a copy of the options' settings and grows with each SetSetting; every launch is
    // given the whole list.
    std::vector<std::pair<std::string, std::string>> settings_;
    /// Every key written in this file, by the game or by `store`.
    std::set<std::string> storeKeys_;
    // Empty until a launch names a store. The destructor removes the folder with everything in it.
    std::filesystem::path storeFolder_;
};

}  // namespace

// The stream is kept by reference, so it has to outlive the runner.
ScenarioRunner::ScenarioRunner(GameDefinition game, ScenarioOptions options, std::ostream& out)
    : game_(std::move(game)), options_(std::move(options)), out_(out) {}

// A file that cannot be read or parsed gives no counts and exit code 2, the mark by which runAll
// knows that it was not run.
Outcome ScenarioRunner::run(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::error_code ec;
    // On some platforms a directory can be opened as a stream, so it is tested for separately.
    if (!in || std::filesystem::is_directory(file, ec)) {
        out_ << file.string() << ": cannot read the scenario file\n";
        return {0, 0, 2};
    }
    // Read in pieces up to the cap, so that an endless file (a device, a pipe) stops there.
    std::string text;
    std::array<char, 1 << 16> piece{};
    // The read that meets the end of the file fails but may still have delivered bytes, so they
    // are appended before the stream is tested again. A text of exactly the cap goes round once
    // more, which is how a longer file is noticed.
    while (in && text.size() <= kMaxScenarioBytes) {
        in.read(piece.data(), piece.size());
        text.append(piece.data(), static_cast<std::size_t>(in.gcount()));
    }
    if (text.size() > kMaxScenarioBytes) {
        out_ << file.string() << ": cannot read the scenario file: it is larger than "
             << (kMaxScenarioBytes >> 20) << " MB\n";
        return {0, 0, 2};
    }
    auto parsed = parseScenario(text, file.string());
    if (auto* error = std::get_if<SyntaxError>(&parsed)) {
        out_ << error->format() << "\n";
        return {0, 0, 2};
    }
    return run(std::get<Scenario>(parsed), file.parent_path());
}

// The FileRun is a temporary, so its launch is closed and its store folder removed before this
// returns.
Outcome ScenarioRunner::run(const Scenario& scenario, const std::filesystem::path& dir) {
    return FileRun(game_, options_, out_, scenario, dir).play();
}

Outcome ScenarioRunner::runAll(std::span<const std::filesystem::path> files) {
    Outcome total;
    int notRun = 0;
    for (const auto& file : files) {
        Outcome one = run(file);
        // A Stop with code 2 has already counted a failure, so a file that began and then stopped
        // is not taken for one that never ran.
        if (one.exitCode == 2 && one.passed == 0 && one.failed == 0) ++notRun;
        total.add(one);
    }
    out_ << files.size() << (files.size() == 1 ? " file, " : " files, ") << total.passed << " passed, "
         << total.failed << " failed";
    if (notRun) out_ << ", " << notRun << " not run";
    out_ << "\n";
    return total;
}

}  // namespace tarmac
