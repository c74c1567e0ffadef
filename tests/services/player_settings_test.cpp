// The player's settings: defaults, what a bad saved value reads as, clamping, stepping, and keeping across
// launches.
#include <gtest/gtest.h>

#include <climits>

#include "engine/services/settings/player_settings.hpp"
#include "engine/services/settings/setting_list.hpp"
#include "engine/services/sqlite_prefs_store.hpp"
#include "tests/support/temp_dir.hpp"

namespace tarmac {
namespace {

// Members are built in the order declared: the store needs the diagnostics, and the settings need
// both. Each test gets a new in-memory store, so no saved value reaches the next one.
class PlayerSettingsTest : public ::testing::Test {
protected:
    RecordingDiagnostics diagnostics;
    std::unique_ptr<SqlitePrefsStore> store = SqlitePrefsStore::open(":memory:", diagnostics);
    PlayerSettings settings{*store, diagnostics};
};

TEST_F(PlayerSettingsTest, AFreshStoreReadsEveryDefault) {
    // The conversion to span gives the three pages one type, so a single loop can cover them.
    for (auto page : {std::span<const SettingDesc* const>(settings::kVolumePage),
                      std::span<const SettingDesc* const>(settings::kGraphicsPage),
                      std::span<const SettingDesc* const>(settings::kControlsPage)})
        for (const SettingDesc* desc : page)
            EXPECT_EQ(settings.get(*desc), desc->fallback) << desc->name;
    EXPECT_TRUE(diagnostics.lines.empty());
}

// Saved numbers are one higher than the value they stand for, so 251 means 250 and a toggle's 3
// means 2. That leaves 0, which the store returns for a missing key, free to mean "not set".
TEST_F(PlayerSettingsTest, ABadSavedValueReadsAsItsDefaultWithOneWarning) {
    struct Case {
        const SettingDesc* desc;
        std::int32_t saved;
    } cases[] = {
        {&settings::masterVolume, 251},        // 250%
        {&settings::masterVolume, 56},         // 55%, between steps
        {&settings::masterVolume, -4},         // below 0
        {&settings::quality, 8},               // no seventh quality
        {&settings::shadows, 3},               // a toggle is 0 or 1
        {&settings::pedalSize, 11},            // below its smallest
        {&settings::engineVolume, INT32_MIN},  // a foreign file's extreme
        {&settings::effectsVolume, INT32_MAX},
    };
    for (const Case& c : cases) {
        // Cleared for each case so that the count below is for this saved value alone.
        // masterVolume comes up three times in a row, so a new bad value must be reported even if
        // its setting was reported before.
        diagnostics.lines.clear();
        // Written straight to the store, because PlayerSettings::set would bring the value into
        // range first.
        store->setInt(PlayerSettings::storeKey(*c.desc), c.saved);
        EXPECT_EQ(settings.get(*c.desc), c.desc->fallback) << c.desc->name << " saved as " << c.saved;
        // The second read must give the default again without adding another warning.
        EXPECT_EQ(settings.get(*c.desc), c.desc->fallback);
        ASSERT_EQ(diagnostics.lines.size(), 1u) << c.desc->name << " is reported once";
        EXPECT_NE(diagnostics.lines[0].text.find("settings." + std::string(c.desc->name)), std::string::npos)
            << diagnostics.lines[0].text;
    }
}

TEST_F(PlayerSettingsTest, SetKeepsValuesInsideTheEntryAndStepWrapsChoices) {
    // Tells a chosen 0 from an unset entry: it is saved as 1, not as the store's 0 for a missing
    // key.
    settings.set(settings::masterVolume, 0);
    EXPECT_EQ(settings.get(settings::masterVolume), 0) << "a volume turned down is not the default";
    settings.set(settings::masterVolume, 130);
    EXPECT_EQ(settings.get(settings::masterVolume), 100);
    settings.set(settings::masterVolume, 44);
    EXPECT_EQ(settings.get(settings::masterVolume), 40) << "onto the nearest step";
    settings.stepValue(settings::masterVolume, -1);
    EXPECT_EQ(settings.get(settings::masterVolume), 30);
    EXPECT_FLOAT_EQ(settings.fraction(settings::masterVolume), 0.3f);

    // Nothing has set renderScale yet, so this steps down from its default, the first choice.
    settings.stepValue(settings::renderScale, -1);
    EXPECT_EQ(settingText(settings::renderScale, settings.get(settings::renderScale)), "100%")
        << "back from Auto wraps to the last choice";
    // Shadows start on, so one step up passes the last choice and wraps round to off.
    settings.stepValue(settings::shadows, 1);
    EXPECT_FALSE(settings.on(settings::shadows));
    EXPECT_TRUE(diagnostics.lines.empty());
}

TEST_F(PlayerSettingsTest, AntiAliasingSavedByTheOnOffSwitchReadsTheSameAndUnsavedReadsAuto) {
    EXPECT_EQ(settingText(settings::antialiasing, settings.get(settings::antialiasing)), "Auto");
    // As the switch stored them: one higher than the value.
    for (auto [saved, reads] : {std::pair{1, "Off"}, {2, "On"}}) {
        // Taking the one away again, 1 gives 0, which is "Off", and 2 gives 1, which is "On".
        store->setInt(PlayerSettings::storeKey(settings::antialiasing), saved);
        EXPECT_EQ(settingText(settings::antialiasing, settings.get(settings::antialiasing)), reads);
    }
    EXPECT_TRUE(diagnostics.lines.empty());
}

TEST(PlayerSettingsLaunches, AValueSetInOneLaunchHoldsInTheNext) {
    test::TempDir dir;
    RecordingDiagnostics diagnostics;
    {
        // This store must close at the end of the block, so that the second open reads what
        // reached the file. The PlayerSettings below is a temporary, so the value can only live on
        // in the store.
        auto store = SqlitePrefsStore::open(dir.file("prefs.sqlite3"), diagnostics);
        PlayerSettings(*store, diagnostics).set(settings::steerLayout, 1);
        store->setInt("Coins", 7);
    }
    auto store = SqlitePrefsStore::open(dir.file("prefs.sqlite3"), diagnostics);
    PlayerSettings settings(*store, diagnostics);
    EXPECT_EQ(settingText(settings::steerLayout, settings.get(settings::steerLayout)), "Slider");
    EXPECT_EQ(store->getInt("Coins"), 7) << "the game's own keys are untouched";
    EXPECT_TRUE(diagnostics.lines.empty());
}

}  // namespace
}  // namespace tarmac
