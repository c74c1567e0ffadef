// A suspended engine (the window's pause menu or an advertisement over the game) runs nothing of the scene.
#include <gmock/gmock.h>

#include "engine/services/local_ad_kit.hpp"
#include "engine_fixture.hpp"

namespace tarmac::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Checks what the engine holds back until a frame: everything of the scene while suspended, and
// invoked operations and submitted text until the next input step. The load and the ad kit's start
// are both requested before the suspension, so the 300 frames show one waiting and the other
// completing.
TEST_F(EngineTest, ASuspendedEngineRunsNoStepAndNoClockWhileTheAdKitGetsReady) {
    spawn("W", {"Waiter", "Probe"});
    frames(2);
    fresh();
    double game = engine->time(), real = engine->realTime();
    std::uint64_t frame = engine->frameCount();
    engine->loadScene(SceneSet::CityCareer, 1);
    engine->localAds().initialize("1", true);
    engine->setSuspended(true);
    frames(300);  // six seconds
    EXPECT_THAT(fresh(), IsEmpty()) << "no update, fixed step, routine or load";
    EXPECT_EQ(engine->time(), game);
    EXPECT_EQ(engine->realTime(), real);
    EXPECT_EQ(engine->frameCount(), frame);
    EXPECT_EQ(engine->scene().index, 0) << "the load waits too";
    EXPECT_TRUE(engine->localAds().isInitialized()) << "the ad kit keeps its own clock";

    engine->setSuspended(false);
    frames(1);
    EXPECT_EQ(engine->scene().index, 1);
    // Just the one new frame is added: the six suspended seconds are not caught up.
    EXPECT_NEAR(engine->time(), game + 0.02, 1e-9);
}

// The class is described by hand so that a Probe can carry an operation. Invoking queues the
// operation, and it runs after the start pass, so the behaviour has started by then.
TEST_F(EngineTest, AnInvokedOperationRunsAtTheNextInputStepOnlyWhileItsBehaviourIsLive) {
    ClassInfo cls;
    cls.name = "Counter";
    cls.type = typeid(Probe);
    cls.create = [] { return std::make_unique<Probe>(); };
    OperationInfo hit{"Hit", [](Behaviour& b) { static_cast<Probe&>(b).note("hit"); }};
    SceneObject& a = spawn("A", {});
    Behaviour& b = engine->world().addBehaviour(a, cls);
    fresh();
    engine->invoke(b, hit);
    EXPECT_THAT(fresh(), IsEmpty());
    frames(1);
    EXPECT_THAT(fresh(), ElementsAre("A.start", "A.hit"));
    a.setActive(false);
    engine->invoke(b, hit);
    frames(1);
    EXPECT_THAT(fresh(), IsEmpty());
}

// Each case sets the limit before the text and then after it, and both orders must keep the same
// text. A limit of 0 means none. Length counts characters: the last case types four characters in
// six bytes and keeps three of them, which take five bytes.
TEST(TextInputLength, EveryWriterIsHeldToTheFieldsLength) {
    struct Case {
        const char* name;
        int maxLength;
        std::string typed;
        std::string kept;
    } cases[] = {
        {"cut to length", 5, "AB 1234", "AB 12"},
        {"short text kept", 8, "AB", "AB"},
        {"no limit at 0", 0, std::string(300, 'x'), std::string(300, 'x')},
        {"characters, not bytes", 3, "\xC3\xA9t\xC3\xA9s", "\xC3\xA9t\xC3\xA9"},
    };
    for (const Case& c : cases) {
        TextInput set;
        set.setMaxLength(c.maxLength);
        set.setText(c.typed);
        EXPECT_EQ(set.text(), c.kept) << c.name << ", text after length";
        TextInput later;
        later.setMaxLength(0);
        later.setText(c.typed);
        later.setMaxLength(c.maxLength);
        EXPECT_EQ(later.text(), c.kept) << c.name << ", length after text";
    }
}

TEST_F(EngineTest, TextSubmittedThroughTheEngineKeepsTheFieldsLength) {
    TextInput& input = engine->world().addPart<TextInput>(spawn("Plate", {}));
    input.setMaxLength(4);
    // The submission goes through the engine's queue instead of setText, so the limit must hold on
    // that path too.
    engine->submit(input, "ABCDEFG");
    frames(1);
    EXPECT_EQ(input.text(), "ABCD");
}

}  // namespace
}  // namespace tarmac::test
