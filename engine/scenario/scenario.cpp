/*
 * Turns the text of a scenario file into a `Scenario`, a list of commands ready to play, or into a
 * `SyntaxError` for the first line that does not parse. `parseScenario` cuts the text into lines,
 * `tokenize` cuts a line into words and quoted strings, and `parseCommand` looks up the first word
 * in `kVerbs`. The usage string of the row found there, or of a row in `kSubjects` for `expect`
 * and `print`, then tells `parseArgs` and `parseArg` what to accept; `launch` and `drive` have
 * parsers of their own for their `key=value` options. Errors travel as a thrown `Bad`, pick up the
 * usage line on the way out, and stop at `parseScenario`.
 */
#include "engine/scenario/scenario.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <span>

#include "engine/content/scene_lists.hpp"
#include "engine/services/calendars.hpp"
#include "engine/services/diagnostics.hpp"
#include "host/float_chars.hpp"

namespace tarmac {

namespace {

/// A verb's spelling and its arguments. The usage line is the signature: each word names the kind of one
/// argument (see `parseArg`), `[X]` is optional, `VALUE...` takes the rest of the line, `[~TOL]` allows a
/// tolerance at the end, and a final `...` repeats the whole group.
struct VerbSyntax {
    std::string_view name;
    Verb verb;
    // Kinds are separated by exactly one space: `words` splits at each space, so a double space
    // would produce an empty kind that takes any argument.
    std::string_view usage;
};

// For most verbs the usage is the grammar itself, so editing it changes what the parser accepts.
// For `launch` and `drive` it is only shown in error messages, because `parseLaunch` and
// `parseDrive` do the reading. The usage of `expect` and `print` is not consulted, since their
// rows in `kSubjects` take over.
constexpr std::array kVerbs = {
    VerbSyntax{"launch", Verb::Launch,
               "[store=NAME|:memory:] [seed=N] [delta=SECONDS] [screen=WxH] [date=YYYY-MM-DD]"},
    VerbSyntax{"fixture", Verb::Fixture, "SET INDEX FILE"},
    VerbSyntax{"set-setting", Verb::SetSetting, "KEY TEXT"},
    VerbSyntax{"load", Verb::Load, "SET INDEX"},
    VerbSyntax{"frames", Verb::Frames, "COUNT"},
    VerbSyntax{"seconds", Verb::Seconds, "SECONDS"},
    VerbSyntax{"real-seconds", Verb::RealSeconds, "SECONDS"},
    VerbSyntax{"store", Verb::Store, "KEY INT"},
    VerbSyntax{"state", Verb::State, "NAME VALUE..."},
    VerbSyntax{"field", Verb::Field, "PATH CLASS FIELD VALUE..."},
    VerbSyntax{"preset", Verb::Preset, "PRESET"},
    VerbSyntax{"call", Verb::Call, "PATH CLASS OPERATION"},
    VerbSyntax{"press", Verb::Press, "PATH"},
    VerbSyntax{"type", Verb::Type, "PATH TEXT"},
    VerbSyntax{"timescale", Verb::TimeScale, "SCALE"},
    VerbSyntax{"move", Verb::Move, "PATH X Y Z"},
    VerbSyntax{"rotate", Verb::Rotate, "PATH X Y Z"},
    VerbSyntax{"trigger-enter", Verb::TriggerEnter, "PATH PATH"},
    VerbSyntax{"trigger-exit", Verb::TriggerExit, "PATH PATH"},
    VerbSyntax{"collide", Verb::Collide, "PATH PATH"},
    VerbSyntax{"drive", Verb::Drive, "[throttle=N] [brake=N] [steer=N] [handbrake=BOOL] frames=COUNT"},
    VerbSyntax{"touch", Verb::Touch, "FINGER PHASE X Y DX DY ..."},
    VerbSyntax{"touch-clear", Verb::TouchClear, ""},
    VerbSyntax{"ads-ready", Verb::AdsReady, "PLACEMENT BOOL"},
    VerbSyntax{"ads-initialized", Verb::AdsInitialized, "BOOL"},
    VerbSyntax{"trace-clear", Verb::TraceClear, ""},
    VerbSyntax{"expect", Verb::Expect, "WHAT ..."},
    VerbSyntax{"print", Verb::Print, "WHAT ..."},
};

enum class Use { Both, ExpectOnly, PrintOnly };

/// What `expect` and `print` can look at: the words that name the thing, and the expected value.
struct SubjectSyntax {
    std::string_view name;
    Subject subject;
    // The words that name the thing. `parseSubject` counts them to know how many tokens to cut off
    // before the value, so optional or repeating words cannot be used here.
    std::string_view what;
    // Read for `expect` only; `print` rejects anything after the naming words. It may end in
    // `[~TOL]`.
    std::string_view value;
    // Copied into the parsed expectation, except that a single quoted value turns `Auto` into
    // `Text`.
    Comparison comparison;
    Use use = Use::Both;
};

// Each row splits a line in two. With `expect position Car 1 2 3 ~0.1`, `PATH` takes `Car`, `X Y
// Z` take the three numbers and `[~TOL]` takes 0.1, to be compared as `Numbers`.
constexpr std::array kSubjects = {
    SubjectSyntax{"active", Subject::Active, "PATH", "BOOL", Comparison::Text},
    SubjectSyntax{"live", Subject::Live, "PATH", "BOOL", Comparison::Text},
    SubjectSyntax{"shown", Subject::Shown, "PATH", "TEXT", Comparison::Text},
    SubjectSyntax{"position", Subject::Position, "PATH", "X Y Z [~TOL]", Comparison::Numbers},
    SubjectSyntax{"rotation", Subject::Rotation, "PATH", "X Y Z [~TOL]", Comparison::Angles},
    SubjectSyntax{"label", Subject::Label, "PATH", "TEXT", Comparison::Text},
    SubjectSyntax{"hint", Subject::Hint, "PATH", "TEXT", Comparison::Text},
    SubjectSyntax{"text", Subject::Text, "PATH", "TEXT", Comparison::Text},
    SubjectSyntax{"input", Subject::Input, "PATH", "TEXT", Comparison::Text},
    SubjectSyntax{"interactable", Subject::Interactable, "PATH", "BOOL", Comparison::Text},
    SubjectSyntax{"intensity", Subject::Intensity, "PATH", "NUMBER [~TOL]", Comparison::Numbers},
    SubjectSyntax{"enabled", Subject::Enabled, "PATH", "BOOL", Comparison::Text},
    SubjectSyntax{"material", Subject::Material, "PATH", "NAME", Comparison::Text},
    SubjectSyntax{"color", Subject::MaterialColor, "PATH", "R G B A [~TOL]", Comparison::Numbers},
    SubjectSyntax{"speed", Subject::Speed, "PATH", "<|<=|=|>=|> NUMBER [~TOL]", Comparison::Ordered},
    SubjectSyntax{"drifting", Subject::Drifting, "PATH", "BOOL", Comparison::Text},
    SubjectSyntax{"store", Subject::Store, "KEY", "INT", Comparison::Numbers},
    SubjectSyntax{"state", Subject::State, "NAME", "VALUE... [~TOL]", Comparison::Auto},
    SubjectSyntax{"field", Subject::Field, "PATH CLASS FIELD", "VALUE... [~TOL]", Comparison::Auto},
    SubjectSyntax{"preset", Subject::Preset, "", "PRESET", Comparison::Text},
    SubjectSyntax{"scene", Subject::Scene, "", "SET INDEX [NAME]", Comparison::Text},
    SubjectSyntax{"timescale", Subject::TimeScale, "", "NUMBER [~TOL]", Comparison::Numbers},
    SubjectSyntax{"audio-paused", Subject::AudioPaused, "", "BOOL", Comparison::Text},
    SubjectSyntax{"controllable", Subject::Controllable, "PATH", "BOOL", Comparison::Text},
    SubjectSyntax{"in-bounds", Subject::InBounds, "PATH", "BOOL", Comparison::Text},
    SubjectSyntax{"log", Subject::Log, "", "TEXT", Comparison::Text},
    SubjectSyntax{"log-count", Subject::LogCount, "", "COUNT", Comparison::Numbers},
    SubjectSyntax{"host-errors", Subject::HostErrors, "", "COUNT", Comparison::Numbers},
    SubjectSyntax{"host-error", Subject::HostError, "", "TEXT", Comparison::Text},
    SubjectSyntax{"diagnostic", Subject::Diagnostic, "", "TEXT", Comparison::Text},
    SubjectSyntax{"ads", Subject::Ads, "", "TEXT", Comparison::Text},
    SubjectSyntax{"sound", Subject::Sound, "PATH", "playing|stopped|played", Comparison::Text},
    SubjectSyntax{"browser", Subject::Browser, "", "TEXT", Comparison::Text},
    SubjectSyntax{"count", Subject::Count, "CLASS", "COUNT", Comparison::Numbers},
    SubjectSyntax{"trace", Subject::Trace, "", "", Comparison::Text},
    SubjectSyntax{"no-trace", Subject::NoTrace, "KIND", "[VALUE...]", Comparison::Text, Use::ExpectOnly},
    SubjectSyntax{"trace-count", Subject::TraceCount, "KIND", "COUNT", Comparison::Numbers},
    SubjectSyntax{"entry-count", Subject::EntryCount, "KIND TEXT", "COUNT", Comparison::Numbers},
    SubjectSyntax{"time", Subject::Time, "", "NUMBER [~TOL]", Comparison::Numbers},
    SubjectSyntax{"objects", Subject::Objects, "NAME", "COUNT", Comparison::Numbers},
    SubjectSyntax{"gone", Subject::Gone, "PATH", "", Comparison::Text, Use::ExpectOnly},
    SubjectSyntax{"own-material", Subject::OwnMaterial, "PATH", "BOOL", Comparison::Text},
    SubjectSyntax{"dump", Subject::Dump, "", "", Comparison::Text, Use::PrintOnly},
};

// The message for a bad `screen=` spells this limit out as 16384, so the two have to change
// together.
constexpr int kMaxScreenSide = 16384;

// The position in this list is cast to and from `HandlingPreset`, so the order must follow the
// enum. `handlingPresetFromName` also reads a position written as one digit, which works for at
// most ten names.
constexpr std::array kPresetNames = {"Simulator", "Racing", "SemiArcade", "Drift", "Fun", "Custom"};
// A phase is passed on as its position here, so `moved` becomes 1; reordering the names changes
// what a parsed `touch` carries.
constexpr std::array kPhaseNames = {"began", "moved", "stationary", "ended", "canceled"};
// A parsed `KIND` holds a position in this table, not the value of the enum. Code that wants the
// kind back has to index this table, as `parseTraceStep` does.
constexpr std::array kTraceKinds = {TraceKind::Ad,    TraceKind::Load,   TraceKind::Preset,
                                    TraceKind::Store, TraceKind::Sound,  TraceKind::Browser,
                                    TraceKind::Log,   TraceKind::Active, TraceKind::TimeScale,
                                    TraceKind::Audio, TraceKind::State};

struct Token {
    std::string text;
    // Quoting takes away special meaning: a quoted token is not matched as a command, a subject,
    // an option or `one-of`, and `"~5"` is text where `~5` may be a tolerance.
    bool quoted = false;
};

/// Thrown inside the parser only; `parseScenario` turns it into a SyntaxError.
struct Bad {
    // The throwing code gives the bare reason; `parseSubject`, `parseCommand` and `parseTraceStep`
    // catch the object by reference and append the usage to this string.
    std::string message;
    /// The line to report, when it is not the line being read.
    int line = 0;
};

std::string quote(std::string_view text) {
    return "'" + printable(text, 40) + "'";
}

/// Splits a line into words and "quoted strings"; `#` outside quotes starts a comment.
std::vector<Token> tokenize(std::string_view line) {
    std::vector<Token> tokens;
    std::size_t i = 0;
    auto space = [](char c) { return c == ' ' || c == '\t'; };
    while (i < line.size()) {
        if (space(line[i])) {
            ++i;
            continue;
        }
        // The word loop below also stops at `#`, so `load#x` gives the word `load` and then ends
        // the line here, with no space needed before the comment.
        if (line[i] == '#') break;
        Token token;
        if (line[i] == '"') {
            token.quoted = true;
            ++i;
            bool closed = false;
            while (i < line.size()) {
                char c = line[i++];
                if (c == '"') {
                    closed = true;
                    break;
                }
                if (c == '\\') {
                    // `i` already points past the backslash, so the end of the line must be ruled
                    // out before `line[i]` is read. For `"a\"b"` the escaped quote is added to the
                    // text and does not close the string, giving `a"b`.
                    if (i == line.size() || (line[i] != '"' && line[i] != '\\'))
                        throw Bad{"only \\\" and \\\\ may follow a backslash in a quoted string"};
                    c = line[i++];
                }
                token.text += c;
            }
            if (!closed) throw Bad{"unterminated quoted string"};
            // Without this check `"a"b` would quietly become two arguments. A comment may follow
            // the closing quote directly.
            if (i < line.size() && !space(line[i]) && line[i] != '#')
                throw Bad{"a quoted string must be followed by a space"};
        } else {
            while (i < line.size() && !space(line[i]) && line[i] != '#') {
                if (line[i] == '"') throw Bad{"a quote inside a word; put a space before the string"};
                token.text += line[i++];
            }
        }
        // An empty pair of quotes still yields a token, so an empty string can be given as an
        // argument. An unquoted token has at least one character, because spaces, `#` and a
        // leading quote were dealt with above.
        tokens.push_back(std::move(token));
    }
    return tokens;
}

// The results are views into `usage`, so the string behind it must outlive them. An empty usage
// gives no words at all, which is how a subject without naming words gets a count of 0.
std::vector<std::string_view> words(std::string_view usage) {
    std::vector<std::string_view> out;
    while (!usage.empty()) {
        auto space = usage.find(' ');
        out.push_back(usage.substr(0, space));
        usage = space == std::string_view::npos ? std::string_view{} : usage.substr(space + 1);
    }
    return out;
}

// Succeeds only if the number uses up the whole text, so `1.5x` is refused instead of being read
// as 1.5. Infinity and NaN are refused too, which lets the range checks of the callers rely on
// ordinary comparisons.
std::optional<double> parseDouble(std::string_view text) {
    double value = 0;
    auto [end, ec] = floatFromChars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc{} || end != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

// `from_chars` reports a value that does not fit `Int` as an error, so an overflow gives no result
// instead of a wrapped number. It also refuses a leading plus or space, and a minus sign when
// `Int` is unsigned, which is what keeps `seed=-1` out.
template <class Int>
std::optional<Int> parseInt(std::string_view text) {
    Int value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// Works on anything with `size()` and an index whose elements compare with a word: the name tables
// as well as the list made by `words`. The match is exact, including case, and the first one wins.
template <class Names>
std::optional<std::size_t> indexOf(const Names& names, std::string_view word) {
    for (std::size_t i = 0; i < names.size(); ++i)
        if (word == names[i]) return i;
    return std::nullopt;
}

/// Reads one argument of the kind that a usage word names.
Arg parseArg(std::string_view kind, const Token& token) {
    // The text starts as it was written and the number as 0. Kinds that have no branch below leave
    // both as they are, so for a path or a key only the text means anything.
    Arg arg{token.text, 0, token.quoted};
    // Returns the error instead of throwing it, so that the `throw` stands at each call and the
    // control flow stays visible there.
    auto fail = [&](std::string_view what) -> Bad {
        return Bad{quote(token.text) + " is not " + std::string(what)};
    };
    if (kind == "INT" || kind == "INDEX" || kind == "COUNT" || kind == "FINGER") {
        auto value = parseInt<std::int32_t>(token.text);
        // `INT` and `FINGER` may be negative; `INDEX` and `COUNT` may not.
        bool nonNegative = kind == "INDEX" || kind == "COUNT";
        if (!value || (nonNegative && *value < 0))
            throw fail(nonNegative ? "a whole number of 0 or more" : "a 32-bit whole number");
        arg.number = *value;
    } else if (kind == "X" || kind == "Y" || kind == "Z" || kind == "DX" || kind == "DY" || kind == "R" ||
               kind == "G" || kind == "B" || kind == "A" || kind == "NUMBER") {
        auto value = parseDouble(token.text);
        if (!value) throw fail("a number");
        arg.number = *value;
    } else if (kind == "SECONDS" || kind == "SCALE") {
        auto value = parseDouble(token.text);
        if (!value || *value < 0) throw fail("a number of 0 or more");
        arg.number = *value;
    } else if (kind == "BOOL") {
        if (token.text == "true" || token.text == "1")
            arg.number = 1;
        else if (token.text == "false" || token.text == "0")
            arg.number = 0;
        else
            throw fail("true, false, 1 or 0");
        // Both spellings end up as the same text, so `expect active Car 1` expects `true`, and a
        // comparison by text need not know about the digits.
        arg.text = arg.number ? "true" : "false";
    } else if (kind == "SET") {
        auto set = sceneSetFromName(token.text);
        if (!set) throw fail("a scene set (open-world, city-career or highway)");
        arg.number = static_cast<int>(*set);
    } else if (kind == "PRESET") {
        auto preset = handlingPresetFromName(token.text);
        if (!preset)
            throw fail("a handling preset (Simulator, Racing, SemiArcade, Drift, Fun, Custom or 0..5)");
        arg.number = static_cast<int>(*preset);
        // The text becomes the name even when a digit was given: `3` is stored as number 3 with
        // text `Drift`, so it compares equal to the written-out name.
        arg.text = std::string(handlingPresetName(*preset));
    } else if (kind == "PHASE") {
        auto phase = indexOf(kPhaseNames, token.text);
        if (!phase) throw fail("a touch phase (began, moved, stationary, ended or canceled)");
        arg.number = static_cast<double>(*phase);
    } else if (kind == "KIND") {
        std::optional<std::size_t> found;
        for (std::size_t i = 0; i < kTraceKinds.size(); ++i)
            if (token.text == traceKindName(kTraceKinds[i])) found = i;
        if (!found) {
            // The list in the message is built from the table, with commas between the names and
            // `or` before the last, so a kind added to `kTraceKinds` shows up by itself.
            std::string names;
            for (std::size_t i = 0; i < kTraceKinds.size(); ++i)
                names += (i == 0                        ? ""
                          : i + 1 == kTraceKinds.size() ? " or "
                                                        : ", ") +
                         std::string(traceKindName(kTraceKinds[i]));
            throw fail("a trace kind (" + names + ")");
        }
        arg.number = static_cast<double>(*found);
    } else if (kind.find('|') != std::string_view::npos) {
        // A kind that lists its choices stores the position of the one chosen: with `<|<=|=|>=|>`,
        // the word `>=` gives 3. The copy needs a name of its own because `words` returns views
        // into it.
        std::string choices(kind);
        std::replace(choices.begin(), choices.end(), '|', ' ');
        auto choice = indexOf(words(choices), token.text);
        if (!choice) throw fail("one of " + std::string(kind));
        arg.number = static_cast<double>(*choice);
    }
    // Every other usage word (PATH, KEY, CLASS, TEXT, ...) takes any word or quoted string.
    return arg;
}

struct Parsed {
    std::vector<Arg> args;
    // Empty when the line gave no tolerance, or when the usage has no `[~TOL]`.
    std::optional<double> tolerance;
};

/// Matches `tokens` against a usage line.
Parsed parseArgs(std::span<const Token> tokens, std::string_view usage) {
    Parsed out;
    std::vector<std::string_view> kinds = words(usage);
    // The tolerance comes off the end before anything else is matched, as a `VALUE...` would
    // otherwise swallow it. For `VALUE... [~TOL]`, the tokens `1 2 ~0.5` leave `1 2` as values and
    // 0.5 as the tolerance. Without a tilde word at the end the tokens stay as they are.
    if (!kinds.empty() && kinds.back() == "[~TOL]") {
        kinds.pop_back();
        if (!tokens.empty() && !tokens.back().quoted && tokens.back().text.starts_with('~')) {
            auto tol = parseDouble(std::string_view(tokens.back().text).substr(1));
            if (!tol || *tol < 0) throw Bad{quote(tokens.back().text) + " is not a tolerance such as ~0.01"};
            out.tolerance = *tol;
            tokens = tokens.first(tokens.size() - 1);
        }
    }
    if (!kinds.empty() && kinds.back() == "...") {
        kinds.pop_back();
        // The group size is the number of words before the `...`, so there must be at least one or
        // the remainder divides by zero. `touch` has six: 12 arguments make two fingers, 13 are
        // refused, and so is an empty list.
        if (tokens.empty() || tokens.size() % kinds.size() != 0)
            throw Bad{"expects groups of " + std::to_string(kinds.size()) + " arguments"};
        for (std::size_t i = 0; i < tokens.size(); ++i)
            out.args.push_back(parseArg(kinds[i % kinds.size()], tokens[i]));
        return out;
    }
    std::size_t t = 0;
    for (std::string_view kind : kinds) {
        // Takes all that is left and ends the matching, so it has to be the last kind in a usage.
        // Only the bracketed form accepts an empty rest.
        if (kind == "VALUE..." || kind == "[VALUE...]") {
            if (t == tokens.size() && kind == "VALUE...") throw Bad{"a value is missing"};
            for (; t < tokens.size(); ++t)
                out.args.push_back(parseArg(kind, tokens[t]));
            break;
        }
        // The brackets are stripped so that `[NAME]` is read as `NAME`. When the tokens run out at
        // an optional word the loop ends without looking at later kinds, so optional words must
        // come after the required ones.
        bool optional = kind.starts_with('[');
        if (optional) kind = kind.substr(1, kind.size() - 2);
        if (t == tokens.size()) {
            if (optional) break;
            throw Bad{"too few arguments"};
        }
        out.args.push_back(parseArg(kind, tokens[t++]));
    }
    if (t < tokens.size()) throw Bad{"too many arguments, from " + quote(tokens[t].text)};
    return out;
}

// Options may come in any order, and those not named stay as `LaunchDesc` sets them up.
LaunchDesc parseLaunch(std::span<const Token> tokens) {
    LaunchDesc request;
    // The other options with a duplicate check can test whether their own field is filled.
    // `store=` fills one of two fields, depending on `:memory:`, so it needs a flag.
    bool store = false;
    for (const Token& token : tokens) {
        // The first `=` ends the key, so a value may contain more of them. Since `tokenize`
        // refuses a quote inside a word, a value cannot contain spaces.
        auto eq = token.text.find('=');
        if (token.quoted || eq == std::string::npos)
            throw Bad{quote(token.text) + " is not an option such as seed=3"};
        std::string_view key = std::string_view(token.text).substr(0, eq);
        std::string_view value = std::string_view(token.text).substr(eq + 1);
        auto once = [&](bool seen) {
            if (seen) throw Bad{"option " + std::string(key) + " given twice"};
        };
        if (key == "store") {
            once(store);
            store = true;
            if (value == ":memory:") {
                request.memoryStore = true;
                continue;
            }
            // A name, not a path: store files live in the run's own folder and never outside it.
            if (value.empty() || value == "." || value == ".." ||
                value.find_first_of("/\\") != std::string::npos || value.find('\0') != std::string::npos)
                throw Bad{"store= takes :memory: or a file name without folders, not " + quote(value)};
            request.store = std::string(value);
        } else if (key == "seed") {
            once(request.seed.has_value());
            request.seed = parseInt<std::uint64_t>(value);
            if (!request.seed) throw Bad{"seed= takes a whole number of 0 or more, not " + quote(value)};
        } else if (key == "delta") {
            once(request.delta.has_value());
            request.delta = parseDouble(value);
            // The message states the upper bound as a literal, so a change of `kMaxDelta` has to
            // be repeated there.
            if (!request.delta || !(*request.delta > 0 && *request.delta <= kMaxDelta))
                throw Bad{"delta= takes seconds in (0, 1], not " + quote(value)};
        } else if (key == "screen") {
            once(request.screen.has_value());
            // Without an `x` the whole value is tried as the width and the height stays empty,
            // which the check below refuses. `800x600x2` fails as well: the split is at the first
            // `x`, and `600x2` is not a number.
            const auto x = value.find('x');
            const auto width = parseInt<int>(value.substr(0, x));
            const auto height =
                x == std::string_view::npos ? std::nullopt : parseInt<int>(value.substr(x + 1));
            if (!width || !height || *width < 1 || *height < 1 || *width > kMaxScreenSide ||
                *height > kMaxScreenSide)
                throw Bad{"screen= takes WIDTHxHEIGHT in pixels, 1 to 16384 each, not " + quote(value)};
            request.screen = std::pair{*width, *height};
        } else if (key == "date") {
            once(request.date.has_value());
            if (!isCalendarDate(value))
                throw Bad{"date= takes a day written YYYY-MM-DD, not " + quote(value)};
            request.date = std::string(value);
        } else if (key == "physics") {
            if (value != "on" && value != "off") throw Bad{"physics= takes on or off, not " + quote(value)};
            request.physics = value == "on";
        } else {
            throw Bad{"unknown option " + quote(key) + " (store, seed, delta, screen or physics)"};
        }
    }
    return request;
}

/// The controls a `drive` holds, in the order of its arguments: throttle, brake, steer, handbrake, frames.
struct DriveOption {
    std::string_view key;
    // Both ends are allowed. A flag option does not look at them.
    double min, max;
    /// For messages.
    std::string_view takes;
    /// Read as a flag (true, false, 1, 0) rather than a number.
    bool flag = false;
};
// The order here is the order of the parsed arguments, and `frames` must stay last because
// `parseDrive` tests the last entry to see whether it was given. The limits in the texts are
// written by hand next to the numbers they describe.
constexpr std::array kDriveOptions = {
    DriveOption{"throttle", 0, 1, "a number from 0 to 1"},
    DriveOption{"brake", 0, 1, "a number from 0 to 1"},
    DriveOption{"steer", -1, 1, "a number from -1 (left) to 1 (right)"},
    DriveOption{"handbrake", 0, 1, "true, false, 1 or 0", true},
    DriveOption{"frames", 0, kMaxFramesPerCommand, "a whole number from 0 to 10000000"},
};

// Returns one argument for each option in table order, whatever order the line uses, so a reader
// can go by position. `drive frames=60 steer=0.5` gives the texts 0, 0, 0.5, 0, 60.
std::vector<Arg> parseDrive(std::span<const Token> tokens) {
    std::vector<Arg> args(kDriveOptions.size());
    std::array<bool, kDriveOptions.size()> given{};
    for (std::size_t i = 0; i < kDriveOptions.size(); ++i)
        args[i].text = "0";
    for (const Token& token : tokens) {
        auto eq = token.text.find('=');
        if (token.quoted || eq == std::string::npos)
            throw Bad{quote(token.text) + " is not an option such as steer=0.5"};
        std::string_view key = std::string_view(token.text).substr(0, eq);
        std::string_view value = std::string_view(token.text).substr(eq + 1);
        std::size_t i = 0;
        // Running off the end of the table means the key is unknown; the check after the loop must
        // come before the entry is used.
        while (i < kDriveOptions.size() && kDriveOptions[i].key != key)
            ++i;
        if (i == kDriveOptions.size())
            throw Bad{"unknown option " + quote(key) + " (throttle, brake, steer, handbrake or frames)"};
        const DriveOption& option = kDriveOptions[i];
        if (given[i]) throw Bad{"option " + std::string(key) + " given twice"};
        given[i] = true;
        Arg& arg = args[i];
        arg.text = std::string(value);
        if (option.flag) {
            try {
                // Replaces the whole argument, so a given handbrake has the text `true` or
                // `false`. The error is caught and thrown anew because the one from `parseArg`
                // does not name the option.
                arg = parseArg("BOOL", Token{std::string(value), false});
            } catch (const Bad&) {
                throw Bad{std::string(key) + "= takes " + std::string(option.takes) + ", not " +
                          quote(value)};
            }
            continue;
        }
        auto number = parseDouble(value);
        // Numbers are read as floating point for all the plain options, so the whole-number rule
        // for `frames` needs a test of its own: 60 passes, 60.5 does not.
        bool whole = option.key != "frames" || (number && *number == std::floor(*number));
        if (!number || !whole || *number < option.min || *number > option.max)
            throw Bad{std::string(key) + "= takes " + std::string(option.takes) + ", not " + quote(value)};
        arg.number = *number;
    }
    // The one option without a default. Zero frames are accepted, but they must be written down.
    if (!given.back()) throw Bad{"frames= is missing"};
    return args;
}

std::string usageOf(const VerbSyntax& verb) {
    return verb.usage.empty() ? std::string(verb.name)
                              : std::string(verb.name) + " " + std::string(verb.usage);
}

// Leaves out the expected value for `print`, which takes none, so the usage shown matches the verb
// that was typed.
std::string usageOf(Verb verb, const SubjectSyntax& s) {
    std::string out = verb == Verb::Expect ? "expect " : "print ";
    out += s.name;
    if (!s.what.empty()) out += " " + std::string(s.what);
    if (verb == Verb::Expect && !s.value.empty()) out += " " + std::string(s.value);
    return out;
}

// Fills in everything but the verb, which must be set before the call. It adds the usage to its
// own errors, so the caller must not add one again.
void parseSubject(Command& command, std::span<const Token> tokens) {
    // A quoted string straight after `print` is a caption, as in `print "top speed" speed Car`.
    // For `expect` it falls through and is reported as an unknown subject.
    if (command.verb == Verb::Print && !tokens.empty() && tokens[0].quoted) {
        command.caption = tokens[0].text;
        tokens = tokens.subspan(1);
    }
    if (tokens.empty()) throw Bad{"what to " + std::string(verbName(command.verb)) + " is missing"};
    const SubjectSyntax* found = nullptr;
    for (const SubjectSyntax& s : kSubjects)
        if (tokens[0].text == s.name && !tokens[0].quoted) found = &s;
    if (!found)
        throw Bad{"unknown " + std::string(verbName(command.verb)) + " subject " + quote(tokens[0].text)};
    const SubjectSyntax& s = *found;
    bool expect = command.verb == Verb::Expect;
    if ((expect && s.use == Use::PrintOnly) || (!expect && s.use == Use::ExpectOnly))
        throw Bad{"'" + std::string(s.name) + "' cannot be used with " + std::string(verbName(command.verb))};
    command.subject = s.subject;
    tokens = tokens.subspan(1);

    // Everything that can fail from here on has a known subject, so its usage can be shown; the
    // errors above are thrown without one.
    std::size_t whatCount = words(s.what).size();
    std::string usage = usageOf(command.verb, s);
    try {
        // `first` requires that many tokens to exist, so this check has to come before the cut.
        if (tokens.size() < whatCount) throw Bad{"too few arguments"};
        command.args = parseArgs(tokens.first(whatCount), s.what).args;
        tokens = tokens.subspan(whatCount);
        // `print` has no expected value, and the one for `expect trace` stands in the indented
        // lines that `parseScenario` collects afterwards.
        if (!expect || s.subject == Subject::Trace) {
            if (!tokens.empty()) throw Bad{"too many arguments, from " + quote(tokens[0].text)};
            return;
        }
        Expected& e = command.expected;
        // Only `state` and `field` compare as `Auto`, so elsewhere `one-of` is an ordinary word.
        // To expect that very word from these two, put it in quotes.
        if (s.comparison == Comparison::Auto && !tokens.empty() && !tokens[0].quoted &&
            tokens[0].text == "one-of") {
            auto alternatives = tokens.subspan(1);
            // The alternatives do not go through `parseArgs`, so the tolerance is taken off here
            // by the same rule. `one-of 1 2 ~0.1` leaves the alternatives 1 and 2 with a tolerance
            // of 0.1.
            if (!alternatives.empty() && !alternatives.back().quoted &&
                alternatives.back().text.starts_with('~')) {
                auto tol = parseDouble(std::string_view(alternatives.back().text).substr(1));
                if (!tol || *tol < 0)
                    throw Bad{quote(alternatives.back().text) + " is not a tolerance such as ~0.01"};
                e.tolerance = *tol;
                alternatives = alternatives.first(alternatives.size() - 1);
            }
            if (alternatives.empty()) throw Bad{"one-of needs the values it may be"};
            for (const Token& alternative : alternatives)
                e.oneOf.push_back(alternative.text);
            // Holds just the first alternative; the full set is in `oneOf`.
            e.text = e.oneOf.front();
            e.words = 1;
            e.comparison = Comparison::Auto;
            return;
        }
        Parsed value = parseArgs(tokens, s.value);
        // Joins the arguments with single spaces and counts them, so `1 2 3` gives that text and a
        // count of 3. A quoted string counts as one word even if it contains spaces.
        for (const Arg& a : value.args)
            e.text += (e.words++ ? " " : "") + a.text;
        e.comparison = s.comparison;
        // Quotes around a lone value ask for a comparison by text: `"5"` must match as written,
        // while a bare 5 stays `Auto`.
        if (e.comparison == Comparison::Auto && value.args.size() == 1 && value.args[0].quoted)
            e.comparison = Comparison::Text;
        if (value.tolerance) e.tolerance = *value.tolerance;
    } catch (Bad& bad) {
        // The object is caught by reference and passed on with a bare `throw`, so the longer
        // message and any line it carries reach `parseScenario`.
        bad.message += " (usage: " + usage + ")";
        throw;
    }
}

// Expects at least one token; `parseScenario` skips lines that have none.
Command parseCommand(std::span<const Token> tokens) {
    const VerbSyntax* found = nullptr;
    for (const VerbSyntax& v : kVerbs)
        if (tokens[0].text == v.name && !tokens[0].quoted) found = &v;
    if (!found) throw Bad{"unknown command " + quote(tokens[0].text)};
    Command command;
    command.verb = found->verb;
    auto rest = tokens.subspan(1);
    // Handled outside the `try` below, as `parseSubject` has already added the usage and it would
    // appear twice.
    if (found->verb == Verb::Expect || found->verb == Verb::Print) {
        parseSubject(command, rest);
        return command;
    }
    try {
        if (found->verb == Verb::Launch)
            command.launch = parseLaunch(rest);
        else if (found->verb == Verb::Drive)
            command.args = parseDrive(rest);
        else
            command.args = parseArgs(rest, found->usage).args;
    } catch (Bad& bad) {
        bad.message += " (usage: " + usageOf(*found) + ")";
        throw;
    }
    return command;
}

// Reads the line under `expect trace` with the ordinary kinds, so an entry needs a trace kind and
// at least one value. `  store Coins 500` becomes the kind for `store` with the text `Coins 500`.
// Runs of spaces between words shrink to one; spaces inside quotes are kept.
TraceStep parseTraceStep(std::span<const Token> tokens) {
    try {
        Parsed parsed = parseArgs(tokens, "KIND VALUE...");
        TraceStep step;
        step.kind = kTraceKinds[static_cast<std::size_t>(parsed.args[0].number)];
        for (std::size_t i = 1; i < parsed.args.size(); ++i)
            step.text += (i > 1 ? " " : "") + parsed.args[i].text;
        return step;
    } catch (Bad& bad) {
        bad.message += " (an entry of expect trace: KIND TEXT, e.g. '  store Coins 500')";
        throw;
    }
}

// The three verbs named here may stand before the first launch. A new verb needs a launch unless
// it is added to this list.
bool needsLaunch(Verb verb) {
    return verb != Verb::Launch && verb != Verb::Fixture && verb != Verb::SetSetting;
}

}  // namespace

std::string SyntaxError::format() const {
    return fileName + ":" + std::to_string(line) + ": syntax error: " + message;
}

// Searches the parser's own table, so messages use the spelling a scenario is written in. A verb
// without a row gives `?`; `subjectName` works the same way for subjects.
std::string_view verbName(Verb verb) {
    for (const VerbSyntax& v : kVerbs)
        if (v.verb == verb) return v.name;
    return "?";
}

std::string_view subjectName(Subject subject) {
    for (const SubjectSyntax& s : kSubjects)
        if (s.subject == subject) return s.name;
    return "?";
}

// A value outside the table, such as one cast from a stray integer, gives `?` instead of reading
// past the end.
std::string_view handlingPresetName(HandlingPreset preset) {
    auto i = static_cast<std::size_t>(preset);
    return i < kPresetNames.size() ? kPresetNames[i] : "?";
}

// Accepts the exact name or a single digit: `3` and `Drift` are the same preset, while `6` and
// `03` give no result. The upper limit follows the size of the table.
std::optional<HandlingPreset> handlingPresetFromName(std::string_view name) {
    auto i = indexOf(kPresetNames, name);
    if (!i && name.size() == 1 && name[0] >= '0' && name[0] < '0' + static_cast<int>(kPresetNames.size()))
        i = static_cast<std::size_t>(name[0] - '0');
    if (!i) return std::nullopt;
    return static_cast<HandlingPreset>(*i);
}

// Stops at the first error and then returns only that, so a caller does not get the commands read
// before it.
std::variant<Scenario, SyntaxError> parseScenario(std::string_view text, std::string_view fileName) {
    Scenario scenario;
    scenario.fileName = std::string(fileName);
    int lineNumber = 0;
    // The `expect trace` whose indented entries follow, if any.
    constexpr std::size_t noTrace = static_cast<std::size_t>(-1);
    // An index and not a pointer, because the command list may move its elements as it grows.
    std::size_t openTrace = noTrace;
    bool launched = false;
    // Runs when the next command starts and once more at the end of the text. The error names the
    // line of the `expect trace` itself, as the line being read by then is a later one.
    auto closeTrace = [&]() {
        if (openTrace != noTrace && scenario.commands[openTrace].trace.empty())
            throw Bad{"expect trace needs indented entries below it, e.g. '  load city-career 3'",
                      scenario.commands[openTrace].line};
        openTrace = noTrace;
    };
    try {
        // `at` may equal the size, so a last line without a newline is read, and empty text counts
        // as one empty line. When no newline is left, `at` is set to one past the size, which ends
        // the loop.
        for (std::size_t at = 0; at <= text.size();) {
            auto newline = text.find('\n', at);
            std::string_view line =
                text.substr(at, newline == std::string_view::npos ? text.npos : newline - at);
            at = newline == std::string_view::npos ? text.size() + 1 : newline + 1;
            ++lineNumber;
            // Lets files with Windows line endings through; otherwise the carriage return would
            // become part of the last word.
            if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
            std::vector<Token> tokens = tokenize(line);
            // Blank lines and comments are skipped before the indentation is looked at, so they
            // may stand between the entries of a trace without ending it.
            if (tokens.empty()) continue;
            if (line[0] == ' ' || line[0] == '\t') {
                if (openTrace == noTrace)
                    throw Bad{"an indented line belongs under 'expect trace'; commands start at column 1"};
                TraceStep step = parseTraceStep(tokens);
                step.line = lineNumber;
                scenario.commands[openTrace].trace.push_back(std::move(step));
                continue;
            }
            // Comes before the new command is parsed, so an `expect trace` left empty is reported
            // ahead of an error in this line.
            closeTrace();
            Command command = parseCommand(tokens);
            command.line = lineNumber;
            if (needsLaunch(command.verb) && !launched)
                throw Bad{"'" + std::string(verbName(command.verb)) +
                          "' needs a launch: put 'launch' before it"};
            launched = launched || command.verb == Verb::Launch;
            // The size before the push is the index this command is about to get, so this must
            // stay ahead of `push_back`.
            if (command.verb == Verb::Expect && command.subject == Subject::Trace)
                openTrace = scenario.commands.size();
            scenario.commands.push_back(std::move(command));
        }
        // An `expect trace` at the very end of the file has no later command to close it.
        closeTrace();
    } catch (const Bad& bad) {
        // A line of 0 means the error belongs to the line just read.
        return SyntaxError{std::string(fileName), bad.line ? bad.line : lineNumber, bad.message};
    }
    return scenario;
}

}  // namespace tarmac
