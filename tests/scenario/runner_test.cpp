/*
 * Plays short scenarios through the runner and checks its outcome, exit code and printed lines. A
 * test behaviour, Gadget, is registered under the names that scenarios call; its methods go to the
 * host's services, whose effects the scenarios then read back as values or as trace entries. The
 * fixture parses inline text and gives it to a new runner, while the tests of files on disk use a
 * runner directly. Exit code 0 means all held, 1 that something failed, and 2 that a file could
 * not be run through.
 */
#include "engine/scenario/runner.hpp"

#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <sstream>

#include "host/render.hpp"
#include "host/scene_parts.hpp"
#include "host/ui.hpp"
#include "tests/support/param_name.hpp"

namespace tarmac {
namespace {

const std::filesystem::path kFixtures = TARMAC_SCENARIO_FIXTURES;

/// One behaviour that touches every service a scenario can check.
class Gadget final : public Behaviour {
public:
    // The methods below use these handles without a check, so the scene content has to fill in the
    // ones a scenario reaches.
    Handle<TextLabel> Label;
    Handle<SoundSource> Beep;
    Handle<SceneObject> Panel;
    Handle<TextInput> Input;
    Handle<Renderer> Body;
    Vec3 Aim{};
    int Count = 0;
    /// Scene units per scaled second, along z.
    float Speed = 0;
    // Registered as a family that starts at 1, so the elements are Slot1 to Slot3 in scenarios:
    // Slot2 is Slot[1], and Slot4 does not exist.
    std::array<int, 3> Slot{};

    void start() override {
        // Reading the count back from the store is what lets a scenario see whether a store
        // outlived its launch. With nothing stored the scenarios expect 0.
        Count = host().prefs().getInt("count");
        Label->setText(std::to_string(Count));
        host().log("gadget start");
    }
    void update() {
        Vec3 p = object().position();
        p.z += Speed * host().deltaTime();
        object().setPosition(p);
        for (const Touch& t : host().touches())
            if (t.phase == TouchPhase::Began) host().log("touch " + std::to_string(t.fingerId));
    }
    void onTriggerEnter(SceneObject& other) override { host().log("enter " + other.name()); }
    void onTriggerExit(SceneObject& other) override { host().log("exit " + other.name()); }
    void onCollision(SceneObject& other) override { host().log("hit " + other.name()); }

