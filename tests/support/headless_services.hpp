#pragma once
/// The services of a headless test engine: a store in memory, the local ad kit with short delays, and a
/// browser opener that only records.
#include <memory>

#include "engine/core/engine.hpp"
#include "engine/services/local_ad_kit.hpp"
#include "engine/services/recording_browser_opener.hpp"
#include "engine/services/sqlite_prefs_store.hpp"

namespace tarmac::test {

inline EngineServices headlessServices(Diagnostics& diagnostics) {
    EngineServices services;
    services.prefs = SqlitePrefsStore::open(":memory:", diagnostics);
    services.ads = std::make_unique<LocalAdKit>(AdKitDelays{1.0, 2.0});
    services.browser = std::make_unique<RecordingBrowserOpener>();
    return services;
}

}  // namespace tarmac::test
