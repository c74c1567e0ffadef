// Scene loading: a generated 2,000-object scene (labels, template instances with vars and overrides,
// behaviours with plain fields, references and family patterns) parsed, compiled and built, per object,
// against two baselines measured in the same run: simdjson parsing the same file, and a plain loop creating
// as many objects.
#include <benchmark/benchmark.h>

#include <chrono>
#include <fstream>

#include "engine/content/content_library.hpp"
#include "engine/content/json_file.hpp"
#include "engine/core/world.hpp"
#include "tests/content/fixture_registry.hpp"
#include "tests/support/temp_dir.hpp"

namespace tarmac {
namespace {

constexpr int kTiles = 100;  // 10 objects each
constexpr int kLabels = 995;
constexpr int kMenus = 3;
// The terms are the Road root, the tiles, the UI root, the labels and the menus: 1 + 1000 + 1 +
// 995 + 3 = 2000. The 10 per tile is Tile, Sign, Road, four Lanes, Lamp, Plate and Prop, so adding
// a child to the template means changing this sum too.
constexpr int kObjects = 1 + kTiles * 10 + 1 + kLabels + kMenus;
static_assert(kObjects == 2000);

// `{i}` comes from the `vars` of the scene that places the tile, while `{n}` belongs to the tile's
// own names and its Lane repeat, from 1 to 4. The scene hands its own counter over as `i`, so the
// two do not clash.
const char* kTile = R"({
  "name": "Tile",
  "parts": { "sound": { "clip": "hum", "volume": 0.5 } },
  "behaviours": [ { "class": "Gauge", "fields": {
    "Count": 3, "Speed": 2.5, "Title": "tile {i}", "Label": "Sign", "Target": "Road", "Sound": ".",
    "Car{n}": "Road/Lane{n}", "Steps": [1, 2, 3] } } ],
  "children": [
    { "name": "Sign", "parts": { "label": { "text": "{i}", "anchor": [0, 1], "size": [100, 20] } } },
    { "name": "Road", "position": [0, 0, 10],
      "children": [ { "name": "Lane{n}", "repeat": { "n": [1, 4] }, "position": [1, 0, 0] } ] },
    { "name": "Lamp", "parts": { "light": { "type": "spot", "intensity": 2 } } },
    { "name": "Plate", "parts": { "text": { "text": "T{i}", "color": [1, 1, 0] } } },
    { "name": "Prop", "rotation": [0, 45, 0] }
  ]
})";

// The repeat limits are spliced in from the constants, which keeps the text in step with kObjects.
// The menus refer to labels L1 to L3 and tiles T1 to T3 by path, so neither count may drop below
// 3.
std::string sceneText() {
    return R"({ "scene": "bench", "objects": [
  { "name": "Road", "children": [
    { "name": "T{n}", "repeat": { "n": [1, )" +
           std::to_string(kTiles) +
           R"(] }, "template": "tile", "vars": { "i": "{n}" }, "position": [0, 0, "{n}"],
      "overrides": { "Prop": { "active": false }, "Sign": { "parts": { "label": { "fontSize": 30 } } } } } ] },
  { "name": "UI", "children": [
    { "name": "L{n}", "repeat": { "n": [1, )" +
           std::to_string(kLabels) + R"(] },
      "parts": { "label": { "text": "label {n}", "anchor": [0, 1], "offset": [10, "{n}"], "size": [200, 48],
                            "fontSize": 20 } } } ] },
  { "name": "Menu{m}", "repeat": { "m": [1, )" +
           std::to_string(kMenus) + R"(] }, "behaviours": [ { "class": "Gauge", "fields": {
    "Label": "UI/L{m}", "Car{n}": "Road/T{n}", "Count": 5, "Title": "menu", "Prefab": "tile",
    "Items": ["UI/L1", "UI/L2", "Road/T3/Sign"] } } ] }
] })";
}

/// The generated content folder, written once.
struct BenchContent {
    test::TempDir dir;
    BenchContent() {
        // The folder has to exist first, since an ofstream creates the file but not its parent
        // directories.
        std::filesystem::create_directories(dir.path() / "templates");
        // Each stream is a temporary that closes at the end of its statement, so the file is
        // flushed before a benchmark reads it.
        std::ofstream(dir.path() / "templates" / "tile.json") << kTile;
        std::ofstream(dir.path() / "scene.json") << sceneText();
    }
};

const BenchContent& content() {
    // Built on the first call and then shared by the benchmarks, so writing the files stays out of
    // the timed sections.
    static const BenchContent c;
    return c;
}

