/*
 * Feeds scenario text to parseScenario and compares the outcome with what each test expects. Two
 * tables carry most of the checks: one pairs a line with the command it must become, the other
 * pairs a faulty text with the line number and reason of its SyntaxError. The tests at the end
 * cover what a single line can't show: trace blocks, launch options, line endings, empty input and
 * preset names. Texts that should parse go through parseOk, while the error table reads the
 * parser's result directly.
 */
#include <gtest/gtest.h>

#include <ostream>

#include "engine/scenario/scenario.hpp"
#include "tests/support/param_name.hpp"

namespace tarmac {
namespace {

// Unwraps a successful parse. On a syntax error it records a test failure with the formatted error
// and returns an empty Scenario, so the caller keeps running and a caller that indexes commands
// needs to assert their count first.
Scenario parseOk(std::string_view text) {
    auto result = parseScenario(text, "t.scenario");
    if (auto* error = std::get_if<SyntaxError>(&result)) {
        ADD_FAILURE() << error->format();
        return {};
    }
    return std::get<Scenario>(std::move(result));
}

// Reduces arguments to their text, so a whole list can be compared with plain strings in one
// check.
std::vector<std::string> texts(const std::vector<Arg>& args) {
    std::vector<std::string> out;
    for (const Arg& a : args)
        out.push_back(a.text);
    return out;
}

// Rows are filled in field order, so a field added in the middle shifts the values of the rows
// below. The defaults let a row for a command other than expect stop after its arguments.
struct ValidCase {
    const char* line;
    Verb verb;
    // Text after parsing, which can differ from what was written: "preset 3" gives "Drift", and
    // the 1 in "ads-ready video 1" gives "true".
    std::vector<std::string> args;
    /// For expect lines.
    Subject subject = Subject::Active;
    // The words to compare with, joined by single spaces and without quotes or the ~ tolerance. An
    // ordered comparison keeps its operator here, as in ">= 30".
    const char* expected = "";
    Comparison comparison = Comparison::Text;
    // What the parser must fill in when a line has no ~ part. It is checked on expect lines that
    // compare text too.
    double tolerance = 1e-4;
};

class ValidLine : public testing::TestWithParam<ValidCase> {};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ValidCase. A failing case is then shown as its scenario line.
void PrintTo(const ValidCase& c, std::ostream* out) {
    *out << testing::PrintToString(c.line);
}

TEST_P(ValidLine, ParsesIntoItsCommand) {
    const ValidCase& c = GetParam();
    Scenario s = parseOk(std::string("launch\n") + c.line + "\n");
    // Stops here when parsing failed, since commands is then empty and index 1 would be out of
    // range.
    ASSERT_EQ(s.commands.size(), 2u);
    const Command& command = s.commands[1];
    EXPECT_EQ(command.line, 2);
    EXPECT_EQ(command.verb, c.verb);
    EXPECT_EQ(texts(command.args), c.args);
    if (c.verb == Verb::Expect) {
        EXPECT_EQ(command.subject, c.subject);
        EXPECT_EQ(command.expected.text, c.expected);
        EXPECT_EQ(command.expected.comparison, c.comparison);
        EXPECT_DOUBLE_EQ(command.expected.tolerance, c.tolerance);
    }
}

using V = Verb;
using S = Subject;
using C = Comparison;

// Each test is named after its line, and names must be unique within the suite, so two lines that
// reduce to the same name can't both stand here. An expect row shows how a line is split: "expect
// position Car 1 2 3 ~0.5" puts Car in the arguments, "1 2 3" in the expected text and 0.5 in the
// tolerance. For state the quotes matter: 12.5 is compared as Auto, but "12" in quotes as Text.
INSTANTIATE_TEST_SUITE_P(
    Commands, ValidLine,
    testing::Values(
        ValidCase{"fixture city-career 9 fixtures/race.json",
                  V::Fixture,
                  {"city-career", "9", "fixtures/race.json"}},
        ValidCase{"set-setting ads.initDelay 0.5", V::SetSetting, {"ads.initDelay", "0.5"}},
        ValidCase{"load highway 1", V::Load, {"highway", "1"}}, ValidCase{"frames 0", V::Frames, {"0"}},
        ValidCase{"seconds 2.5", V::Seconds, {"2.5"}}, ValidCase{"real-seconds 1", V::RealSeconds, {"1"}},
        ValidCase{"store points -40", V::Store, {"points", "-40"}},
        ValidCase{"state NumberPlateTextMenu.NumberPlateText \"AB 12\"",
                  V::State,
                  {"NumberPlateTextMenu.NumberPlateText", "AB 12"}},
        ValidCase{"preset 3", V::Preset, {"Drift"}},
        ValidCase{"preset SemiArcade", V::Preset, {"SemiArcade"}},
        ValidCase{"call Menu MenuController Car7Select", V::Call, {"Menu", "MenuController", "Car7Select"}},
        ValidCase{"press \"Canvas/Drive Button\"", V::Press, {"Canvas/Drive Button"}},
        ValidCase{
            "type Canvas/Plate \"say \\\"hi\\\" \\\\ bye\"", V::Type, {"Canvas/Plate", "say \"hi\" \\ bye"}},
        ValidCase{"timescale 0", V::TimeScale, {"0"}},
        ValidCase{"move Car 1 -2.5 3e2", V::Move, {"Car", "1", "-2.5", "3e2"}},
        ValidCase{"collide Car Wall", V::Collide, {"Car", "Wall"}},
        // Drive options in any order, the missing ones 0: throttle, brake, steer, handbrake, frames.
        ValidCase{"drive steer=-0.5 frames=60 throttle=1", V::Drive, {"1", "0", "-0.5", "0", "60"}},
        ValidCase{"drive handbrake=1 brake=0.2 frames=0", V::Drive, {"0", "0.2", "0", "true", "0"}},
        ValidCase{"touch 0 began 10 20 0 0 1 moved 5 5 -1 2",
                  V::Touch,
                  {"0", "began", "10", "20", "0", "0", "1", "moved", "5", "5", "-1", "2"}},
        ValidCase{"touch-clear", V::TouchClear, {}},
        ValidCase{"ads-ready video 1", V::AdsReady, {"video", "true"}},
        ValidCase{"ads-initialized false", V::AdsInitialized, {"false"}},
        ValidCase{"trace-clear   # forget the set-up", V::TraceClear, {}},
        ValidCase{"expect active Car1 1", V::Expect, {"Car1"}, S::Active, "true"},
        ValidCase{
            "expect position Car 1 2 3 ~0.5", V::Expect, {"Car"}, S::Position, "1 2 3", C::Numbers, 0.5},
        ValidCase{"expect rotation Car 0 90 0", V::Expect, {"Car"}, S::Rotation, "0 90 0", C::Angles},
        ValidCase{"expect label Canvas/Coins \"500\"", V::Expect, {"Canvas/Coins"}, S::Label, "500"},
        ValidCase{"expect text Plate \"\"", V::Expect, {"Plate"}, S::Text, ""},
        ValidCase{"expect store Coins 500", V::Expect, {"Coins"}, S::Store, "500", C::Numbers},
        ValidCase{"expect state CarTimer.startTimer 12.5 ~0.01",
                  V::Expect,
                  {"CarTimer.startTimer"},
                  S::State,
                  "12.5",
                  C::Auto,
                  0.01},
        ValidCase{"expect state TextOnBackMenu.NameText \"12\"",
                  V::Expect,
                  {"TextOnBackMenu.NameText"},
                  S::State,
                  "12",
                  C::Text},
        ValidCase{"expect field Car Spinner Axis 0 1 0",
                  V::Expect,
                  {"Car", "Spinner", "Axis"},
                  S::Field,
                  "0 1 0",
                  C::Auto},
        ValidCase{"expect preset 4", V::Expect, {}, S::Preset, "Fun"},
        ValidCase{"expect scene city-career 9", V::Expect, {}, S::Scene, "city-career 9"},
        ValidCase{
            "expect scene open-world 0 \"The Garage\"", V::Expect, {}, S::Scene, "open-world 0 The Garage"},
        ValidCase{"expect sound Menu/NextSound played", V::Expect, {"Menu/NextSound"}, S::Sound, "played"},
        ValidCase{"expect count GroundTile 5", V::Expect, {"GroundTile"}, S::Count, "5", C::Numbers},
        ValidCase{"expect speed Car >= 30", V::Expect, {"Car"}, S::Speed, ">= 30", C::Ordered},
        ValidCase{"expect speed Car = 0 ~0.5", V::Expect, {"Car"}, S::Speed, "= 0", C::Ordered, 0.5},
        ValidCase{"expect drifting Car 1", V::Expect, {"Car"}, S::Drifting, "true"},
        ValidCase{"expect no-trace load city-career 3", V::Expect, {"load"}, S::NoTrace, "city-career 3"},
        ValidCase{"print field Car Spinner Axis", V::Print, {"Car", "Spinner", "Axis"}, S::Field},
        ValidCase{"print dump", V::Print, {}, S::Dump}),
    [](const auto& p) { return test::paramName(p.param.line); });

struct ErrorCase {
    const char* text;
    // Counted from 1. An expect trace without entries is reported at its own line, not at the line
    // where the block turns out to be empty.
    int line;
    // A part of the message that must occur somewhere in it, so the rest can be reworded without
    // touching the table.
    const char* message;
};

class InvalidScenario : public testing::TestWithParam<ErrorCase> {};

void PrintTo(const ErrorCase& c, std::ostream* out) {
    *out << testing::PrintToString(c.text);
}

TEST_P(InvalidScenario, GivesTheLineAndTheReason) {
    const ErrorCase& c = GetParam();
    // The name includes a folder to show that errors repeat it in full and don't cut it down to
    // the file name.
    auto result = parseScenario(c.text, "dir/t.scenario");
    auto* error = std::get_if<SyntaxError>(&result);
    // Ends the test when the text parsed after all, because error is null then and the checks
    // below read through it.
    ASSERT_NE(error, nullptr) << c.text;
    EXPECT_EQ(error->line, c.line) << error->format();
    EXPECT_NE(error->message.find(c.message), std::string::npos) << error->format();
    EXPECT_EQ(error->format().rfind("dir/t.scenario:" + std::to_string(c.line) + ": syntax error: ", 0), 0u);
}

// Many rows sit just past a limit. A touch is a finger number, a phase and four numbers, so "0
// began 1 2 3" is one word short of a group of 6. For delta, 0 and 1.0001 are both refused, which
// pins the two ends of (0, 1]. 2026-02-30 has the right shape but is no real day, so the date's
// form alone is not enough.
INSTANTIATE_TEST_SUITE_P(
    Errors, InvalidScenario,
    testing::Values(
        ErrorCase{"launch\nfly away\n", 2, "unknown command 'fly'"},
        ErrorCase{"frames 1\n", 1, "needs a launch"},
        ErrorCase{"launch\nframes\n", 2, "too few arguments (usage: frames COUNT)"},
        ErrorCase{"launch\nframes 1 2\n", 2, "too many arguments, from '2'"},
        ErrorCase{"launch\nframes -1\n", 2, "is not a whole number of 0 or more"},
        ErrorCase{"launch\nframes 1.5\n", 2, "'1.5' is not"},
        ErrorCase{"launch\nstore Coins 99999999999\n", 2, "32-bit"},
        ErrorCase{"launch\nseconds nan\n", 2, "'nan' is not a number"},
        ErrorCase{"launch\nload garage 0\n", 2, "scene set"},
        ErrorCase{"launch\npreset 6\n", 2, "handling preset"},
        ErrorCase{"launch\nexpect active Car maybe\n", 2, "true, false, 1 or 0"},
        ErrorCase{"launch\nexpect colour Car 1 1 1 1\n", 2, "unknown expect subject 'colour'"},
        ErrorCase{"launch\nexpect\n", 2, "what to expect is missing"},
        ErrorCase{"launch\nexpect position Car 1 2\n", 2, "usage: expect position PATH X Y Z [~TOL]"},
        ErrorCase{"launch\nexpect position Car 1 2 3 ~-1\n", 2, "tolerance"},
        ErrorCase{"launch\nexpect label Car ok ~0.1\n", 2, "too many arguments"},
        ErrorCase{"launch\nexpect sound S loud\n", 2, "one of playing|stopped|played"},
        ErrorCase{"launch\nexpect state X\n", 2, "a value is missing"},
        ErrorCase{"launch\nexpect dump\n", 2, "cannot be used with expect"},
        ErrorCase{"launch\nprint no-trace log\n", 2, "cannot be used with print"},
        ErrorCase{"launch\nprint label\n", 2, "too few arguments"},
        ErrorCase{"launch\ntouch 0 began 1 2 3\n", 2, "groups of 6"},
        ErrorCase{"launch\ntouch 0 tapped 1 2 3 4\n", 2, "touch phase"},
        ErrorCase{"launch\ntype Input \"open\n", 2, "unterminated"},
        ErrorCase{"launch\ntype Input \"a\\n\"\n", 2, "backslash"},
        ErrorCase{"launch\ntype Input x\"y\"\n", 2, "quote inside a word"},
        ErrorCase{"launch\ntype Input \"x\"y\n", 2, "followed by a space"},
        ErrorCase{"launch seed=-1\n", 1, "seed= takes"}, ErrorCase{"launch delta=0\n", 1, "delta= takes"},
        ErrorCase{"launch delta=1e300\n", 1, "delta= takes seconds in (0, 1], not '1e300'"},
        ErrorCase{"launch delta=1.0001\n", 1, "delta= takes seconds in (0, 1]"},
        ErrorCase{"launch screen=800\n", 1, "screen= takes WIDTHxHEIGHT"},
        ErrorCase{"launch screen=0x600\n", 1, "screen= takes WIDTHxHEIGHT"},
        ErrorCase{"launch date=2026-02-30\n", 1, "date= takes a day written YYYY-MM-DD, not '2026-02-30'"},
        ErrorCase{"launch\nexpect state Gadget.Flag one-of\n", 2, "one-of needs the values"},
        ErrorCase{"launch\nexpect trace-count boat 1\n", 2, "is not a trace kind (ad, load"},
        ErrorCase{"launch\nexpect gone A 1\n", 2, "too many arguments, from '1'"},
        ErrorCase{"launch seed=1 seed=2\n", 1, "given twice"},
        ErrorCase{"launch physics=no\n", 1, "physics= takes on or off"},
        ErrorCase{"launch\nexpect color Lamp 1 1 1 %1\n", 2, "is not a number"},
        ErrorCase{"launch colour=red\n", 1, "unknown option"}, ErrorCase{"launch fast\n", 1, "not an option"},
        ErrorCase{"launch store=../elsewhere.db\n", 1, "without folders"},
        ErrorCase{"launch store=/tmp/x.db\n", 1, "without folders"},
        ErrorCase{"launch\n  frames 1\n", 2, "indented line"},
        ErrorCase{"launch\ndrive throttle=1\n", 2, "frames= is missing"},
        ErrorCase{"launch\ndrive steer=2 frames=1\n", 2, "steer= takes a number from -1"},
        ErrorCase{"launch\ndrive frames=1.5\n", 2, "frames= takes a whole number"},
        ErrorCase{"launch\ndrive handbrake=on frames=1\n", 2, "handbrake= takes true"},
        ErrorCase{"launch\ndrive gear=2 frames=1\n", 2, "unknown option 'gear'"},
        ErrorCase{"launch\ndrive frames=1 frames=2\n", 2, "given twice"},
        ErrorCase{"launch\ndrive 60\n", 2, "not an option such as steer=0.5"},
        ErrorCase{"launch\nexpect speed Car 30\n", 2, "one of <|<=|=|>=|>"},
        ErrorCase{"launch\nexpect trace\nframes 1\n", 2, "needs indented entries"},
        ErrorCase{"launch\nframes 1\nexpect trace\n# nothing\n", 3, "needs indented entries"},
        ErrorCase{"launch\nexpect trace\n  noise x\n", 3, "trace kind"},
        ErrorCase{"launch\nexpect trace\n  log\n", 3, "a value is missing"},
        ErrorCase{"launch\nexpect trace x\n  log a\n", 2, "too many arguments"}),
    // Several cases share a reason, so the case's place in the table tells them apart.
    [](const auto& p) { return test::paramName(p.param.message) + "_" + std::to_string(p.index); });

// An indented line belongs to the block above it, and the first command that starts at the margin
// closes the block. Blank lines and indented comments inside it neither close it nor become
// entries.
TEST(ScenarioParse, TraceBlockCollectsIndentedEntriesUntilTheNextCommand) {
    Scenario s = parseOk(
        "launch\n"
        "expect trace   # in this order\n"
        "  ad show Interstitial_Android\n"
        "\n"
        "\t# a comment inside the block\n"
        "  log \"Stopped  tracking\"\n"
        "  store Coins 500\n"
        "frames 1\n");
    // The launch, the expect and the frames; the entries are kept inside the expect and don't
    // count as commands.
    ASSERT_EQ(s.commands.size(), 3u);
    const auto& trace = s.commands[1].trace;
    ASSERT_EQ(trace.size(), 3u);
    EXPECT_EQ(trace[0].kind, TraceKind::Ad);
    // The first word of an entry chooses its kind and the words after it form the text.
    EXPECT_EQ(trace[0].text, "show Interstitial_Android");
    EXPECT_EQ(trace[0].line, 3);
    EXPECT_EQ(trace[1].kind, TraceKind::Log);
    // Quotes keep the two spaces between the words.
    EXPECT_EQ(trace[1].text, "Stopped  tracking");
    EXPECT_EQ(trace[2].kind, TraceKind::Store);
    EXPECT_EQ(trace[2].line, 7);
    EXPECT_EQ(s.commands[2].line, 8);
}

// Uses CRLF line endings and leaves the last line without any, so both must end a line properly.
TEST(ScenarioParse, LaunchOptionsCommentsAndLineEndings) {
    Scenario s = parseOk(
        "# set-up\r\n"
        "fixture open-world 1 a.json\r\n"
        "launch store=next.sqlite3 seed=18446744073709551615 delta=0.02\r\n"
        "launch store=:memory: physics=off\r\n"
        "launch");
    ASSERT_EQ(s.commands.size(), 4u);
    EXPECT_EQ(s.commands[0].line, 2);
    // The last word on a CRLF line; a carriage return left in place would show up at its end.
    EXPECT_EQ(s.commands[0].args[2].text, "a.json");
    const LaunchDesc& first = s.commands[1].launch;
    EXPECT_EQ(first.store, "next.sqlite3");
    // The largest unsigned 64-bit value. Reading the seed through a signed integer or a double
    // would fail or change it.
    EXPECT_EQ(first.seed, 18446744073709551615ull);
    // An exact comparison, so the parsed value must be the same double as the literal.
    EXPECT_EQ(first.delta, 0.02);
    // The special name :memory: sets a flag and leaves the file name unset, so the two kinds of
    // store stay apart.
    EXPECT_TRUE(s.commands[2].launch.memoryStore);
    EXPECT_FALSE(s.commands[2].launch.store);
    EXPECT_FALSE(s.commands[2].launch.physics);
    // Physics is on by default, and the physics=off of the launch before doesn't carry over.
    EXPECT_TRUE(s.commands[3].launch.physics);
    // The seed given to the first launch doesn't carry over either.
    EXPECT_FALSE(s.commands[3].launch.seed);
    EXPECT_EQ(s.commands[3].line, 5);
}

// Besides its text an argument holds a number. For a word from a fixed set this is the value of
// the matching enumerator, so the word needn't be looked up again.
TEST(ScenarioParse, ArgumentsCarryTheirValues) {
    Scenario s = parseOk(
        "launch\n"
        "load highway 12\n"
        "touch 3 ended 1.5 2 0 -4\n"
        "expect sound S stopped\n"
        "expect no-trace browser x\n");
    EXPECT_EQ(s.commands[1].args[0].number, static_cast<int>(SceneSet::Highway));
    EXPECT_EQ(s.commands[1].args[1].number, 12);
    EXPECT_EQ(s.commands[2].args[1].number, static_cast<int>(TouchPhase::Ended));
    // Index 5 is the last of the touch's six words, counted from the finger number at index 0.
    EXPECT_EQ(s.commands[2].args[5].number, -4);
    // The state of a sound is what the line compares with, so it goes to the expected part and not
    // into the arguments.
    EXPECT_EQ(s.commands[3].expected.text, "stopped");
    EXPECT_EQ(s.commands[4].args[0].number, static_cast<int>(TraceKind::Browser));
}

// parseOk returns an empty scenario after an error too, but it also fails the test, so a refused
// text can't pass here by accident.
TEST(ScenarioParse, EmptyAndCommentOnlyFilesAreEmptyScenarios) {
    EXPECT_TRUE(parseOk("").commands.empty());
    // The line of three spaces counts as blank; it must not be taken for an indented entry without
    // a block.
    EXPECT_TRUE(parseOk("# nothing\n\n   \n").commands.empty());
}

// Each preset from 0 to 5 must be found both by the name it prints and by its digit. The error
// table covers 6, the first number refused.
TEST(ScenarioParse, PresetNamesRoundTrip) {
    for (int i = 0; i <= 5; ++i) {
        auto preset = static_cast<HandlingPreset>(i);
        EXPECT_EQ(handlingPresetFromName(handlingPresetName(preset)), preset);
        EXPECT_EQ(handlingPresetFromName(std::to_string(i)), preset);
    }
    // Names are case-sensitive: "Drift" is accepted, "drift" is not.
    EXPECT_FALSE(handlingPresetFromName("drift"));
    // Reading this as an ordinary integer would give 1, so the lookup has to insist on the plain
    // digit.
    EXPECT_FALSE(handlingPresetFromName("01"));
}

}  // namespace
}  // namespace tarmac
