#pragma once
/// The scene lists of the three sets and the build settings, both from content/.
#include <array>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/content/load_report.hpp"
#include "host/host.hpp"

namespace tarmac {

const char* sceneSetName(SceneSet set);
std::optional<SceneSet> sceneSetFromName(std::string_view name);

/// Which scene file sits at which build index, per set. Index 0 is the garage in every set.
class SceneLists {
public:
    /// Reads content/scenes.json: {"open-world": [...], "city-career": [...], "highway": [...]}, file names
    /// relative to the content root.
    bool load(const std::filesystem::path& file, LoadReport& report);
    /// The scene file at an index, or nothing when the list does not hold it.
    std::optional<std::filesystem::path> file(SceneSet set, SceneIndex index) const;
    /// Puts a file at an index, growing the list with gaps as needed (for test fixtures).
    void place(SceneSet set, SceneIndex index, std::filesystem::path file);
    const std::vector<std::optional<std::filesystem::path>>& list(SceneSet set) const {
        return lists_[static_cast<int>(set)];
    }

private:
    std::array<std::vector<std::optional<std::filesystem::path>>, 3> lists_;
};

/// Build settings: string keys to string values, from content/settings.json, with command-line overrides.
class Settings {
public:
    bool load(const std::filesystem::path& file, LoadReport& report);
    void set(std::string key, std::string value) { values_[std::move(key)] = std::move(value); }
    /// The value, or empty text when unset.
    std::string_view get(std::string_view key) const;
    double number(std::string_view key, double fallback) const;
    const std::map<std::string, std::string, std::less<>>& values() const { return values_; }

private:
    std::map<std::string, std::string, std::less<>> values_;
};

}  // namespace tarmac
