/*
 * Builds a launch in dependency order: content, scene lists and settings first, then the services
 * that read those settings, and last the engine, which takes the lists, settings and services by
 * move. Raw pointers to the store and the default browser opener are kept aside, because both are
 * still needed after their owners have moved on.
 */
#include "engine/core/launch.hpp"

#include "engine/services/calendars.hpp"
#include "engine/services/local_ad_kit.hpp"
#include "engine/services/sqlite_prefs_store.hpp"
#include "engine/services/system_browser_opener.hpp"

namespace tarmac {

std::unique_ptr<Launch> Launch::create(const GameDefinition& game, const LaunchOptions& options,
                                       Diagnostics& diagnostics, LoadReport& report) {
    auto launch = std::unique_ptr<Launch>(new Launch);
    launch->content_ = std::make_unique<ContentLibrary>(options.contentRoot, *game.registry);

    SceneLists lists;
    Settings settings;
    lists.load(options.contentRoot / "scenes.json", report);
    settings.load(options.contentRoot / "settings.json", report);
    // Checked after both loads, so one report covers both files. The launch dropped here has no
    // engine yet, which its destructor allows for.
    if (!report.ok()) return nullptr;
    // Overrides go in before the ad delays are read below, so `--set ads.initDelay=0` takes
    // effect.
    for (const auto& [key, value] : options.settings)
        settings.set(key, value);

    std::string prefsPath =
        options.prefsPath.empty() ? SqlitePrefsStore::defaultPath(diagnostics) : options.prefsPath;
    auto prefs = SqlitePrefsStore::open(prefsPath, diagnostics);
    // Taken before `prefs` is moved into the services; the scene-load hook and `Launch::store` use
    // it from then on.
    SqlitePrefsStore* store = prefs.get();
    launch->store_ = store;

    EngineServices services;
    services.prefs = std::move(prefs);
    services.ads = std::make_unique<LocalAdKit>(
        AdKitDelays{settings.number("ads.initDelay", 1.0), settings.number("ads.readyDelay", 2.0)});
    // Stays null when the options supply the browser. Otherwise it reaches the opener once the
    // engine exists, since the failure hook needs both.
    SystemBrowserOpener* system = nullptr;
    if (options.browser) {
        services.browser = options.browser();
    } else {
        auto opener = std::make_unique<SystemBrowserOpener>(diagnostics);
        system = opener.get();
        services.browser = std::move(opener);
    }
    if (options.date.empty())
        services.calendar = std::make_unique<SystemCalendar>();
    else
        services.calendar = std::make_unique<FixedCalendar>(options.date);
    services.onSceneLoad = [store] { store->checkpoint(); };
    services.kept = game.kept;

    launch->engine_ =
        std::make_unique<Engine>(*launch->content_, std::move(lists), std::move(settings), game.makeState(),
                                 std::move(services), diagnostics, options.seed);
    // A page that does not open says so on screen, not only in the diagnostics.
    if (system)
        system->setOnFailure(
            [engine = launch->engine_.get()](std::string_view line) { engine->notify(std::string(line)); });
    return launch;
}

}  // namespace tarmac
