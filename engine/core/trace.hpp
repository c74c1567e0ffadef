#pragma once
/// One ordered record of what the host saw, so that tests can expect a sequence of steps.
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace tarmac {

enum class TraceKind { Ad, Load, Preset, Store, Sound, Browser, Log, Active, TimeScale, Audio, State };

struct TraceEntry {
    TraceKind kind;
    /// For example "show video", "city-career 3", "Drift", "Coins 500", "play NextSound", "https://...", a
    /// log line, "UI/LoadingPanel true", "0.5", "paused", "CarTimer.startTimer 57.5".
    std::string text;
};

class Trace {
public:
    void add(TraceKind kind, std::string text) {
        if (beforeAdd_ && !inBeforeAdd_) {
            inBeforeAdd_ = true;
            beforeAdd_();
            inBeforeAdd_ = false;
        }
        entries_.push_back({kind, std::move(text)});
    }
    /// Runs before each entry is added, and may add entries of its own first (changes found by looking).
    void setBeforeAdd(std::function<void()> hook) { beforeAdd_ = std::move(hook); }
    const std::vector<TraceEntry>& entries() const { return entries_; }
    void clear() { entries_.clear(); }

private:
    std::vector<TraceEntry> entries_;
    std::function<void()> beforeAdd_;
    bool inBeforeAdd_ = false;
};

const char* traceKindName(TraceKind kind);

}  // namespace tarmac