    // The store is written before the sound plays, and TraceEntriesMustComeInOrder relies on that
    // order. The count goes up first, so the first press stores 1.
    void bump() {
        host().prefs().setInt("count", ++Count);
        Label->setText(std::to_string(Count));
        Beep->play();
    }
    // The preset is set before the load is asked for, and the trace shows them in that order. The
    // load takes effect on a later frame: a scenario still finds the old scene right after this
    // call.
    void next() {
        host().setHandlingPreset(HandlingPreset::Drift);
        host().loadScene(SceneSet::CityCareer, 9);
    }
    void open() { host().browser().open("https://example.org/more"); }
    void advert() {
        if (host().ads().isReady("video")) host().ads().show("video");
    }
    void copy() { Label->setText(Input->text()); }
    void hide() { Panel->setActive(false); }
    // The draw comes from the launch's random numbers, which lets the hash test tell one seed from
    // another.
    void roll() { Count = host().randomRange(0, 1000000); }
    /// A pause as a menu makes one: the flag written, the clock and the sound stopped, then the interstitial.
    void pause() {
        // A scenario lists these five effects in this order, so moving a line here breaks its
        // expected trace. The advert comes last and needs to be ready.
        host().launchState().write("Gadget.Flag", "1");
        host().setTimeScale(0);
        host().setAudioPaused(true);
        Panel->setActive(false);
        if (host().ads().isReady("video")) host().ads().show("video");
    }
    // Asking for the material gives Body one of its own, so the colour change does not reach Trim.
    void tint() { Body->material().setColor({0, 0, 1, 1}); }
    // The result of find is used unchecked, so the scene must still hold a Wall.
    void drop() { host().destroy(*object().world().find("Wall"), 0); }
    void measure() {
        const Vec2 size = host().screenSize();
        host().log(std::to_string(static_cast<int>(size.x)) + "x" + std::to_string(static_cast<int>(size.y)));
    }
};

/// Class-level fields of the tests: "Gadget.Flag" (an integer) and "Gadget.Name" (text).
class TestState final : public LaunchState {
public:
    std::vector<std::string> fieldNames() const override { return {"Gadget.Flag", "Gadget.Name"}; }
    std::optional<std::string> read(std::string_view name) const override {
        auto it = values_.find(std::string(name));
        if (it == values_.end()) return std::nullopt;
        return it->second;
    }
    // Refuses a name it does not hold, so a write cannot add a field, and refuses a Flag with any
    // character besides digits and minus: "many" fails at its first letter. The old value stays on
    // a refusal.
    bool write(std::string_view name, std::string_view value) override {
        auto it = values_.find(std::string(name));
        if (it == values_.end()) return false;
        if (name == "Gadget.Flag" && value.find_first_not_of("-0123456789") != std::string_view::npos)
            return false;
        it->second = std::string(value);
        return true;
    }

private:
    std::map<std::string, std::string> values_{{"Gadget.Flag", "0"}, {"Gadget.Name", ""}};
};

class RunnerTest : public testing::Test {
protected:
    RunnerTest() {
        registry.add<Gadget>("Gadget", [](ClassBuilder<Gadget>& c) {
            c.field("Label", &Gadget::Label);
            c.field("Beep", &Gadget::Beep);
            c.field("Panel", &Gadget::Panel);
            c.field("Input", &Gadget::Input);
            c.field("Body", &Gadget::Body);
            c.field("Aim", &Gadget::Aim);
            c.field("Count", &Gadget::Count);
            c.field("Speed", &Gadget::Speed);
            c.family("Slot{n}", &Gadget::Slot, 1);
            c.operation("Bump", &Gadget::bump);
            c.operation("Next", &Gadget::next);
            c.operation("Open", &Gadget::open);
            c.operation("Advert", &Gadget::advert);
            c.operation("Copy", &Gadget::copy);
            c.operation("Hide", &Gadget::hide);
            c.operation("Roll", &Gadget::roll);
            c.operation("Pause", &Gadget::pause);
            c.operation("Tint", &Gadget::tint);
            c.operation("Drop", &Gadget::drop);
            c.operation("Measure", &Gadget::measure);
        });
        options.contentRoot = kFixtures / "content";
    }

    // The definition points at the fixture's registry, which must outlive the runner. The factory
    // makes a new TestState when called, so field values can start over.
    GameDefinition game() const {
        return {&registry, [] { return std::make_unique<TestState>(); }};
    }

    /// Plays scenario text as if it were a file in the fixtures folder.
    Outcome play(std::string_view text) {
        out.str("");
        auto parsed = parseScenario(text, "inline.scenario");
        // Text that does not parse is a fault of the test itself, so it is reported as one here
        // and nothing is run.
        if (auto* error = std::get_if<SyntaxError>(&parsed)) {
            ADD_FAILURE() << error->format();
            return {0, 0, 2};
        }
        // A new runner is made for each call, so options changed between two calls take effect.
        // kFixtures is the folder in which fixture names in the text are looked up.
        return ScenarioRunner(game(), options, out).run(std::get<Scenario>(parsed), kFixtures);
    }

