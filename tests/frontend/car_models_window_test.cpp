// The generated cars in the window, built from the shipped car table and templates: every car of the garage
// has a side view of its own, each colour the garage paints shows on screen, and the road behind a car never
// shows through its glass. Run under a display (xvfb-run). Also draws the montage of the 37 cars.
#include <gtest/gtest.h>

#include <stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>

#include "engine/core/engine.hpp"
#include "engine/services/diagnostics.hpp"
#include "frontend/game_window.hpp"
#include "game/customise/part_colours.hpp"
#include "game/registry/game_registry.hpp"
#include "picture_facts.hpp"
#include "shared_window.hpp"
#include "tests/support/headless_services.hpp"
#include "tests/support/temp_dir.hpp"

namespace tarmac::frontend {
namespace {

using test::Picture;

constexpr int kCars = 37;

/// The 37-car line-up on an empty stage, with a camera and, when asked, a bright lane line.
class CarModelsWindowTest : public test::SharedWindowTest<false> {
protected:
    /// Loads the line-up with the camera at `camera` turned by `euler` (degrees), `fov` degrees high.
    void stage(Vec3 camera, Vec3 euler, float fov, bool laneLine = false) {
        auto file = dir.path() / "stage.json";
        auto vec = [](Vec3 v) {
            return "[" + std::to_string(v.x) + ", " + std::to_string(v.y) + ", " + std::to_string(v.z) + "]";
        };
        std::ofstream(file) << R"({"scene": "cars", "objects": [
            {"name": "Cars", "template": "cars/lineup-37"},
            {"name": "Camera", "position": )"
                            << vec(camera) << R"(, "rotation": )" << vec(euler) << R"(,
             "parts": {"camera": {"fieldOfView": )"
                            << fov << R"(}}})"
                            << (laneLine ? R"(, {"name": "Line", "position": [3, 0.02, 0],
             "parts": {"renderer": {"shape": "plane", "size": [0.4, 1, 40], "material": "LaneLine"}}})"
                                         : "")
                            << R"(], "materials": {"LaneLine": {"color": [1, 0.85, 0.05]}}})";
        content = std::make_unique<ContentLibrary>(TARMAC_CONTENT_DIR, gameRegistry());
        SceneLists lists;
        lists.place(SceneSet::OpenWorld, 0, file);
        engine = std::make_unique<Engine>(*content, std::move(lists), Settings{}, makeLaunchState(),
                                          test::headlessServices(diagnostics), diagnostics, 1);
        engine->loadScene(SceneSet::OpenWorld, 0);
        engine->applyPendingLoad();
        window->attach(*engine);
    }

    SceneObject& car(int n) { return *engine->world().find("Cars/Car" + std::to_string(n)); }

    /// Shows car `n` alone, its lettering blank so that only the model draws.
    void show(int n) {
        for (int k = 1; k <= kCars; ++k)
            car(k).setActive(k == n);
        engine->frame(1.0 / 60);
        eachPart<SceneText>(car(n), [](SceneText& t) { t.setText(""); });
    }

    template <class P, class F>
    void eachPart(SceneObject& o, F f) {
        for (const auto& c : o.components())
            if (auto* p = dynamic_cast<P*>(c.get())) f(*p);
        for (const auto& child : o.children())
            eachPart<P>(*child, f);
    }

    Picture render(const std::string& name) {
        if (!window) {
            ADD_FAILURE() << openError;
            return {};
        }
        auto file = dir.path() / (name + ".png");
        ScreenshotRequest shot;
        shot.path = file;
        shot.frame = window->framesDrawn() + 2;
        window->requestScreenshot(shot);
        for (int i = 0; i < 2; ++i)
            engine->frame(1.0 / 60);
        std::string error;
        auto p = Picture::load(file, error);
        EXPECT_TRUE(p) << error;
        // TARMAC_KEEP_PICTURES names a folder to keep every picture in, to look at them.
        if (const char* keep = std::getenv("TARMAC_KEEP_PICTURES")) {
            std::error_code ignored;
            std::filesystem::copy_file(file, std::filesystem::path(keep) / file.filename(),
                                       std::filesystem::copy_options::overwrite_existing, ignored);
        }
        return p ? *p : Picture{};
    }

    test::TempDir dir;
    RecordingDiagnostics diagnostics;
    std::unique_ptr<ContentLibrary> content;
    std::unique_ptr<Engine> engine;
};

/// Which pixels are the car: anything far from the sky's clear colour.
std::vector<bool> silhouette(const Picture& p) {
    std::vector<bool> out(static_cast<std::size_t>(p.width) * static_cast<std::size_t>(p.height));
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            Color c = p.at(x, y);
            out[static_cast<std::size_t>(y) * static_cast<std::size_t>(p.width) +
                static_cast<std::size_t>(x)] = c.r + c.g + c.b < 0.6f;
        }
    return out;
}

