/*
 * Tests loading of the scene lists and of the settings, both read from JSON files. The good cases
 * read checked-in fixtures, and the bad ones write their own files into a temporary directory.
 * Failures are checked through the LoadReport that load fills, by place and message, and also
 * through what the object holds afterwards, which must be nothing from the refused file.
 */
#include "engine/content/scene_lists.hpp"

#include <gtest/gtest.h>

#include <fstream>

#include "tests/support/temp_dir.hpp"

namespace tarmac::test {
namespace {

const std::filesystem::path kFixtures = TARMAC_CONTENT_FIXTURES;

// A gap inside a list, an index past its end and a negative index give the same answer, nullopt,
// so callers need no range check of their own.
TEST(SceneListsTest, ReadsTheThreeListsWithGaps) {
    SceneLists lists;
    LoadReport report;
    ASSERT_TRUE(lists.load(kFixtures / "scenes.json", report)) << report.format();
    EXPECT_EQ(lists.file(SceneSet::OpenWorld, 0), std::filesystem::path("scenes/garage.json"));
    EXPECT_EQ(lists.file(SceneSet::OpenWorld, 1), std::nullopt);
    EXPECT_EQ(lists.file(SceneSet::OpenWorld, 2), std::filesystem::path("scenes/depot.json"));
    EXPECT_EQ(lists.file(SceneSet::OpenWorld, 3), std::nullopt);
    EXPECT_EQ(lists.file(SceneSet::OpenWorld, -1), std::nullopt);
    EXPECT_EQ(lists.file(SceneSet::Highway, 1), std::filesystem::path("scenes/yard.json"));
    EXPECT_EQ(lists.list(SceneSet::CityCareer).size(), 1u);

    // The list holds one entry, so placing at index 9 grows it to ten and leaves 1 to 8 as gaps;
    // index 5 stands for those.
    lists.place(SceneSet::CityCareer, 9, "fixture.json");
    EXPECT_EQ(lists.list(SceneSet::CityCareer).size(), 10u);
    EXPECT_EQ(lists.file(SceneSet::CityCareer, 9), std::filesystem::path("fixture.json"));
    EXPECT_EQ(lists.file(SceneSet::CityCareer, 5), std::nullopt);
    // Reading at -1 gives nullopt, but placing there has no slot to grow to and throws.
    EXPECT_THROW(lists.place(SceneSet::CityCareer, -1, "x.json"), std::out_of_range);
}

TEST(SceneListsTest, SetNamesRoundTrip) {
    for (SceneSet set : {SceneSet::OpenWorld, SceneSet::CityCareer, SceneSet::Highway})
        EXPECT_EQ(sceneSetFromName(sceneSetName(set)), set);
    // A name must match in full: "city" is just the start of "city-career" and is refused.
    EXPECT_EQ(sceneSetFromName("city"), std::nullopt);
}

TEST(SceneListsTest, BadListsNameTheFileAndThePlace) {
    TempDir dir;
    // The lists below name this file, so it has to exist; gone.json is never created, which is
    // what its case relies on.
    std::ofstream(dir.file("garage.json")) << "{}";
    const std::string all = R"("city-career": ["garage.json"], "highway": ["garage.json"])";
    // The place is a JSON path for a wrong value, but a line and column when the text doesn't
    // parse. The last case is 16 characters long, so its error lies at column 17, just past the
    // end.
    const struct {
        std::string text;
        const char* where;
        const char* message;
    } cases[] = {
        {"{\"open-world\": [null, \"garage.json\"], " + all + "}", "/open-world",
         "index 0, the garage, is missing"},
        {"{\"open-world\": [], " + all + "}", "/open-world", "index 0"},
        {"{" + all + "}", "/", "the set open-world has no list"},
        {"{\"open-world\": [\"garage.json\"], \"dirt\": [], " + all + "}", "/dirt",
         "unknown scene set 'dirt'"},
        {"{\"open-world\": [\"garage.json\", \"gone.json\"], " + all + "}", "/open-world/1",
         "no scene file 'gone.json'"},
        {"{\"open-world\": [\"garage.json\", 3], " + all + "}", "/open-world/1", "a scene file name or null"},
        {"{\"open-world\": \"garage.json\", " + all + "}", "/open-world", "expected an array"},
        {"[]", "/", "expected an object"},
        {"{\"open-world\": [", "line 1, column 17", "malformed JSON"},
    };
    const std::string file = dir.file("scenes.json");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // load opens the file. Truncating removes the previous case's text.
        std::ofstream(file, std::ios::trunc) << c.text;
        SceneLists lists;
        LoadReport report;
        EXPECT_FALSE(lists.load(file, report));
        bool found = false;
        // One matching error is enough, as a bad file may report several. The message is compared
        // by substring, so its wording around the key phrase can change.
        for (const LoadError& e : report.errors)
            found = found ||
                    (e.file == file && e.where == c.where && e.message.find(c.message) != std::string::npos);
        EXPECT_TRUE(found) << report.format();
        // Holds even where the open-world list itself is good, as in the case with the unknown set
        // 'dirt': a failed load keeps no part of the file.
        EXPECT_TRUE(lists.list(SceneSet::OpenWorld).empty());
    }
}

TEST(SettingsTest, KeepsStringsAndNumbersAsText) {
    Settings settings;
    LoadReport report;
    ASSERT_TRUE(settings.load(kFixtures / "settings.json", report)) << report.format();
    EXPECT_EQ(settings.get("adsGameIdOpenWorld"), "1234567");
    EXPECT_EQ(settings.get("adDelaySeconds"), "2.5");
    EXPECT_EQ(settings.get("bannerDelaySeconds"), "3");
    EXPECT_EQ(settings.get("missing"), "");
    EXPECT_DOUBLE_EQ(settings.number("adDelaySeconds", 0), 2.5);
    EXPECT_DOUBLE_EQ(settings.number("missing", 7), 7);
    // Text that isn't a number makes number return the fallback, just as a missing key does.
    settings.set("adDelaySeconds", "soon");
    EXPECT_DOUBLE_EQ(settings.number("adDelaySeconds", 7), 7);
}

TEST(SettingsTest, RefusesValuesThatAreNotStringsOrNumbers) {
    TempDir dir;
    const std::string file = dir.file("settings.json");
    std::ofstream(file) << R"({"ok": "1", "flag": true, "list": [1]})";
    Settings settings;
    LoadReport report;
    EXPECT_FALSE(settings.load(file, report));
    // Two errors show that loading goes on past the first bad value. This is an assertion because
    // the next lines index into the vector.
    ASSERT_EQ(report.errors.size(), 2u) << report.format();
    EXPECT_EQ(report.errors[0].where, "/flag");
    EXPECT_EQ(report.errors[1].where, "/list");
    // "ok" has a valid value, yet it isn't kept, because the load as a whole failed.
    EXPECT_EQ(settings.get("ok"), "");
}

}  // namespace
}  // namespace tarmac::test
