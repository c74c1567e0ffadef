/*
 * Reads two kinds of file: the lists that map a scene set and a build index to a scene file, and
 * flat settings kept as text. Both loads go through readObject, collect their results in local
 * containers, and replace or merge the stored ones only if the file added no error to the report.
 * A failed load therefore leaves the earlier data in place. Within a file, checking goes on after
 * a bad entry, so one run reports as many problems as it can.
 */
#include "engine/content/scene_lists.hpp"

#include <charconv>
#include <stdexcept>

#include "engine/content/json_file.hpp"
#include "engine/services/diagnostics.hpp"
#include "host/float_chars.hpp"

namespace tarmac {

namespace {

// Indexed by the value of SceneSet, so the order must match the enum. The loops and arrays below
// also count on three sets.
constexpr const char* kSetNames[] = {"open-world", "city-career", "highway"};

// Whole numbers are tried first, so they keep every digit: 9223372036854775808 is one past the
// signed range and takes the unsigned branch. If formatting a fraction fails, the text is empty.
std::string numberText(simdjson::dom::element e) {
    if (e.is_int64()) return std::to_string(e.get_int64().value_unsafe());
    if (e.is_uint64()) return std::to_string(e.get_uint64().value_unsafe());
    char buf[32];
    auto [end, ec] = floatToChars(buf, buf + sizeof buf, e.get_double().value_unsafe());
    return std::string(buf, ec == std::errc{} ? end : buf);
}

/// Reads a file whose top level must be an object; reports a missing file, bad JSON or another value.
bool readObject(const std::filesystem::path& file, const std::string& shown, const char* what,
                simdjson::dom::parser& parser, JsonFile& json, simdjson::dom::object& top,
                LoadReport& report) {
    LoadError error;
    if (!json.load(file, shown, parser, error)) {
        report.errors.push_back(std::move(error));
        return false;
    }
    // `top` refers into the document held by `json`, so the caller has to keep `json` alive while
    // it walks the object.
    if (json.root().get_object().get(top) != simdjson::SUCCESS) {
        report.error(shown, "/", std::string("expected an object of ") + what);
        return false;
    }
    return true;
}

}  // namespace

const char* sceneSetName(SceneSet set) {
    return kSetNames[static_cast<int>(set)];
}

// The match is exact, case included.
std::optional<SceneSet> sceneSetFromName(std::string_view name) {
    for (int i = 0; i < 3; ++i)
        if (name == kSetNames[i]) return static_cast<SceneSet>(i);
    return std::nullopt;
}

bool SceneLists::load(const std::filesystem::path& file, LoadReport& report) {
    const std::string shown = file.generic_string();
    // The report may already hold errors from other files, so success is judged by growth, not by
    // whether it is empty.
    const std::size_t before = report.errors.size();
    simdjson::dom::parser parser = makeJsonParser();
    JsonFile json;
    simdjson::dom::object top;
    if (!readObject(file, shown, "scene lists by set", parser, json, top, report)) return false;
    std::array<std::vector<std::optional<std::filesystem::path>>, 3> lists;
    std::array<bool, 3> given{};
    // Entries are checked relative to the folder that holds this file, but stored as written,
    // without that folder.
    const std::filesystem::path contentRoot = file.parent_path();
    for (auto [key, value] : top) {
        std::string where(1, '/');
        where += key;
        auto set = sceneSetFromName(key);
        if (!set) {
            report.error(shown, where,
                         "unknown scene set '" + printable(key) +
                             "' (the sets are open-world, city-career and highway)");
            continue;
        }
        simdjson::dom::array entries;
        if (value.get_array().get(entries) != simdjson::SUCCESS) {
            report.error(shown, where, "expected an array of scene files (null for a gap)");
            continue;
        }
        auto& list = lists[static_cast<int>(*set)];
        given[static_cast<int>(*set)] = true;
        // Counts every entry, gaps included, so messages point at the real position in the array.
        std::size_t index = 0;
        for (simdjson::dom::element entry : entries) {
            std::string at = where + "/" + std::to_string(index++);
            if (entry.is_null()) {
                // A gap still takes a slot, because the position is the build index. With
                // ["a.json", null, "b.json"], index 1 has no file and index 2 is b.json.
                list.emplace_back();
                continue;
            }
            std::string_view name;
            if (entry.get_string().get(name) != simdjson::SUCCESS) {
                report.error(shown, at, "expected a scene file name or null");
                list.emplace_back();
                continue;
            }
            std::filesystem::path path(name);
            // With an error code, a path that cannot be examined counts as no file instead of
            // throwing.
            std::error_code ec;
            if (name.empty() || path.is_absolute() ||
                !std::filesystem::is_regular_file(contentRoot / path, ec))
                report.error(shown, at, "no scene file '" + printable(name) + "' in the content folder");
            list.emplace_back(std::move(path));
        }
    }
    // Tells an absent set from one given as an empty array: the first has no list, the second
    // lacks its garage. Testing for empty first keeps [0] within the list.
    for (int i = 0; i < 3; ++i) {
        if (!given[i])
            report.error(shown, "/", std::string("the set ") + kSetNames[i] + " has no list");
        else if (lists[i].empty() || !lists[i][0])
            report.error(shown, std::string("/") + kSetNames[i], "index 0, the garage, is missing");
    }
    if (report.errors.size() != before) return false;
    lists_ = std::move(lists);
    return true;
}

// An index out of range and a gap both give nullopt, so callers cannot tell them apart.
std::optional<std::filesystem::path> SceneLists::file(SceneSet set, SceneIndex index) const {
    const auto& list = lists_[static_cast<int>(set)];
    if (index < 0 || static_cast<std::size_t>(index) >= list.size()) return std::nullopt;
    return list[static_cast<std::size_t>(index)];
}

// Sets one entry without checking that the file exists, replacing what was there. The list grows
// as needed: index 5 in a list of two makes it six long, with 2 to 4 as gaps.
void SceneLists::place(SceneSet set, SceneIndex index, std::filesystem::path file) {
    if (index < 0) throw std::out_of_range("a build index is never negative");
    auto& list = lists_[static_cast<int>(set)];
    if (list.size() <= static_cast<std::size_t>(index)) list.resize(static_cast<std::size_t>(index) + 1);
    list[static_cast<std::size_t>(index)] = std::move(file);
}

bool Settings::load(const std::filesystem::path& file, LoadReport& report) {
    const std::string shown = file.generic_string();
    const std::size_t before = report.errors.size();
    simdjson::dom::parser parser = makeJsonParser();
    JsonFile json;
    simdjson::dom::object top;
    if (!readObject(file, shown, "settings", parser, json, top, report)) return false;
    std::map<std::string, std::string, std::less<>> read;
    for (auto [key, value] : top) {
        if (value.is_string())
            read[std::string(key)] = std::string(value.get_string().value_unsafe());
        else if (value.is_number())
            read[std::string(key)] = numberText(value);
        else
            report.error(shown, std::string(1, '/').append(key), "a setting is a string or a number");
    }
    if (report.errors.size() != before) return false;
    // Merges: keys in this file override earlier values, and the rest stay.
    for (auto& [key, value] : read)
        values_[key] = std::move(value);
    return true;
}

// A missing key and an empty value look the same. The view points into the stored text, so it must
// not be kept across a later load.
std::string_view Settings::get(std::string_view key) const {
    auto it = values_.find(key);
    return it == values_.end() ? std::string_view{} : std::string_view(it->second);
}

double Settings::number(std::string_view key, double fallback) const {
    std::string_view text = get(key);
    double value = 0;
    auto [end, ec] = floatFromChars(text.data(), text.data() + text.size(), value);
    // The whole text has to be a number: "2.5" gives 2.5, but "2.5s" stops before the end and
    // gives the fallback, as does a missing key.
    return !text.empty() && ec == std::errc{} && end == text.data() + text.size() ? value : fallback;
}

}  // namespace tarmac