    ClassRegistry registry;
    ScenarioOptions options;
    std::ostringstream out;
};

// UI/Locked is not interactable, so pressing it leaves the count at 1. The bulb hangs one unit
// from the lamp: a turn of 90 degrees puts it at 1 2 3 plus 1 0 0, and after the move and the
// opposite turn it is at -1 0 0, with a small tolerance for rounding. The five log lines are the
// start, three contacts and touch 4; touch 5 is stationary and not logged.
TEST_F(RunnerTest, CommandsActAndExpectationsHold) {
    Outcome o = play(R"(launch
load open-world 0
expect scene open-world 0 gadget
frames 1
expect label UI/Count "0"
expect log "gadget start"
press UI/Bump
press UI/Locked
expect label UI/Count "1"
expect store count 1
expect sound Beep playing
expect sound Beep played
type UI/Name "Ann \"A\" Lee"
expect input UI/Name "Ann \"A\" Lee"
expect label UI/Count "Ann \"A\" Lee"
store count 40
expect store count 40
state Gadget.Name "two words"
expect state Gadget.Name "two words"
state Gadget.Flag 3
expect state Gadget.Flag 3.00001 ~0.001
preset Fun
expect preset 4
call Gadget Gadget Hide
expect active UI/Panel false
expect live UI/Panel false
expect active UI true
expect field Gadget Gadget Slot2 7
expect field Gadget Gadget Slot3 0
expect field Gadget Gadget Label UI/Count
expect interactable UI/Locked false
expect intensity Lamp 2.5
expect text Plate "AB 12"
expect position Lamp/Bulb 2 2 3
expect rotation Lamp 0 90 0
move Lamp 0 0 0
rotate Lamp 0 -90 0
expect position Lamp/Bulb -1 0 0 ~1e-5
expect rotation Lamp 0 270 0
trigger-enter Gadget Wall
trigger-exit Gadget Wall
collide Wall Gadget
expect trace
  log "enter Wall"
  log "exit Wall"
  log "hit Wall"
touch 4 began 10 20 0 0 5 stationary 1 1 0 0
frames 1
expect log "touch 4"
expect log-count 5
touch-clear
ads-ready video 1
call Gadget Gadget Advert
expect ads "show video -> 1"
call Gadget Gadget Open
expect browser "https://example.org/more"
expect count Gadget 1
timescale 0.25
expect timescale 0.25
expect host-errors 0
)");
    EXPECT_EQ(out.str(), "");
    EXPECT_EQ(o.exitCode, 0);
    EXPECT_EQ(o.failed, 0);
    // One for each expect line; the trace block counts once, however many entries it lists.
    EXPECT_EQ(o.passed, 34);
}

// Three frames at the default 1/60 second give 0.05. Two presses write "count 1" and "count 2", so
// the store has two entries but "count 2" appears once. The trace is cleared before Pause so that
// its counts cover the pause alone. Tile indexes start at 0, so with two tiles Tile[1] is the last
// and Tile[2] is gone.
TEST_F(RunnerTest, CountsClockCopiesAndTheOrderOfWhatAPauseDoes) {
    Outcome o = play(R"(launch screen=800x600
load open-world 0
frames 3
expect time 0.05
expect trace-count ad 0
expect no-trace store
press UI/Bump
press UI/Bump
expect entry-count sound "play Beep" 2
expect trace-count store 2
expect entry-count store "count 2" 1
expect no-trace browser
call Gadget Gadget Open
expect trace-count browser 1
state Gadget.Flag 0
timescale 2
trace-clear
ads-ready video 1
call Gadget Gadget Pause
expect trace
  state Gadget.Flag 1
  timescale 0
  audio paused
  active UI/Panel false
  ad show video
expect trace-count state 1
expect trace-count timescale 1
expect state Gadget.Flag one-of 0 1
expect state Gadget.Name one-of "" none
expect own-material Body false
call Gadget Gadget Tint
expect own-material Body true
expect material Body Paint
expect color Body 0 0 1 1
expect color Trim 1 0 0 1
expect objects Tile 2
expect position Tiles/Tile[1] 0 0 2
expect gone Tiles/Tile[2]
call Gadget Gadget Drop
expect gone Wall
call Gadget Gadget Measure
expect log "800x600"
expect field Gadget Gadget Aim 0 0 0
field Gadget Gadget Aim 1 -2.5 3
expect field Gadget Gadget Aim 1 -2.5 3
field Gadget Gadget Speed 4
expect field Gadget Gadget Speed 4
)");
    EXPECT_EQ(out.str(), "");
    EXPECT_EQ(o.exitCode, 0);
    EXPECT_EQ(o.failed, 0);
}

// All five expectations fail, which also shows that one failure does not stop those after it.
// Where no tolerance is written, the message gives the default of 1e-04.
TEST_F(RunnerTest, NewerExpectationsSayWhatTheyFound) {
    Outcome o = play(
        "launch\n"
        "load open-world 0\n"
        "frames 1\n"
        "expect entry-count log \"gadget start\" 2\n"
        "expect no-trace log\n"
        "expect state Gadget.Flag one-of 2 3\n"
        "expect gone Wall\n"
        "expect objects Tile 3\n");
    EXPECT_EQ(out.str(),
              "inline.scenario:4: expect entry-count log \"gadget start\": expected 2 (within 1e-04), got 1\n"
              "inline.scenario:5: expect no-trace log: the trace holds \"log gadget start\"\n"
              "inline.scenario:6: expect state Gadget.Flag: expected one of 2 or 3 (within 1e-04), got 0\n"
              "inline.scenario:7: expect gone Wall: \"Wall\" is still in the scene\n"
              "inline.scenario:8: expect objects Tile: expected 3 (within 1e-04), got 2\n");
    EXPECT_EQ(o.failed, 5);
}

TEST_F(RunnerTest, FailedExpectationNamesFileLineAndBothValuesAndTheFileGoesOn) {
    Outcome o = play(
        "launch\n"
        "load open-world 0\n"
        "frames 1\n"
        "expect label UI/Count \"5\"\n"
        "expect position Lamp 1 2 4 ~0.5\n"
        "expect store count 0\n");
    // The z values 4 and 3 differ by 1, more than the 0.5 allowed. The last expectation passes and
    // prints nothing.
    EXPECT_EQ(out.str(),
              "inline.scenario:4: expect label UI/Count: expected \"5\", got \"0\"\n"
              "inline.scenario:5: expect position Lamp: expected 1 2 4 (within 0.5), got 1 2 3\n");
    EXPECT_EQ(o.exitCode, 1);
    EXPECT_EQ(o.failed, 2);
    EXPECT_EQ(o.passed, 1);
}

struct RuntimeErrorCase {
    const char* commands;
    const char* message;
    /// The line that fails.
    int line = 3;
};

class RuntimeError : public RunnerTest, public testing::WithParamInterface<RuntimeErrorCase> {};

void PrintTo(const RuntimeErrorCase& c, std::ostream* out) {
    *out << testing::PrintToString(c.commands);
}

TEST_P(RuntimeError, IsAFailureWithItsLineAndNotACrash) {
    // The closing expectation holds, so one failure and one pass together show that the error was
    // counted once and the run went on.
    Outcome o =
        play(std::string("launch\nload open-world 0\n") + GetParam().commands + "\nexpect store count 0\n");
    EXPECT_EQ(o.exitCode, 1);
    EXPECT_EQ(o.failed, 1);
    EXPECT_EQ(o.passed, 1) << "the file goes on after the error";
    EXPECT_EQ(out.str().rfind("inline.scenario:" + std::to_string(GetParam().line) + ": ", 0), 0u)
        << out.str();
    EXPECT_NE(out.str().find(GetParam().message), std::string::npos) << out.str();
}

// A time scale of 0 would let no scaled second pass, so seconds must be refused and not waited
// for. The frame limit has to catch both a huge whole number and 1e300, which no integer frame
// count could hold.
INSTANTIATE_TEST_SUITE_P(
    Commands, RuntimeError,
    testing::Values(RuntimeErrorCase{"press Nowhere", "no object \"Nowhere\" in the scene"},
                    RuntimeErrorCase{"press Gadget", "object \"Gadget\" has no button part"},
                    RuntimeErrorCase{"expect label UI/Missing \"\"", "no object \"UI/Missing\""},
                    RuntimeErrorCase{"call Gadget Gadget Jump", "Gadget has no operation \"Jump\""},
                    RuntimeErrorCase{"call Wall Gadget Bump", "object \"Wall\" has no Gadget behaviour"},
                    RuntimeErrorCase{"expect field Gadget Gadget Slot4 0", "Gadget has no field \"Slot4\""},
                    RuntimeErrorCase{"expect count Nothing 0", "no behaviour class \"Nothing\""},
                    RuntimeErrorCase{"state Gadget.Missing 1", "no class-level field \"Gadget.Missing\""},
                    RuntimeErrorCase{"state Gadget.Flag many", "\"many\" does not fit Gadget.Flag"},
                    RuntimeErrorCase{"expect ads \"show video -> 1\"",
                                     "expected \"show video -> 1\", got nothing"},
                    RuntimeErrorCase{"expect host-error \"faulty\"", "expected a line containing \"faulty\""},
                    RuntimeErrorCase{"frames 1\nexpect no-trace log \"gadget start\"",
                                     "the trace holds \"log gadget start\"", 4},
                    RuntimeErrorCase{"expect sound Beep played", "the trace holds no \"sound play Beep\""},
                    RuntimeErrorCase{"timescale 0\nseconds 1", "the time scale is 0", 4},
                    RuntimeErrorCase{"frames 2147483647", "that is more than 10 million frames"},
                    RuntimeErrorCase{"real-seconds 1e300", "that is more than 10 million frames"}),
    [](const auto& p) { return test::paramName(p.param.commands); });

TEST_F(RunnerTest, TraceEntriesMustComeInOrder) {
    const char* setup =
        "launch\n"
        "load open-world 0\n"
        "frames 1\n"
        "press UI/Bump\n"
        "call Gadget Gadget Next\n";
    Outcome pass = play(std::string(setup) +
                        "expect trace\n"
                        "  store count 1\n"
                        "  sound play Beep\n"
                        "  preset Drift\n"
                        "  load city-career 9\n");
    EXPECT_EQ(pass.exitCode, 0) << out.str();
    Outcome fail = play(std::string(setup) +
                        "expect trace\n"
                        "  preset Drift\n"
                        "  store count 1\n");
    EXPECT_EQ(fail.exitCode, 1);
    EXPECT_EQ(
        out.str(),
        "inline.scenario:6: expect trace: line 8's \"store count 1\" is not in the trace after line 7's; it "
        "holds 1 entry: \"load city-career 9\"\n");
}

// Commands of the scenario itself leave no trace entry, while the gadget's log line does. Clearing
// the trace also sets the log count back to 0.
TEST_F(RunnerTest, RunnersOwnSetUpIsNotInTheTrace) {
    Outcome o = play(
        "launch\n"
        "load open-world 0\n"
        "store Coins 5\n"
        "preset Racing\n"
        "expect no-trace store \"Coins 5\"\n"
        "expect no-trace preset Racing\n"
        "expect no-trace load \"open-world 0\"\n"
        "frames 1\n"
        "expect trace\n"
        "  log \"gadget start\"\n"
        "trace-clear\n"
        "expect log-count 0\n"
        "expect no-trace log \"gadget start\"\n");
    EXPECT_EQ(o.exitCode, 0) << out.str();
}

TEST_F(RunnerTest, SecondsCountScaledTimeAndRealSecondsCountFrames) {
    // The gadget moves one unit per scaled second.
    Outcome o = play(
        "launch delta=0.02\n"
        "load open-world 0\n"
        "timescale 0.5\n"
        "seconds 1\n"
        "expect position Gadget 0 0 1\n"
        "real-seconds 1\n"
        "expect position Gadget 0 0 1.5\n"
        "frames 10\n"
        "expect position Gadget 0 0 1.6\n");
    EXPECT_EQ(o.exitCode, 0) << out.str();
    EXPECT_EQ(o.passed, 3);
}

TEST_F(RunnerTest, NamedStoreOutlivesTheLaunchAndMemoryDoesNot) {
    // Two presses leave 2 in the named store, and the second launch reads it back into the label.
    // The third launch names no store and starts at 0.
    Outcome o = play(
        "launch store=keep.sqlite3\n"
        "load open-world 0\n"
        "frames 1\n"
        "press UI/Bump\n"
        "press UI/Bump\n"
        "launch store=keep.sqlite3\n"
        "load open-world 0\n"
        "frames 1\n"
        "expect label UI/Count \"2\"\n"
        "launch\n"
        "load open-world 0\n"
        "frames 1\n"
        "expect label UI/Count \"0\"\n");
    EXPECT_EQ(o.exitCode, 0) << out.str();
    // A second run starts from a fresh store folder.
    Outcome again = play(
        "launch store=keep.sqlite3\n"
        "load open-world 0\n"
        "frames 1\n"
        "expect label UI/Count \"0\"\n");
    EXPECT_EQ(again.exitCode, 0) << out.str();
}

TEST_F(RunnerTest, FixtureStandsAtItsIndexInThisAndLaterLaunches) {
    // The scene is still open-world 0 right after Next, and changes on the following frame. Drift
    // survives that load but not the second launch, which shows Simulator; the fixture, declared
    // once before both, is there in each.
    Outcome o = play(
        "fixture city-career 9 race.json\n"
        "launch\n"
        "load open-world 0\n"
        "frames 1\n"
        "call Gadget Gadget Next\n"
        "expect scene open-world 0\n"
        "frames 1\n"
        "expect scene city-career 9 \"race nine\"\n"
        "expect active Finish true\n"
        "expect preset Drift\n"
        "launch\n"
        "load city-career 9\n"
        "expect scene city-career 9\n"
        "expect preset Simulator\n");
    EXPECT_EQ(o.exitCode, 0) << out.str();
}

TEST_F(RunnerTest, FixtureBringsTheTemplatesFolderBesideIt) {
    Outcome o = play(
        "fixture open-world 3 brings_templates/yard.json\n"
        "launch\n"
        "load open-world 3\n"
        "expect intensity Post/Lamp 3\n"
        "expect position Post/Lamp 0 4 0\n");
    EXPECT_EQ(o.exitCode, 0) << out.str();
}

// A scene that cannot be built ends the file with status 2. The last expectation would fail if it
// were reached, so its absence from the output shows that the run stopped.
TEST_F(RunnerTest, ContentThatDoesNotLoadStopsTheFileWithStatus2) {
    Outcome o = play(
        "fixture highway 3 broken.json\n"
        "launch\n"
        "load highway 3\n"
        "expect store count 1\n");
    EXPECT_EQ(o.exitCode, 2);
    EXPECT_EQ(out.str().rfind("inline.scenario:3: load highway 3: the scene did not load:\n", 0), 0u)
        << out.str();
    EXPECT_NE(out.str().find("NoSuchClass"), std::string::npos) << out.str();
    EXPECT_EQ(out.str().find("expect store"), std::string::npos) << "nothing runs after it";

    Outcome missing = play("fixture highway 3 nowhere.json\nlaunch\n");
    EXPECT_EQ(missing.exitCode, 2);
    EXPECT_NE(out.str().find("no fixture file"), std::string::npos) << out.str();

    // An index that is not listed is an ordinary failure with status 1, unlike content that is
    // broken.
    Outcome unlisted = play("launch\nload highway 4\nexpect store count 0\n");
    EXPECT_EQ(unlisted.exitCode, 1);
    EXPECT_EQ(out.str(), "inline.scenario:2: load highway 4: highway has no scene at index 4\n");
}

TEST_F(RunnerTest, LaunchWithBadContentStopsWithStatus2) {
    options.contentRoot = kFixtures / "no-such-content";
    Outcome o = play("launch\nexpect store count 0\n");
    EXPECT_EQ(o.exitCode, 2);
    EXPECT_EQ(out.str().rfind("inline.scenario:1: launch: the launch failed:\n", 0), 0u) << out.str();
}

TEST_F(RunnerTest, FilesOnDiskSyntaxErrorsAndMissingFiles) {
    // This runner is used for several calls and bypasses play, so the test empties the output by
    // hand between them.
    ScenarioRunner runner(game(), options, out);
    std::vector<std::filesystem::path> files{kFixtures / "passing.scenario", kFixtures / "failing.scenario"};
    Outcome both = runner.runAll(files);
    EXPECT_EQ(both.exitCode, 1);
    EXPECT_EQ(out.str(),
              (kFixtures / "failing.scenario").string() +
                  ":4: expect label UI/Count: expected \"3\", got \"0\"\n2 files, 1 passed, 1 failed\n");

    out.str("");
    // A single run prints no closing line of totals; runAll does.
    Outcome syntax = runner.run(kFixtures / "syntax_error.scenario");
    EXPECT_EQ(syntax.exitCode, 2);
    EXPECT_EQ(out.str(),
              (kFixtures / "syntax_error.scenario").string() +
                  ":2: syntax error: 'one' is not a whole number of 0 or more (usage: frames COUNT)\n");

    out.str("");
    std::vector<std::filesystem::path> withMissing{kFixtures / "passing.scenario",
                                                   kFixtures / "absent.scenario"};
    // The missing file is counted as not run and raises the status to 2, though the other file
    // still runs and passes.
    Outcome missing = runner.runAll(withMissing);
    EXPECT_EQ(missing.exitCode, 2);
    EXPECT_EQ(out.str(), (kFixtures / "absent.scenario").string() +
                             ": cannot read the scenario file\n2 files, 1 passed, 0 failed, 1 not run\n");
}

TEST_F(RunnerTest, DumpShowsTheSceneAndHashFollowsTheSeed) {
    options.dump = true;
    ASSERT_EQ(play("launch\nload open-world 0\nframes 1\npress UI/Bump\n").exitCode, 0);
    std::string dump = out.str();
    for (const char* piece :
         {"\"name\": \"gadget\"", "\"class\": \"Gadget\"", "\"Slot2\": \"7\"", "\"Count\": \"1\"",
          "\"Label\": \"UI/Count\"", "\"kind\": \"label\"", "\"text\": \"1\"", "\"interactable\": false",
          "\"playing\": true", "\"intensity\": 2.5", "\"position\": [1, 2, 3]"})
        EXPECT_NE(dump.find(piece), std::string::npos) << piece << " in\n" << dump;

    // The dump is turned off so that the output holds the hash line alone and can be compared
    // whole.
    options.dump = false;
    options.hash = true;
    auto hashOf = [&](const char* launch) {
        play(std::string(launch) + "\nload open-world 0\nframes 1\ncall Gadget Gadget Roll\n");
        return out.str();
    };
    std::string first = hashOf("launch seed=5");
    EXPECT_EQ(first.rfind("inline.scenario: hash ", 0), 0u) << first;
    // The 17 characters after the prefix fit sixteen hex digits of a 64-bit hash and a line break.
    EXPECT_EQ(first.size(), std::string("inline.scenario: hash ").size() + 17);
    EXPECT_EQ(hashOf("launch seed=5"), first);
    EXPECT_NE(hashOf("launch seed=6"), first);
    options.seed = 5;
    EXPECT_EQ(hashOf("launch"), first) << "--seed is the default of launches that give none";
}

}  // namespace
}  // namespace tarmac