TEST_F(CarModelsWindowTest, EveryPairOfTheGaragesCarsDiffersFromTheSide) {
    // From far off to the left with a narrow view, nearly flat, every car painted flat black.
    stage({-40, 1.0f, 0}, {0, 90, 0}, 9);
    std::vector<std::vector<bool>> shapes;
    for (int n = 1; n <= kCars; ++n) {
        show(n);
        eachPart<Renderer>(car(n), [](Renderer& r) {
            if (r.sharedMaterial()) r.sharedMaterial()->setColor({0, 0, 0, 1});
        });
        Picture p = render("side-" + std::to_string(n));
        shapes.push_back(silhouette(p));
        auto filled = std::count(shapes.back().begin(), shapes.back().end(), true);
        EXPECT_GT(filled, 20000) << "car " << n << " hardly shows";
    }
    for (std::size_t a = 0; a < shapes.size(); ++a)
        for (std::size_t b = a + 1; b < shapes.size(); ++b) {
            std::size_t either = 0, differ = 0;
            for (std::size_t i = 0; i < shapes[a].size(); ++i) {
                either += shapes[a][i] || shapes[b][i];
                differ += shapes[a][i] != shapes[b][i];
            }
            EXPECT_GE(static_cast<double>(differ), 0.08 * static_cast<double>(either))
                << "cars " << a + 1 << " and " << b + 1 << " share their outline";
        }
}

/// Pixels that differ clearly between two pictures of the same view.
int changedPixels(const Picture& a, const Picture& b) {
    int n = 0;
    for (int y = 0; y < std::min(a.height, b.height); ++y)
        for (int x = 0; x < std::min(a.width, b.width); ++x) {
            Color p = a.at(x, y), q = b.at(x, y);
            n += std::fabs(p.r - q.r) + std::fabs(p.g - q.g) + std::fabs(p.b - q.b) > 0.3f;
        }
    return n;
}

// The garage's views of a car: ahead of it to its left, and behind it to its right.
constexpr Vec3 kFrontView = {-6.5f, 2.4f, 6.5f}, kFrontTurn = {12, 135, 0};
constexpr Vec3 kRearView = {6.5f, 2.4f, -6.5f}, kRearTurn = {12, -45, 0};

TEST_F(CarModelsWindowTest, EachColourTheGaragePaintsShowsOnItsPart) {
    for (int n : {3, 30}) {
        SCOPED_TRACE("car " + std::to_string(n));
        std::map<std::string, std::vector<PartColourBehaviour*>> byClass;
        std::map<std::string, std::array<int, 2>> painted;
        for (int view = 0; view < 2; ++view) {
            stage(view == 0 ? kFrontView : kRearView, view == 0 ? kFrontTurn : kRearTurn, 34);
            show(n);
            byClass.clear();
            eachPart<Behaviour>(car(n), [&](Behaviour& b) {
                if (auto* part = dynamic_cast<PartColourBehaviour*>(&b))
                    byClass[b.classInfo().name].push_back(part);
            });
            ASSERT_EQ(byClass.size(), kPartColourClasses);
            auto& state = static_cast<CrossSceneState&>(engine->launchState());
            for (const PartColourClass& row : kPartColours) {
                // Entry 1 of the class's list, painted two ways; the index picks it as a garage button would.
                if (row.index)
                    row.index(state) = 1;
                else
                    for (PartColourBehaviour* part : byClass[std::string(row.name)])
                        part->x = 1;
                const std::shared_ptr<Material>& paint = byClass[std::string(row.name)].front()->material[1];
                Color was = paint->color();
                std::array<Picture, 2> shots;
                for (int k = 0; k < 2; ++k) {
                    paint->setColor(k == 0 ? Color{1, 0, 1, was.a} : Color{0, 1, 0, was.a});
                    shots[static_cast<std::size_t>(k)] = render(std::string(row.name) + std::to_string(k));
                }
                paint->setColor(was);
                if (row.index)
                    row.index(state) = 0;
                else
                    for (PartColourBehaviour* part : byClass[std::string(row.name)])
                        part->x = 0;
                painted[std::string(row.name)][view] = changedPixels(shots[0], shots[1]);
            }
        }
        for (const PartColourClass& row : kPartColours) {
            const auto& seen = painted[std::string(row.name)];
            EXPECT_GT(std::max(seen[0], seen[1]), 40) << row.name << " does not show its colour";
        }
    }
}

