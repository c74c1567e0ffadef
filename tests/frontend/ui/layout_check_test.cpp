// Every screen of the game laid out at every window shape, from the layout itself: the garage in each panel
// state, every driving scene as it starts and with each of its result panels shown, the window's own pause
// menu, settings pages and advertisement card, at six window sizes from 800x480 to 2560x1080. On each, no two
// live buttons (or inputs, or driving buttons) overlap, no label covers one, nothing leaves the window or
// enters the banner strip, and every button is at least a finger wide at 720p. Where the garage shows the car
// being dressed, nothing enters the middle of the window kept for it; the Play menu's middle column stands on
// that middle. The speedometer, *Watch replay* (over a result) and the bar a watched replay shows, drawn by
// the window itself, count as parts too; the bar is checked over every driving scene and its results, where
// a drive watched again plays.
#include <gtest/gtest.h>

#include <cctype>

#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/launch.hpp"
#include "engine/services/diagnostics.hpp"
#include "engine/services/sqlite_prefs_store.hpp"
#include "frontend/driving_controls.hpp"
#include "frontend/scene_view.hpp"
#include "frontend/ui/ad_card.hpp"
#include "frontend/ui/interface_placement.hpp"
#include "frontend/ui/pause_menu.hpp"
#include "frontend/ui/replay_bar.hpp"
#include "frontend/ui/screens.hpp"
#include "frontend/ui/settings_screen.hpp"
#include "frontend/ui/showroom_frame.hpp"
#include "frontend/ui/speedometer.hpp"
#include "game/registry/game_registry.hpp"
#include "host/reflect.hpp"

