#pragma once
/// One ordered record of what the host saw, so that tests can expect a sequence of steps.
#include <string>
#include <vector>

namespace tarmac {

enum class TraceKind { Ad, Load, Preset, Store, Sound, Browser, Log };

struct TraceEntry {
    TraceKind kind;
    /// For example "show video", "city-career 3", "Drift", "Coins 500", "play NextSound", "https://...", a
    /// log line.
    std::string text;
};

class Trace {
public:
    void add(TraceKind kind, std::string text) { entries_.push_back({kind, std::move(text)}); }
    const std::vector<TraceEntry>& entries() const { return entries_; }
    void clear() { entries_.clear(); }

private:
    std::vector<TraceEntry> entries_;
};

const char* traceKindName(TraceKind kind);

}  // namespace tarmac