TEST_F(CarModelsWindowTest, TheRoadBehindACarNeverShowsThroughItsGlass) {
    // From the left and above, looking down through both side windows at a bright lane line beyond the car.
    stage({-7, 3.2f, 0}, {20, 90, 0}, 40, true);
    for (int n : {1, 3, 8, 13, 22}) {
        SCOPED_TRACE("car " + std::to_string(n));
        show(n);
        // Where the glass is: the picture with the glass painted opaque magenta.
        auto& state = static_cast<CrossSceneState&>(engine->launchState());
        std::shared_ptr<Material> glass;
        eachPart<Behaviour>(car(n), [&](Behaviour& b) {
            if (b.classInfo().name == "WindowColor")
                glass = dynamic_cast<PartColourBehaviour&>(b)
                            .material[static_cast<std::size_t>(kPartColours[kWindowColor].index(state))];
        });
        ASSERT_TRUE(glass);
        Color tint = glass->color();
        glass->setColor({1, 0, 1, 1});
        Picture mask = render("glass-mask");
        glass->setColor(tint);
        Picture seen = render("glass");
        int glassPixels = 0, lineInGlass = 0, lineElsewhere = 0;
        for (int y = 0; y < seen.height; ++y)
            for (int x = 0; x < seen.width; ++x) {
                Color m = mask.at(x, y), c = seen.at(x, y);
                bool inGlass = m.r > 0.3f && m.b > 0.3f && m.g < 0.5f * std::min(m.r, m.b);
                // The line's yellow, even tinted by glass: strong red and green, less blue.
                bool line = c.r > 0.5f && c.g > 0.4f && c.b < 0.6f * c.g;
                glassPixels += inGlass;
                (inGlass ? lineInGlass : lineElsewhere) += line;
            }
        EXPECT_GT(glassPixels, 2000);
        EXPECT_GT(lineElsewhere, 500) << "the lane line is not in view";
        EXPECT_EQ(lineInGlass, 0);
    }
}

/// Cells of pictures, each the middle of a screenshot shrunk by a whole factor, into one picture.
class Montage {
public:
    Montage(int columns, int rows, int cellWidth, int cellHeight)
        : columns_(columns),
          cellWidth_(cellWidth),
          cellHeight_(cellHeight),
          rgb_(
              static_cast<std::size_t>(columns * cellWidth) * static_cast<std::size_t>(rows * cellHeight) * 3,
              255),
          width_(columns * cellWidth),
          height_(rows * cellHeight) {}

    void add(int cell, const Picture& p, int shrink) {
        int x0 = (p.width - cellWidth_ * shrink) / 2, y0 = (p.height - cellHeight_ * shrink) / 2;
        int cx = (cell % columns_) * cellWidth_, cy = (cell / columns_) * cellHeight_;
        for (int y = 0; y < cellHeight_; ++y)
            for (int x = 0; x < cellWidth_; ++x) {
                float sum[3] = {};
                for (int dy = 0; dy < shrink; ++dy)
                    for (int dx = 0; dx < shrink; ++dx) {
                        Color c = p.at(x0 + x * shrink + dx, y0 + y * shrink + dy);
                        sum[0] += c.r;
                        sum[1] += c.g;
                        sum[2] += c.b;
                    }
                std::size_t i = (static_cast<std::size_t>(cy + y) * static_cast<std::size_t>(width_) +
                                 static_cast<std::size_t>(cx + x)) *
                                3;
                for (int k = 0; k < 3; ++k)
                    rgb_[i + static_cast<std::size_t>(k)] = static_cast<unsigned char>(
                        std::lround(255 * sum[k] / static_cast<float>(shrink * shrink)));
            }
    }
    bool write(const std::filesystem::path& file) const {
        return stbi_write_png(file.string().c_str(), width_, height_, 3, rgb_.data(), width_ * 3) != 0;
    }

private:
    int columns_, cellWidth_, cellHeight_;
    std::vector<unsigned char> rgb_;
    int width_, height_;
};

TEST_F(CarModelsWindowTest, TheMontageShowsAllThirtySevenCarsEachItsOwn) {
    // Each car in its garage paint: the body colours in turn, so the montage shows the paint too.
    stage(kFrontView, kFrontTurn, 30);
    Montage montage(7, 6, 320, 180);
    std::vector<Picture> cells;
    auto& state = static_cast<CrossSceneState&>(engine->launchState());
    for (int n = 1; n <= kCars; ++n) {
        kPartColours[kBodyColor].index(state) = (n - 1) % 12;
        kPartColours[kTyreRimColor].index(state) = (n - 1) % 4;
        // Far enough back for the car's size, aimed at its middle.
        const models::CarParams& params = content->carModels().models.at(std::to_string(n));
        float reach = std::max(params.length / 4.6f, params.height / 1.5f);
        engine->world().find("Camera")->setLocalPosition(
            {kFrontView.x * reach, 0.6f * params.height + (kFrontView.y - 0.9f) * reach,
             kFrontView.z * reach});
        show(n);
        Picture p = render("montage-" + std::to_string(n));
        EXPECT_GT(test::distinctColours(p, test::whole(p)), 40) << "car " << n;
        montage.add(n - 1, p, 3);
        cells.push_back(std::move(p));
    }
    for (std::size_t a = 0; a + 1 < cells.size(); ++a)
        EXPECT_GT(changedPixels(cells[a], cells[a + 1]), 20000) << "cars " << a + 1 << " and " << a + 2;
    auto file = std::filesystem::path(TARMAC_SCREENSHOTS_OUT) / "car-models.png";
    EXPECT_TRUE(montage.write(file)) << file;
}

}  // namespace
}  // namespace tarmac::frontend