namespace tarmac::frontend {
namespace {

struct Screen {
    std::string name;
    SceneSet set;
    SceneIndex index;
    /// Operations whose buttons are pressed in turn, each followed by a frame.
    std::vector<const char*> presses;
    /// The garage shows the car being dressed: no part may enter the middle kept for it.
    bool carOnShow = false;
};

std::vector<Screen> garageScreens() {
    return {
        {"Garage", SceneSet::OpenWorld, 0, {}, true},
        {"GaragePaint", SceneSet::OpenWorld, 0, {"OpenBodyColorPanel"}, true},
        {"GarageCustomise", SceneSet::OpenWorld, 0, {"OpenCustomizerPanel"}, true},
        {"GaragePlate", SceneSet::OpenWorld, 0, {"OpenNumberPlatePanel"}, true},
        {"GarageNames", SceneSet::OpenWorld, 0, {"OpenNamesPanel"}, true},
        {"GarageSettings", SceneSet::OpenWorld, 0, {"OpenSettingsPanel"}},
        {"GaragePlay", SceneSet::OpenWorld, 0, {"OpenMapsPanel"}},
        {"GaragePlayCity", SceneSet::OpenWorld, 0, {"OpenMapsPanel", "OpenSinglePlayer"}},
        {"GaragePlayCity2", SceneSet::OpenWorld, 0, {"OpenMapsPanel", "OpenSinglePlayer", "OpenCity2Panel"}},
        {"GaragePlayCareer", SceneSet::OpenWorld, 0, {"OpenMapsPanel", "OpenLevels"}},
        {"GaragePlayCityModes",
         SceneSet::OpenWorld,
         0,
         {"OpenMapsPanel", "OpenSinglePlayer", "OpenCity1Panel", "SelectCity1"}},
        {"GaragePlayHighwayEasy", SceneSet::OpenWorld, 0, {"OpenMapsPanel", "OpenEasyPanel"}},
        {"GaragePlayHighwayModes",
         SceneSet::OpenWorld,
         0,
         {"OpenMapsPanel", "OpenEasyPanel", "SelectEasyM1"}},
        {"GaragePlayOpenWorldCity", SceneSet::OpenWorld, 0, {"OpenMapsPanel", "OpenStuntCityPanel"}},
        {"GaragePlayOpenWorldModes",
         SceneSet::OpenWorld,
         0,
         {"OpenMapsPanel", "OpenStuntCityPanel", "StuntCityM1"}},
        {"GarageShopBody", SceneSet::OpenWorld, 0, {"OpenBodyPanel"}, true},
        {"GarageShopHeadlights", SceneSet::OpenWorld, 0, {"OpenHeadLightPanel"}, true},
        {"GarageShopWindows", SceneSet::OpenWorld, 0, {"OpenWindowPanel"}, true},
        {"GarageShopWheels", SceneSet::OpenWorld, 0, {"OpenWheelsPanel"}, true},
    };
}

/// "city-career" and "04-race-4" as "CityCareer" and "Race4": words joined, leading numbers dropped.
std::string joinedWords(std::string_view text) {
    std::string out;
    bool start = true;
    for (char c : text) {
        if (c == '-' || c == '_') {
            start = true;
        } else if (out.empty() && std::isdigit(static_cast<unsigned char>(c))) {
            continue;
        } else {
            out += start ? static_cast<char>(std::toupper(static_cast<unsigned char>(c))) : c;
            start = false;
        }
    }
    return out;
}

/// The panels the rules show over a drive: a race won or lost, a challenge's result, a highway run over, a
/// fall off the map, a ride stop reached.
constexpr std::string_view kResultPanels[] = {"WinPanel", "LostPanel", "LosePanel", "RaceLostPanel",
                                              "TakeRidePanel"};

void findResultPanels(const SceneObject& object, std::vector<std::string>& out) {
    for (std::string_view name : kResultPanels)
        if (object.name() == name) out.push_back(object.path());
    for (const auto& child : object.children())
        findResultPanels(*child, out);
}

std::unique_ptr<Launch> launchGame(Diagnostics& diagnostics) {
    GameDefinition game{&gameRegistry(), [] { return makeLaunchState(); }};
    LaunchOptions options;
    options.contentRoot = TARMAC_CONTENT_DIR;
    options.prefsPath = ":memory:";
    LoadReport report;
    return Launch::create(game, options, diagnostics, report);
}

/// Every driving scene of the three lists.
std::vector<Screen> drivingScreens() {
    SceneLists lists;
    LoadReport report;
    lists.load(std::filesystem::path(TARMAC_CONTENT_DIR) / "scenes.json", report);
    std::vector<Screen> out;
    for (SceneSet set : {SceneSet::OpenWorld, SceneSet::CityCareer, SceneSet::Highway})
        for (std::size_t i = 1; i < lists.list(set).size(); ++i) {
            auto index = static_cast<SceneIndex>(i);
            std::string stem = lists.file(set, index)->stem().string();
            out.push_back({joinedWords(sceneSetName(set)) + "_" + joinedWords(stem), set, index, {}});
        }
    return out;
}

struct Size {
    float w, h;
};
void PrintTo(const Size& size, std::ostream* out) {
    *out << size.w << "x" << size.h;
}
constexpr Size kSizes[] = {{800, 480}, {1024, 768}, {1280, 720}, {1920, 1080}, {2340, 1080}, {2560, 1080}};

/// One launch brought to a screen, and with `panel` shown after a while when it is given (a result panel).
class Shown {
public:
    explicit Shown(const Screen& screen, const std::string& panel = {})
        : name_(panel.empty() ? screen.name : panel), carOnShow_(screen.carOnShow) {
        launch_ = launchGame(diagnostics_);
        if (!launch_) {
            error_ = "the content does not load";
            return;
        }
        Engine& engine = launch_->engine();
        engine.loadScene(screen.set, screen.index);
        engine.applyPendingLoad();
        for (int i = 0; i < 3; ++i)
            engine.frame(1.0 / 60);
        for (const char* op : screen.presses) {
            MenuButton* button = find(op);
            if (!button) {
                error_ = std::string("no live button calls ") + op;
                return;
            }
            engine.press(*button);
            engine.frame(1.0 / 60);
        }
        // A result panel shows once the drive is under way, after any start count.
        if (!panel.empty()) {
            for (int i = 0; i < 5 * 60; ++i)
                engine.frame(1.0 / 60);
            engine.world().find(panel)->setActive(true);
        }
        screens_.frame(engine, 0, false);
        gatherScene(engine.world(), scene_);
    }

