/*
 * Flattens the start of a launch into a header's list of text pairs, and rebuilds and applies it
 * for playback. A playback parses the header with startFrom, makes its engine from
 * playbackOptions, and then calls begin on that engine. The options carry seed, date and settings;
 * the saved values, screen and first scene need a living engine and wait for begin. Each key
 * written by headerFor must have its branch in startFrom, since an unknown key refuses the
 * recording.
 */
#include "engine/replay/launch_header.hpp"

#include <charconv>

#include "engine/services/calendars.hpp"
#include "host/float_chars.hpp"

namespace tarmac::replay {
namespace {

// The two keys that end in a dot are prefixes for many entries, the others are whole keys. Neither
// prefix begins the other, so a key matches one branch at most.
constexpr std::string_view kScene = "scene", kScreen = "screen", kDate = "date", kSetting = "set.",
                           kStore = "store.";

template <class T>
bool parseNumber(std::string_view text, T& out) {
    // The number must use up the whole text, so "12x" is refused. Empty text needs its own test
    // because its start is also its end.
    return numberFromChars(text.data(), text.data() + text.size(), out).ptr == text.data() + text.size() &&
           !text.empty();
}

}  // namespace

Header headerFor(const LaunchStart& start) {
    Header header{start.build, start.seed, {}, std::nullopt};
    auto& launch = header.launch;
    // The value reads as set name, space, index. It is split again at the first space, so a set's
    // name must not contain one.
    launch.emplace_back(kScene, std::string(sceneSetName(start.set)) + " " + std::to_string(start.index));
    launch.emplace_back(kScreen, std::to_string(static_cast<int>(start.screen.x)) + "x" +
                                     std::to_string(static_cast<int>(start.screen.y)));
    launch.emplace_back(kDate, start.date);
    for (const auto& [key, value] : start.settings)
        launch.emplace_back(std::string(kSetting) + key, value);
    for (const auto& [key, value] : start.store)
        launch.emplace_back(std::string(kStore) + key, std::to_string(value));
    return header;
}

std::optional<LaunchStart> startFrom(const Header& header, std::string& error) {
    LaunchStart start;
    start.build = header.build;
    start.seed = header.seed;
    // The defaults of LaunchStart already name a scene, so only this flag can tell that the header
    // gave none. A missing screen or date simply keeps its default.
    bool hasScene = false;
    for (const auto& [key, value] : header.launch) {
        const std::string_view k = key;
        if (k == kScene) {
            const auto space = value.find(' ');
            const auto set = sceneSetFromName(std::string_view(value).substr(0, space));
            // The test for a missing space must come before the index is parsed: npos + 1 wraps to
            // 0, and the whole value would be taken for the index.
            if (!set || space == std::string::npos ||
                !parseNumber(std::string_view(value).substr(space + 1), start.index)) {
                error = "the first scene \"" + value + "\" is no scene set and index";
                return std::nullopt;
            }
            start.set = *set;
            hasScene = true;
        } else if (k == kScreen) {
            const auto x = value.find('x');
            int w = 0, h = 0;
            // "1280x720" gives 1280 and 720. Each side must lie between 1 and 16384.
            if (x == std::string::npos || !parseNumber(std::string_view(value).substr(0, x), w) ||
                !parseNumber(std::string_view(value).substr(x + 1), h) || w <= 0 || h <= 0 || w > 16384 ||
                h > 16384) {
                error = "the screen \"" + value + "\" is no width x height";
                return std::nullopt;
            }
            start.screen = {static_cast<float>(w), static_cast<float>(h)};
        } else if (k == kDate) {
            if (!isCalendarDate(value)) {
                error = "the date \"" + value + "\" is no day written YYYY-MM-DD";
                return std::nullopt;
            }
            start.date = value;
        } else if (k.starts_with(kSetting)) {
            // Stripping the prefix undoes headerFor, and entries stay in the header's order.
            start.settings.emplace_back(key.substr(kSetting.size()), value);
        } else if (k.starts_with(kStore)) {
            std::int32_t stored = 0;
            if (!parseNumber(std::string_view(value), stored)) {
                error = "the stored value of " + key.substr(kStore.size()) + ", \"" + value +
                        "\", is no whole number";
                return std::nullopt;
            }
            start.store.emplace_back(key.substr(kStore.size()), stored);
        } else {
            error = "the launch setting \"" + key + "\" is not one this build knows";
            return std::nullopt;
        }
    }
    if (!hasScene) {
        error = "the recording names no first scene";
        return std::nullopt;
    }
    return start;
}

LaunchOptions playbackOptions(const LaunchStart& start, std::filesystem::path contentRoot) {
    LaunchOptions options;
    options.contentRoot = std::move(contentRoot);
    // SQLite's name for a database held in memory, which starts empty and leaves no file behind.
    options.prefsPath = ":memory:";
    options.seed = start.seed;
    options.date = start.date;
    options.settings = start.settings;
    return options;
}

// The order matters: the kept choices are read back from the store, so its values go in first, and
// the screen and scene follow once both are in place.
void begin(Engine& engine, const LaunchStart& start) {
    for (const auto& [key, value] : start.store)
        engine.savedStore().setInt(key, value);
    // The recorded launch began with the choices its store kept from the launch before.
    engine.restoreKeptFields();
    engine.setScreenSize(start.screen);
    engine.loadScene(start.set, start.index);
    engine.applyPendingLoad();
}

}  // namespace tarmac::replay
