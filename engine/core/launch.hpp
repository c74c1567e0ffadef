#pragma once
/// One launch of the game: the content, the services and the engine, put together from options.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/engine.hpp"

namespace tarmac {

class SqlitePrefsStore;

struct LaunchOptions {
    std::filesystem::path contentRoot = "content";
    /// The saved store: empty for the default file, ":memory:" for none.
    std::string prefsPath;
    std::uint64_t seed = 1;
    /// The day of the daily run, "YYYY-MM-DD"; empty for today's in UTC, from the system clock.
    std::string date;
    /// `--set key=value` overrides of content/settings.json.
    std::vector<std::pair<std::string, std::string>> settings;
    /// Replace the browser opener (tests use a recorder).
    std::function<std::unique_ptr<BrowserOpener>()> browser;
};

/// What the game provides to every launch: its classes, a fresh cross-scene record, and the fields of that
/// record that the saved store keeps for the next launch (none for a test's own game).
struct GameDefinition {
    const ClassRegistry* registry = nullptr;
    std::function<std::unique_ptr<LaunchState>()> makeState;
    std::span<const KeptField> kept = {};
};

class Launch {
public:
    /// Builds a launch; on bad content returns nullptr with the errors in `report`.
    static std::unique_ptr<Launch> create(const GameDefinition& game, const LaunchOptions& options,
                                          Diagnostics& diagnostics, LoadReport& report);
    ~Launch() {
        // The backend goes first; the engine must not call it while it winds down.
        if (engine_) engine_->setPhysics(nullptr);
    }
    Engine& engine() { return *engine_; }
    ContentLibrary& content() { return *content_; }
    /// Plugs a physics backend into the engine; the launch owns it and drops it before the engine.
    void setPhysics(std::unique_ptr<PhysicsBackend> physics) {
        physics_ = std::move(physics);
        engine_->setPhysics(physics_.get());
    }
    PhysicsBackend* physics() { return physics_.get(); }
    /// The saved store the engine was given.
    SqlitePrefsStore& store() { return *store_; }

private:
    std::unique_ptr<ContentLibrary> content_;
    std::unique_ptr<Engine> engine_;
    std::unique_ptr<PhysicsBackend> physics_;
    SqlitePrefsStore* store_ = nullptr;
};

}  // namespace tarmac