    /// The screen's name, or the panel shown on it.
    const std::string& name() const { return name_; }
    /// The result panels of the scene, by path.
    std::vector<std::string> resultPanels() const {
        std::vector<std::string> out;
        for (const auto& root : launch_->engine().world().roots())
            findResultPanels(*root, out);
        return out;
    }
    const std::string& error() const { return error_; }
    const FrameScene& scene() const { return scene_; }
    bool carOnShow() const { return carOnShow_; }
    /// The buttons the window draws over the scene at `screen`: the pause button of a drive, the garage's way
    /// to the settings screen.
    std::vector<OverlayButton> openers(Vec2 screen) const {
        return screens_.openers(launch_->engine(), screen);
    }

private:
    MenuButton* find(const char* op) {
        gatherScene(launch_->engine().world(), scene_);
        for (Part* p : scene_.interface)
            if (auto* b = dynamic_cast<MenuButton*>(p);
                b && b->interactable() && b->operation && b->operation->name == op)
                return b;
        return nullptr;
    }

    std::string name_, error_;
    bool carOnShow_;
    RecordingDiagnostics diagnostics_;
    std::unique_ptr<Launch> launch_;
    Screens screens_;
    FrameScene scene_;
};

struct Placed {
    std::string what;
    ScreenRect rect;
    bool pressable;
};

std::string describe(const Part& p) {
    std::string out = p.object().path();
    if (const auto* b = dynamic_cast<const MenuButton*>(&p)) out += " \"" + b->caption + "\"";
    if (const auto* l = dynamic_cast<const TextLabel*>(&p)) out += " \"" + l->text() + "\"";
    return out;
}

std::string at(const ScreenRect& r) {
    std::ostringstream out;
    out << "[" << r.x << ", " << r.y << " " << r.w << "x" << r.h << "]";
    return out.str();
}

/// What the window shows at one size: every drawn label, button and input, the driving buttons and the
/// window's own buttons over the scene; or, while a replay of the scene is watched, its bar in place of the
/// driving buttons, the speedometer and the window's buttons.
std::vector<Placed> layOut(const FrameScene& scene, const std::vector<OverlayButton>& openers, Vec2 screen,
                           bool watching = false) {
    InterfacePlacement placement;
    placement.update(scene.interface, screen);
    std::vector<Placed> out;
    for (const Part* p : scene.interface) {
        const auto* label = dynamic_cast<const TextLabel*>(p);
        if (label && label->text().empty()) continue;
        out.push_back({describe(*p), placement.rectOf(*p), !label});
    }
    if (watching) {
        const ReplayBar bar = replayBar({}, screen);
        for (const OverlayButton& b : bar.buttons)
            out.push_back({"replay bar \"" + b.caption + "\"", b.rect, true});
        out.push_back({"replay status", bar.status.rect, false});
        return out;
    }
    if (scene.car && scene.car->canBeControlled)
        for (DriveButton b : kDriveButtons)
            out.push_back({std::string("driving button ") + driveButtonCaption(b),
                           place(driveButtonRect(b), screen), true});
    // Over a result the window offers the replay where the speedometer was.
    if (showsResult(scene))
        out.push_back({"Watch replay", watchReplayButton(screen).rect, true});
    else if (scene.car)
        out.push_back({"speedometer", place(kSpeedometerRect, screen), false});
    for (const OverlayButton& b : openers)
        out.push_back({"window button \"" + b.caption + "\"", b.rect, true});
    return out;
}

using Case = std::tuple<std::size_t, Size>;

std::vector<Screen>& allScreens() {
    static std::vector<Screen> screens = [] {
        std::vector<Screen> out = garageScreens();
        for (Screen& s : drivingScreens())
            out.push_back(std::move(s));
        return out;
    }();
    return screens;
}

class LayoutCheck : public ::testing::TestWithParam<Case> {
protected:
    /// The screen as it starts, then a launch for each of its result panels; kept while the tests of one
    /// screen at every size run.
    const std::vector<std::unique_ptr<Shown>>& shown() {
        static std::string screenName;
        static std::vector<std::unique_ptr<Shown>> states;
        const Screen& screen = allScreens()[std::get<0>(GetParam())];
        if (screenName != screen.name) {
            screenName = screen.name;
            states.clear();
            states.push_back(std::make_unique<Shown>(screen));
            if (states.front()->error().empty())
                for (const std::string& panel : states.front()->resultPanels())
                    states.push_back(std::make_unique<Shown>(screen, panel));
        }
        return states;
    }
};

/// The checks every screen passes: each part inside `within` (the window, or an overlay's panel) and clear of
/// the banner and of `keepClear` (the car on show, when given), each pressable part a finger wide, and no
/// pressable part overlapping another part.
void expectApart(const std::vector<Placed>& parts, Vec2 screen, const ScreenRect& within,
                 const ScreenRect* keepClear) {
    float finger = kFingerSize * uiScale(screen) - 0.01f;
    ScreenRect banner = bannerStrip(screen);
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const Placed& a = parts[i];
        EXPECT_TRUE(inside(a.rect, within)) << a.what << " leaves " << at(within) << " at " << at(a.rect);
        EXPECT_FALSE(overlaps(a.rect, banner)) << a.what << " is under the banner at " << at(a.rect);
        EXPECT_FALSE(keepClear && overlaps(a.rect, *keepClear))
            << a.what << " covers the car on show " << at(*keepClear) << " at " << at(a.rect);
        EXPECT_TRUE(!a.pressable || (a.rect.w >= finger && a.rect.h >= finger))
            << a.what << " is smaller than a finger: " << at(a.rect);
        for (std::size_t j = i + 1; j < parts.size(); ++j) {
            const Placed& b = parts[j];
            if ((a.pressable || b.pressable) && overlaps(a.rect, b.rect))
                ADD_FAILURE() << a.what << " " << at(a.rect) << " overlaps " << b.what << " " << at(b.rect);
        }
    }
}

/// The Play menu lays its middle column (the highway's maps) over the car: it stands on the car's middle,
/// with the other two columns one to each side.
void expectMiddleColumnOnTheCar(const std::vector<Placed>& parts, const ScreenRect& car) {
    for (const Placed& p : parts)
        if (p.what.starts_with("GaragePanels/MapsPanel/Highway/Heading")) {
            EXPECT_NEAR(p.rect.center().x, car.center().x, 1.0f) << p.what << " at " << at(p.rect);
        }
}

TEST_P(LayoutCheck, PartsStayApartInTheWindowAndClearOfTheBanner) {
    Size size = std::get<1>(GetParam());
    Vec2 screen{size.w, size.h};
    ScreenRect window{0, 0, screen.x, screen.y}, car = showroomCarRect(screen);
    for (const auto& s : shown()) {
        SCOPED_TRACE(s->name());
        ASSERT_EQ(s->error(), "");
        const std::vector<Placed> parts = layOut(s->scene(), s->openers(screen), screen);
        expectApart(parts, screen, window, s->carOnShow() ? &car : nullptr);
        expectMiddleColumnOnTheCar(parts, car);
    }
}

/// A drive watched again starts at its scene and ends on its result: the bar shows over both.
class ReplayBarCheck : public LayoutCheck {};

TEST_P(ReplayBarCheck, TheReplayBarStaysClearOfTheSceneItReplays) {
    Size size = std::get<1>(GetParam());
    Vec2 screen{size.w, size.h};
    for (const auto& s : shown()) {
        SCOPED_TRACE(s->name());
        ASSERT_EQ(s->error(), "");
        expectApart(layOut(s->scene(), {}, screen, true), screen, {0, 0, screen.x, screen.y}, nullptr);
    }
}

std::string caseName(const ::testing::TestParamInfo<Case>& info) {
    Size size = std::get<1>(info.param);
    return allScreens()[std::get<0>(info.param)].name + "_" + std::to_string(static_cast<int>(size.w)) + "x" +
           std::to_string(static_cast<int>(size.h));
}

INSTANTIATE_TEST_SUITE_P(EveryScreen, LayoutCheck,
                         ::testing::Combine(::testing::Range<std::size_t>(0, allScreens().size()),
                                            ::testing::ValuesIn(kSizes)),
                         caseName);
INSTANTIATE_TEST_SUITE_P(EveryDrivingScreen, ReplayBarCheck,
                         ::testing::Combine(::testing::Range<std::size_t>(garageScreens().size(),
                                                                          allScreens().size()),
                                            ::testing::ValuesIn(kSizes)),
                         caseName);

/// The window's own screens over the game, each as it lays itself out for a window size.
struct Overlay {
    std::string name;
    std::function<OverlayScreen(Vec2)> layOut;
};

std::vector<Overlay> overlays() {
    std::vector<Overlay> out{
        {"PauseMenu", [](Vec2 size) { return PauseMenu{}.screen(size); }},
        {"AdCard", [](Vec2 size) { return AdCard::screen(size, "interstitial", 5); }},
    };
    for (const auto& entry : SettingsScreen::kPages)
        out.push_back({"Settings" + std::string(entry.second), [page = entry.first](Vec2 size) {
                           static RecordingDiagnostics diagnostics;
                           static std::unique_ptr<SqlitePrefsStore> store =
                               SqlitePrefsStore::open(":memory:", diagnostics);
                           static PlayerSettings settings(*store, diagnostics);
                           SettingsScreen shown;
                           shown.show();
                           shown.showPage(page);
                           return shown.screen(size, settings);
                       }});
    return out;
}

using OverlayCase = std::tuple<std::size_t, Size>;
class OverlayCheck : public ::testing::TestWithParam<OverlayCase> {};

TEST_P(OverlayCheck, PartsStayApartInsideThePanelAndClearOfTheBanner) {
    Size size = std::get<1>(GetParam());
    Vec2 screen{size.w, size.h};
    OverlayScreen shown = overlays()[std::get<0>(GetParam())].layOut(screen);
    EXPECT_TRUE(inside(shown.panel, safeArea(screen))) << "the panel " << at(shown.panel);
    std::vector<Placed> parts;
    if (!shown.title.empty()) parts.push_back({"title", titleRect(shown, screen), false});
    for (const OverlayText& t : shown.texts)
        parts.push_back({"text \"" + t.text + "\"", t.rect, false});
    for (const OverlayButton& b : shown.buttons)
        parts.push_back({"button \"" + b.caption + "\"", b.rect, true});
    expectApart(parts, screen, shown.panel, nullptr);
}

std::string overlayName(const ::testing::TestParamInfo<OverlayCase>& info) {
    Size size = std::get<1>(info.param);
    return overlays()[std::get<0>(info.param)].name + "_" + std::to_string(static_cast<int>(size.w)) + "x" +
           std::to_string(static_cast<int>(size.h));
}

INSTANTIATE_TEST_SUITE_P(EveryOverlay, OverlayCheck,
                         ::testing::Combine(::testing::Range<std::size_t>(0, overlays().size()),
                                            ::testing::ValuesIn(kSizes)),
                         overlayName);

}  // namespace
}  // namespace tarmac::frontend
