#pragma once
/// The outside services a behaviour can reach through its host: the saved store, the ad kit and the browser;
/// and the calendar, which only the engine reads.
#include <cstdint>
#include <string>
#include <string_view>

namespace tarmac {

/// Persistent map from case-sensitive string keys to 32-bit integers. A key never written reads as 0.
class PrefsStore {
public:
    virtual ~PrefsStore() = default;
    virtual std::int32_t getInt(std::string_view key) const = 0;
    /// Replaces the value at once for every later read; the value is kept for the next launch.
    virtual void setInt(std::string_view key, std::int32_t value) = 0;
};

enum class BannerPosition { TopLeft };

/// The advertising service. Nothing waits for an advertisement: showing one returns at once.
class AdKit {
public:
    virtual ~AdKit() = default;
    virtual void initialize(std::string_view gameId, bool testMode) = 0;
    virtual bool isInitialized() const = 0;
    virtual bool isReady(std::string_view placement) const = 0;
    virtual void show(std::string_view placement) = 0;
    virtual void showBanner(std::string_view placement) = 0;
    virtual void setBannerPosition(BannerPosition position) = 0;
};

/// The calendar date in UTC as "YYYY-MM-DD": what the daily highway run is drawn from. The engine asks it
/// once, when a launch begins; tests, scenarios and playbacks give a fixed one. No rule reads it.
class Calendar {
public:
    virtual ~Calendar() = default;
    virtual std::string utcDate() const = 0;
};

/// Opens a web page in the system browser.
class BrowserOpener {
public:
    virtual ~BrowserOpener() = default;
    virtual void open(std::string_view url) = 0;
    /// Catches up with pages opening in the background (the engine calls it once a frame).
    virtual void poll() {}
};

}  // namespace tarmac
