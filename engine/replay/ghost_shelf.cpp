/*
 * Maps each scene to one file in the folder and replaces that file only with a better attempt. An
 * offer first loads the kept ghost to compare scores, writes the new one to a partial file beside
 * it, renames that into place, and then trims the folder to its budget. The files are the only
 * record: nothing is cached between calls, so each load reads and checks the file anew.
 */
#include "engine/replay/ghost_shelf.hpp"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>
#include <vector>

#include "engine/replay/replay_file.hpp"

namespace tarmac::replay {
namespace fs = std::filesystem;
namespace {

constexpr std::string_view kPrefix = "ghost-", kSuffix = ".tgh";

bool isGhostFile(const fs::path& p) {
    const std::string name = p.filename().string();
    return name.starts_with(kPrefix) && name.ends_with(kSuffix);
}

}  // namespace

fs::path GhostShelf::fileOf(std::string_view scene) const {
    std::string name(kPrefix);
    // Each character that is no letter or digit becomes an underscore, so "Level 1" lives in
    // "ghost-Level_1.tgh". The cast matters because std::isalnum is undefined for negative char
    // values.
    for (char c : scene)
        name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return folder_ / (name + std::string(kSuffix));
}

std::optional<GhostTrack> GhostShelf::load(std::string_view scene, std::string& problem) const {
    const fs::path path = fileOf(scene);
    std::error_code ec;
    const auto size = fs::file_size(path, ec);
    // A missing file ends here with `problem` untouched, so a scene without a ghost is not
    // reported as a fault.
    if (ec) return std::nullopt;
    if (size > GhostLimits::kFileBytes) {
        problem = describe(path.string(), {GhostLimits::kFileBytes, "the file is longer than the limit"});
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto read = readGhost(bytes);
    if (auto* error = std::get_if<ReadError>(&read)) {
        problem = describe(path.string(), *error);
        return std::nullopt;
    }
    auto& track = std::get<GhostTrack>(read);
    if (track.scene != scene) {
        // Byte 9 is where the scene's text begins: eight bytes of magic, then one for the format
        // version.
        problem = path.string() + ": byte 9: the ghost was driven in " + track.scene + ", not " +
                  std::string(scene);
        return std::nullopt;
    }
    // `track` is a reference into the variant, so without the move all its poses would be copied.
    return std::move(track);
}

bool GhostShelf::offer(const GhostTrack& track, std::string& problem) {
    if (track.poses.empty()) return false;
    std::string ignored;
    // A kept file that cannot be read counts as none and is replaced. An equal score keeps the old
    // ghost.
    if (auto kept = load(track.scene, ignored); kept && !track.score.beats(kept->score)) return false;
    const fs::path path = fileOf(track.scene);
    const fs::path partial = fs::path(path).concat(".part");
    std::error_code ec;
    fs::create_directories(folder_, ec);
    const auto bytes = writeGhost(track);
    {
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        // Closing flushes what is still buffered, so the test below also sees a write that fails
        // only at the end.
        out.close();
        if (!out) {
            fs::remove(partial, ec);
            problem = partial.string() + ": could not be written; the ghost kept before stays";
            return false;
        }
    }
    // The new ghost replaces the old in one step, so a failure leaves one of them whole.
    fs::rename(partial, path, ec);
    if (ec) {
        fs::remove(partial, ec);
        problem = path.string() + ": could not be replaced; the ghost kept before stays";
        return false;
    }
    trim(path);
    return true;
}

void GhostShelf::trim(const fs::path& keep) {
    struct Kept {
        fs::path path;
        fs::file_time_type time;
        std::uintmax_t size;
    };
    std::vector<Kept> ghosts;
    std::uintmax_t total = 0;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder_, ec)) {
        if (!entry.is_regular_file(ec) || !isGhostFile(entry.path())) continue;
        Kept k{entry.path(), entry.last_write_time(ec), entry.file_size(ec)};
        if (ec) continue;
        total += k.size;
        ghosts.push_back(std::move(k));
    }
    std::sort(ghosts.begin(), ghosts.end(), [](const Kept& a, const Kept& b) { return a.time < b.time; });
    for (const Kept& k : ghosts) {
        // With a budget of 10 and files of 4, 4 and 4, oldest first, the total of 12 drops to 8
        // after one removal and the loop stops. The ghost just written is passed over even if it
        // alone exceeds the budget.
        if (total <= budget_) break;
        if (k.path == keep) continue;
        if (fs::remove(k.path, ec)) total -= k.size;
    }
}

}  // namespace tarmac::replay
