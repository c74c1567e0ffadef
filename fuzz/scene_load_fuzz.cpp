// Loads arbitrary bytes as a scene file against the fixture classes and the fixture templates. Loading must
// neither crash nor hang; a refused file must say why, and an accepted one must leave a scene that can be
// cleared again.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/content/content_library.hpp"
#include "engine/core/world.hpp"
#include "tests/content/fixture_registry.hpp"

namespace {
namespace fs = std::filesystem;

/// One scene file per process, rewritten for every input (put TMPDIR on /dev/shm for speed) and removed at
/// exit.
const fs::path& scenePath() {
    // Never destroyed, so that the exit handler can still remove it.
    static const fs::path* path = [] {
        const auto* made = new fs::path(fs::temp_directory_path() /
                                        ("tarmac-scene-fuzz-" + std::to_string(getpid()) + ".json"));
        std::atexit([] {
            std::error_code ignored;
            fs::remove(scenePath(), ignored);
        });
        return made;
    }();
    return *path;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    {
        std::ofstream out(scenePath(), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    static tarmac::ContentLibrary content(TARMAC_CONTENT_FIXTURES, tarmac::test::fixtureRegistry());
    tarmac::test::LogHost host;
    tarmac::World world(host, [](const tarmac::Behaviour&, std::string_view, std::string_view) {});
    tarmac::LoadReport report;
    tarmac::SceneHeading heading;
    bool loaded = content.loadScene(scenePath(), world, report, &heading);
    if (loaded != report.ok()) std::abort();
    for (const tarmac::LoadError& e : report.errors)
        if (e.message.empty()) std::abort();
    world.clear();
    return 0;
}
