/*
 * Gathers the JSON files under the targets, sorts them and hands each one to the checker that its
 * file name selects. The checkers add to one LoadReport, so the loop goes on to the next file
 * after an error is reported. Only at the end are the collected errors printed and the exit status
 * taken from that report.
 */
#include "app/check_command.hpp"

#include <algorithm>
#include <ostream>

#include "engine/content/content_library.hpp"
#include "engine/content/scene_lists.hpp"
#include "engine/core/null_host.hpp"
#include "engine/core/world.hpp"
#include "engine/services/diagnostics.hpp"

namespace tarmac {

namespace {
namespace fs = std::filesystem;

// A file named directly is taken whatever its extension; the .json filter applies only to the
// folder walk. A missing target becomes an error in the report, and the other targets are still
// collected.
void collect(const fs::path& target, std::vector<fs::path>& files, LoadReport& report) {
    std::error_code ec;
    if (fs::is_directory(target, ec)) {
        for (auto& entry : fs::recursive_directory_iterator(target, ec))
            if (entry.is_regular_file() && entry.path().extension() == ".json") files.push_back(entry.path());
    } else if (fs::exists(target, ec)) {
        files.push_back(target);
    } else {
        report.error(target.string(), "", "no such file or folder");
    }
}

/// The scene lists name files that exist.
void checkLists(const fs::path& root, LoadReport& report) {
    SceneLists lists;
    if (!lists.load(root / "scenes.json", report)) return;
    for (SceneSet set : {SceneSet::OpenWorld, SceneSet::CityCareer, SceneSet::Highway}) {
        const auto& list = lists.list(set);
        for (std::size_t i = 0; i < list.size(); ++i) {
            // Entries without a path are passed over, and the rest are resolved against the folder
            // that holds scenes.json. The reported index counts from zero, so a missing third
            // scene is shown as /SET/2.
            if (list[i] && !fs::exists(root / *list[i]))
                report.error((root / "scenes.json").string(),
                             "/" + std::string(sceneSetName(set)) + "/" + std::to_string(i),
                             "scene file '" + list[i]->string() + "' does not exist");
        }
    }
}
}  // namespace

int runCheck(const CheckOptions& options, const ClassRegistry& registry, std::ostream& out) {
    LoadReport report;
    std::vector<fs::path> files;
    std::vector<fs::path> targets = options.targets;
    if (targets.empty()) targets.push_back(options.contentRoot);
    for (const fs::path& t : targets)
        collect(t, files, report);
    // Folder iteration has no specified order, so sorting keeps the output steady between runs.
    // Duplicates stay: a file named twice is checked and counted twice.
    std::sort(files.begin(), files.end());

    ContentLibrary content(options.contentRoot, registry);
    NullHost host;  // checked content builds objects but never attaches them
    World scratch(host, [](const Behaviour&, std::string_view, std::string_view) {});
    for (const fs::path& file : files) {
        std::string name = file.filename().string();
        if (name == "scenes.json") {
            checkLists(file.parent_path(), report);
        } else if (name == "settings.json") {
            Settings settings;
            // The loaded values are dropped with the object; only what load adds to the report
            // matters here.
            settings.load(file, report);
        } else if (name == "materials.json") {
            content.checkMaterials(report);
        } else if (name == "car-models.json") {
            content.checkCarModels(report);
        } else {
            content.check(fs::absolute(file), scratch, report);
        }
    }

    for (const LoadError& e : report.errors)
        out << e.file << ": " << e.where << ": " << e.message << "\n";
    if (options.listUnbound)
        for (const std::string& line : report.unbound)
            out << "unbound: " << line << "\n";
    // Only a count of exactly one stays singular: 1 gives "1 file", 0 gives "0 files".
    auto plural = [](std::size_t n, const char* word) {
        return std::to_string(n) + " " + word + (n == 1 ? "" : "s");
    };
    out << plural(files.size(), "file") << " checked, " << plural(report.errors.size(), "error") << "\n";
    return report.ok() ? 0 : 2;
}

}  // namespace tarmac
