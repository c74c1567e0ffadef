/*
 * Checks single content files with `ContentLibrary::check`, which judges a scene or a template
 * without setting the scene running. Its answer and the report say different things: a field left
 * unbound goes into `report.unbound` and the check still passes, while a real fault goes into
 * `report.errors` and fails it. Tests that check several files empty the shared report in between.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/content/content_library.hpp"
#include "tests/content/fixture_registry.hpp"

namespace tarmac::test {
namespace {

const std::filesystem::path kFixtures = TARMAC_CONTENT_FIXTURES;

class CheckTest : public ::testing::Test {
protected:
    FixtureWorld scratch;
    ContentLibrary library{kFixtures, fixtureRegistry()};
    LoadReport report;
};

TEST_F(CheckTest, ListsEachUnboundFieldAndFamilyElementWithoutRunningGameCode) {
    EXPECT_TRUE(library.check("scenes/checkme.json", scratch.world, report)) << report.format();
    const std::string gauge = "scenes/checkme.json /objects/0/behaviours/1: Gauge.";
    // The whole list is compared, so its order counts too. Score2 is missing between Score1 and
    // Score3: a family is listed element by element, and a bound element drops out alone.
    EXPECT_EQ(report.unbound, (std::vector<std::string>{
                                  "scenes/checkme.json /objects/0/behaviours/0: Switch.Owner",
                                  gauge + "Peer",
                                  gauge + "C1HL1",
                                  gauge + "C1HL2",
                                  gauge + "C2HL1",
                                  gauge + "C2HL2",
                                  gauge + "C3HL1",
                                  gauge + "C3HL2",
                                  gauge + "Score1",
                                  gauge + "Score3",
                                  gauge + "Paints",
                              }));
    // Behaviours that wake write a line to the host's log, so an empty log means that none did.
    EXPECT_TRUE(scratch.host.lines.empty());
    for (const auto& root : scratch.world.roots())
        EXPECT_FALSE(root->live());
}

TEST_F(CheckTest, UnboundFieldsOfTemplateInstancesNameTheTemplateOnce) {
    EXPECT_TRUE(library.check("scenes/garage.json", scratch.world, report)) << report.format();
    const std::string line = "templates/car.json /behaviours/0: Gauge.Count";
    // The scene holds four cars made from this template, yet the line may appear only once.
    EXPECT_EQ(std::count(report.unbound.begin(), report.unbound.end(), line), 1);
    // Bound in one instance's override only would still list it; here the override binds it in all four.
    EXPECT_EQ(std::count(report.unbound.begin(), report.unbound.end(),
                         "templates/car.json /children/2/behaviours/0: Switch.On"),
              0);
    EXPECT_TRUE(scratch.host.lines.empty());
}

TEST_F(CheckTest, ChecksATemplateFileOnItsOwn) {
    // Its "/Menu" paths lead into whichever scene instantiates it, so they are not checked here.
    EXPECT_TRUE(library.check("templates/crate.json", scratch.world, report)) << report.format();
    EXPECT_NE(std::find(report.unbound.begin(), report.unbound.end(),
                        "templates/crate.json /behaviours/0: Gauge.Count"),
              report.unbound.end());

    // Numbers and texts from vars are checked with the defaults the template's root gives.
    report = {};
    EXPECT_TRUE(library.check("templates/sign.json", scratch.world, report)) << report.format();

    // Emptied again so that the exact error count below speaks of this file alone.
    report = {};
    EXPECT_FALSE(library.check("templates/broken.json", scratch.world, report));
    ASSERT_EQ(report.errors.size(), 1u) << report.format();
    EXPECT_EQ(report.errors[0].file, "templates/broken.json");
    EXPECT_EQ(report.errors[0].where, "/behaviours/0/fields/Nope");

    report = {};
    EXPECT_FALSE(library.check("templates/loop_a.json", scratch.world, report));
    // The chain starts and ends at the file being checked, so it shows the whole circle.
    EXPECT_NE(report.format().find("includes itself: loop_a -> loop_b -> loop_a"), std::string::npos)
        << report.format();
}

TEST_F(CheckTest, RefusesAFileThatIsNeitherSceneNorTemplate) {
    EXPECT_FALSE(library.check("bad/not_a_scene.json", scratch.world, report));
    ASSERT_EQ(report.errors.size(), 1u);
    EXPECT_EQ(report.errors[0].file, "bad/not_a_scene.json");
    EXPECT_NE(report.errors[0].message.find("neither a scene"), std::string::npos);

    report = {};
    EXPECT_FALSE(library.check("bad/unknown_field.json", scratch.world, report));
    // `at` throws on an empty list, which GoogleTest records as a failure, where `[0]` would be
    // undefined behaviour.
    EXPECT_EQ(report.errors.at(0).where, "/objects/0/behaviours/0/fields/Nope");
}

}  // namespace
}  // namespace tarmac::test
