#pragma once
/// The best attempt's ghost of each scene, kept as a file beside the store ("ghost-SCENE.tgh" in the
/// replays folder), all of them within a bound on their total size.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "engine/replay/ghost_track.hpp"

namespace tarmac::replay {

class GhostShelf {
public:
    /// What all ghosts together may take: two dozen of the longest, many more of usual length.
    static constexpr std::uintmax_t kBudgetBytes = 48u << 20;

    explicit GhostShelf(std::filesystem::path folder, std::uintmax_t budgetBytes = kBudgetBytes)
        : folder_(std::move(folder)), budget_(budgetBytes) {}

    /// The kept ghost of `scene`, or nullopt: none kept, or a bad file, which sets `problem` to its one line.
    std::optional<GhostTrack> load(std::string_view scene, std::string& problem) const;
    /// Keeps `track` when it beats the kept ghost of its scene (or that one is unreadable), then drops the
    /// least recently kept other ghosts while all of them pass the budget. True when kept; a failed write
    /// keeps the old ghost whole and sets `problem`.
    bool offer(const GhostTrack& track, std::string& problem);
    /// Where the ghost of `scene` lives: its letters and digits only, so no name can leave the folder.
    std::filesystem::path fileOf(std::string_view scene) const;

private:
    void trim(const std::filesystem::path& keep);

    std::filesystem::path folder_;
    std::uintmax_t budget_;
};

}  // namespace tarmac::replay
