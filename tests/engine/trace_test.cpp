// The host's ordered trace: what the rules did, in the order they did it.
#include <gmock/gmock.h>

#include "engine_fixture.hpp"
#include "host/scene_parts.hpp"

namespace tarmac::test {
namespace {

// Calls one service of the engine after another and compares its trace with the calls, then
// presses a button in different states and looks for the operation's log line. Trace entries
// appear at the moment of the call, so the first test needs no frame, whereas a press needs one to
// take effect.
TEST_F(EngineTest, TraceKeepsStoreWritesPresetsLoadsSoundsAndLogLinesInOrder) {
    SceneObject& a = spawn("A", {});
    SoundSource& horn = engine->world().addPart<SoundSource>(a);
    // Clearing here makes the compared list begin with the first call below.
    engine->trace().clear();

    engine->prefs().setInt("Coins", 500);
    engine->setHandlingPreset(HandlingPreset::Drift);
    horn.play();
    engine->ads().show("video");
    // The load is traced when it is requested, although no frame here carries it out.
    engine->loadScene(SceneSet::Highway, 1);
    engine->log("line");
    engine->browser().open("https://example.org/");

    std::vector<std::string> traced;
    for (const TraceEntry& e : engine->trace().entries())
        traced.push_back(std::string(traceKindName(e.kind)) + " " + e.text);
    EXPECT_THAT(traced,
                ::testing::ElementsAre("store Coins 500", "preset Drift", "sound play A", "ad show video",
                                       "load highway 1", "log line", "browser https://example.org/"));
    EXPECT_EQ(engine->prefs().getInt("Coins"), 500);
    EXPECT_EQ(engine->handlingPreset(), HandlingPreset::Drift);
}

TEST_F(EngineTest, PressHonoursInteractableAndLiveness) {
    // Buttons call operations only when pressed while live and interactable; the press lands in the input
    // step.
    SceneObject& target = spawn("Target", {"Probe"});
    SceneObject& holder = spawn("Button", {});
    MenuButton& button = engine->world().addPart<MenuButton>(holder);
    OperationInfo op{"Ping", [](Behaviour& b) { b.host().log("ping"); }};
    button.target = target.get<Probe>();
    // The button keeps a pointer to the operation, so op has to outlive every frame that may call
    // it.
    button.operation = &op;
    fresh();

    engine->press(button);
    EXPECT_THAT(fresh(), ::testing::IsEmpty()) << "a press waits for the input step";
    frames(1);
    EXPECT_THAT(fresh(), ::testing::Contains("ping"));
    button.setInteractable(false);
    engine->press(button);
    frames(1);
    // The target's Probe is still live and notes its own lines in this frame, so the check is for
    // the missing ping and not for an empty list.
    EXPECT_THAT(fresh(), ::testing::Not(::testing::Contains("ping")));
    // The button is made interactable again so that the inactive holder is the one reason left for
    // refusing the press.
    button.setInteractable(true);
    holder.setActive(false);
    engine->press(button);
    frames(1);
    EXPECT_THAT(fresh(), ::testing::Not(::testing::Contains("ping")));
}

}  // namespace
}  // namespace tarmac::test