double seconds(std::chrono::steady_clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

/// Baseline: read and parse the scene file with simdjson, nothing else.
double parseOnce(const std::filesystem::path& file, simdjson::dom::parser& parser) {
    auto start = std::chrono::steady_clock::now();
    JsonFile json;
    LoadError error;
    if (!json.load(file, "scene.json", parser, error)) throw std::runtime_error(error.message);
    // Keeps the compiler from dropping a parse whose result is otherwise unused.
    benchmark::DoNotOptimize(json.root());
    return seconds(std::chrono::steady_clock::now() - start);
}

/// Baseline: as many bare objects, created and attached.
double allocateOnce(World& world, int count) {
    auto start = std::chrono::steady_clock::now();
    auto root = world.create("root");
    // The raw pointer is taken while `root` still owns the object; it serves as the parent until
    // the move into the world at the end.
    SceneObject* r = root.get();
    // Starts at 1 because the root is one of the `count` objects.
    for (int i = 1; i < count; ++i)
        world.attach(world.create("object"), r);
    world.attach(std::move(root), nullptr);
    // Read before the clear, so tearing the objects down is not charged to creating them.
    double t = seconds(std::chrono::steady_clock::now() - start);
    world.clear();
    return t;
}

void report(benchmark::State& state, double loader, double parse, double allocate, int objects) {
    auto perObject = [&](double total) {
        // Totals are in seconds: 0.5 s over 250 iterations of 2,000 objects gives 1,000 ns each.
        return total * 1e9 / static_cast<double>(state.iterations()) / objects;
    };
    state.counters["ns_per_object"] = perObject(loader);
    state.counters["parse_ns_per_object"] = perObject(parse);
    state.counters["alloc_ns_per_object"] = perObject(allocate);
    // Both sums cover the same iterations and objects, so they divide directly.
    state.counters["ratio_vs_parse"] = loader / parse;
    state.counters["ratio_vs_alloc"] = loader / allocate;
}

/// `cold`: a new library each time, so the template file is read and compiled again.
void loadScene(benchmark::State& state, bool cold) {
    const auto& c = content();
    const std::filesystem::path file = c.dir.path() / "scene.json";
    test::FixtureWorld fw;
    auto library = std::make_unique<ContentLibrary>(c.dir.path(), test::fixtureRegistry());
    simdjson::dom::parser parser = makeJsonParser();
    double loader = 0, parse = 0, allocate = 0;
    for (auto _ : state) {
        // Replaced before the clock starts, so building the library itself is not timed.
        if (cold) library = std::make_unique<ContentLibrary>(c.dir.path(), test::fixtureRegistry());
        LoadReport r;
        auto start = std::chrono::steady_clock::now();
        bool ok = library->loadScene("scene.json", fw.world, r, nullptr);
        double t = seconds(std::chrono::steady_clock::now() - start);
        // A load that reports success but leaves the world empty also counts as a failure.
        if (!ok || fw.world.objectCount() == 0) {
            state.SkipWithError(r.format().c_str());
            break;
        }
        state.SetIterationTime(t);
        loader += t;
        // The baseline below uses this same world, so the loaded scene must be gone first.
        fw.world.clear();
        fw.host.lines.clear();
        parse += parseOnce(file, parser);
        allocate += allocateOnce(fw.world, kObjects);
    }
    report(state, loader, parse, allocate, kObjects);
}

void BM_SceneLoad(benchmark::State& state) {
    loadScene(state, false);
}
void BM_SceneLoadCold(benchmark::State& state) {
    loadScene(state, true);
}

/// Run-time copies of the cached 10-object template, against creating as many bare objects.
void BM_Instantiate(benchmark::State& state) {
    constexpr int kCopies = 200;
    const auto& c = content();
    test::FixtureWorld fw;
    ContentLibrary library(c.dir.path(), test::fixtureRegistry());
    LoadReport r;
    // Looked up once ahead of the loop, so the timed part holds only the copying.
    const Template* tile = library.findTemplate("tile", r);
    if (!tile) {
        state.SkipWithError(r.format().c_str());
        return;
    }
    double loader = 0, allocate = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < kCopies; ++i)
            library.instantiate(*tile, fw.world, nullptr, {0, 0, float(i)}, Quat{});
        double t = seconds(std::chrono::steady_clock::now() - start);
        state.SetIterationTime(t);
        loader += t;
        fw.world.clear();
        fw.host.lines.clear();
        // 200 copies of 10 objects make 2,000, with the baseline's root included in that number.
        allocate += allocateOnce(fw.world, kCopies * 10);
    }
    const int objects = kCopies * 10;
    state.counters["ns_per_object"] = loader * 1e9 / static_cast<double>(state.iterations()) / objects;
    state.counters["alloc_ns_per_object"] =
        allocate * 1e9 / static_cast<double>(state.iterations()) / objects;
    state.counters["ratio_vs_alloc"] = loader / allocate;
}

// Manual time makes the library count only what SetIterationTime receives; otherwise the baselines
// run in the same loop would be added to the reported time.
BENCHMARK(BM_SceneLoad)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SceneLoadCold)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Instantiate)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tarmac

BENCHMARK_MAIN();
