#pragma once
/// Scenario files: one command per line, parsed and checked before anything runs.
///
///     launch seed=7
///     load open-world 0
///     frames 1
///     expect label Canvas/TotalCoin "500"
///
/// The language is described in docs/scenarios.md. Parsing never throws and never runs anything: a file
/// either parses whole into a `Scenario` or gives the first `SyntaxError`.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "engine/core/trace.hpp"
#include "host/host.hpp"

namespace tarmac {

/// Frames one command may run (`frames`, `drive`, `seconds`, `real-seconds`): about 46 hours at 60 a second,
/// so that no command runs unbounded.
constexpr int kMaxFramesPerCommand = 10'000'000;
/// Real seconds per frame a launch may take, the range of `tarmac run --delta`.
constexpr double kMaxDelta = 1.0;

enum class Verb {
    Launch,
    Fixture,
    SetSetting,
    Load,
    Frames,
    Seconds,
    RealSeconds,
    Store,
    State,
    Field,
    Preset,
    Call,
    Press,
    Type,
    TimeScale,
    Move,
    Rotate,
    TriggerEnter,
    TriggerExit,
    Collide,
    Drive,
    Touch,
    TouchClear,
    AdsReady,
    AdsInitialized,
    TraceClear,
    Expect,
    Print,
};

/// What an `expect` compares, or a `print` shows.
enum class Subject {
    Shown,
    Active,
    Live,
    Position,
    Rotation,
    Label,
    Hint,
    Text,
    Input,
    Interactable,
    Intensity,
    Enabled,
    Material,
    MaterialColor,
    Speed,
    Drifting,
    Store,
    State,
    Field,
    Preset,
    Scene,
    TimeScale,
    AudioPaused,
    Controllable,
    InBounds,
    Log,
    LogCount,
    HostErrors,
    HostError,
    Diagnostic,
    Ads,
    Sound,
    Browser,
    Count,
    Trace,
    NoTrace,
    TraceCount,
    EntryCount,
    Time,
    Objects,
    Gone,
    OwnMaterial,
    /// `print dump` only.
    Dump,
};

/// How an expected value is compared with the value read.
enum class Comparison {
    /// Exact text.
    Text,
    /// Space-separated numbers, each within the tolerance.
    Numbers,
    /// Like Numbers, for Euler angles in degrees: 359.99 matches 0.
    Angles,
    /// Numbers when both sides are numbers, exact text otherwise; a quoted value is always text.
    Auto,
    /// "OP NUMBER": the value read is <, <=, >= or > the number, or = it within the tolerance.
    Ordered,
};

/// One argument as written. Validated arguments also carry their value in `number`: an integer, a float,
/// 0 or 1 for a flag, or the enum value of a set, preset, touch phase or trace kind.
struct Arg {
    std::string text;
    double number = 0;
    bool quoted = false;
};

struct Expected {
    /// The expected value, its words joined by single spaces; flags and presets are written out as
    /// "true"/"false" and the preset's name.
    std::string text;
    Comparison comparison = Comparison::Text;
    /// Absolute; `~TOL` on the line, else the default.
    double tolerance = 1e-4;
    /// How many words the value had (`expect scene` compares the name only when one is given).
    std::size_t words = 0;
    /// `one-of A B ...`: the value matches when it matches any of these; `text` is the first.
    std::vector<std::string> oneOf;
};

/// An entry of an `expect trace` block.
struct TraceStep {
    int line = 0;
    TraceKind kind = TraceKind::Log;
    std::string text;
};

struct LaunchDesc {
    /// A store file by name, in the run's own folder; none for `:memory:`.
    std::optional<std::string> store;
    bool memoryStore = false;
    std::optional<std::uint64_t> seed;
    /// Real seconds per frame.
    std::optional<double> delta;
    /// `physics=off`: no bodies, so objects move only by the rules (for tests of the rules' own arithmetic).
    bool physics = true;
    /// `screen=WxH`: the screen size behaviours read, in pixels.
    std::optional<std::pair<int, int>> screen;
    /// `date=YYYY-MM-DD`: the day the daily run is drawn from. A scenario never reads the clock: without it,
    /// the launch runs on a fixed day.
    std::optional<std::string> date;
};

struct Command {
    int line = 0;
    Verb verb = Verb::Frames;
    /// For `expect` and `print`.
    Subject subject = Subject::Active;
    /// The arguments after the verb (and the subject), without the expected value.
    std::vector<Arg> args;
    /// For `expect` (all but `expect trace`).
    Expected expected;
    LaunchDesc launch;
    /// For `expect trace`: the entries that must appear in this order.
    std::vector<TraceStep> trace;
    /// For `print "Caption" ...`: shown as "Caption: value", for a player rather than a test log.
    std::string caption;
};

struct Scenario {
    std::string fileName;
    std::vector<Command> commands;
};

struct SyntaxError {
    std::string fileName;
    int line = 0;
    std::string message;

    /// "FILE:LINE: syntax error: MESSAGE".
    std::string format() const;
};

std::variant<Scenario, SyntaxError> parseScenario(std::string_view text, std::string_view fileName);

/// The spelling of a verb or subject, as in the files ("trigger-enter", "expect position").
std::string_view verbName(Verb verb);
std::string_view subjectName(Subject subject);

/// "Simulator" ... "Custom".
std::string_view handlingPresetName(HandlingPreset preset);
/// A preset by name or by number 0..5.
std::optional<HandlingPreset> handlingPresetFromName(std::string_view name);

}  // namespace tarmac
