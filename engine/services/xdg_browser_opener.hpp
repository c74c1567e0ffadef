#pragma once
/// Opens web pages with the desktop's `xdg-open`.
#include <sys/types.h>

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/services/diagnostics.hpp"
#include "host/services.hpp"

namespace tarmac {

struct SpawnResult {
    pid_t pid;
    /// An errno value; 0 when the program started.
    int error;
};

/// Starts `argv[0]`, found on PATH, with the argument vector as given; no shell reads it.
using Spawner = std::function<SpawnResult(const std::vector<std::string>& argv)>;

/// The real spawner, with posix_spawnp.
SpawnResult spawnProcess(const std::vector<std::string>& argv);

class XdgBrowserOpener final : public BrowserOpener {
public:
    /// `diagnostics` must outlive the opener. Tests pass a spawner that starts nothing.
    explicit XdgBrowserOpener(Diagnostics& diagnostics, Spawner spawner = spawnProcess)
        : diagnostics_(diagnostics), spawner_(std::move(spawner)) {}
    XdgBrowserOpener(const XdgBrowserOpener&) = delete;
    XdgBrowserOpener& operator=(const XdgBrowserOpener&) = delete;
    ~XdgBrowserOpener() override { reapFinished(); }

    /// Starts `xdg-open url` and returns at once; any other kind of address is refused and reported.
    void open(std::string_view url) override;
    void poll() override { reapFinished(); }

    /// Called with a line a player can read when no page opens: the address was refused, `xdg-open` could not
    /// start, or it gave up (no browser to start).
    void setOnFailure(std::function<void(std::string_view)> onFailure) { onFailure_ = std::move(onFailure); }

    /// Collects the children that have exited, without waiting; `open()` does it too.
    void reapFinished();
    /// Children started and not yet collected.
    std::size_t running() const { return children_.size(); }

private:
    Diagnostics& diagnostics_;
    Spawner spawner_;
    std::function<void(std::string_view)> onFailure_;
    std::vector<pid_t> children_;
};

}  // namespace tarmac
