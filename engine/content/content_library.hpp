#pragma once
/// Scene files and templates: parsing, caching and building them into a world.
///
/// A load runs in phases: create the objects with their plain values, resolve references, wire buttons and
/// inputs, and only then attach the roots to the world, which runs Awake. A file with any error attaches
/// nothing.
#include <filesystem>
#include <functional>
#include <memory>
#include <string_view>

#include "engine/content/load_report.hpp"
#include "engine/content/scene_heading.hpp"
#include "host/math.hpp"
#include "host/reflect.hpp"
#include "models/car_table.hpp"

namespace tarmac {

class World;
class SceneObject;
class Template;

class ContentLibrary {
public:
    ContentLibrary(std::filesystem::path root, const ClassRegistry& registry);
    ~ContentLibrary();

    const std::filesystem::path& root() const { return root_; }
    const ClassRegistry& registry() const { return registry_; }

    /// Builds a scene file (a path relative to the content root, or absolute) into the world. Returns the
    /// scene's name (the file's stem when it gives none) and flags through `heading`; `beforeAwake` sees them
    /// once the scene is built, before any of its objects runs.
    bool loadScene(const std::filesystem::path& file, World& world, LoadReport& report, SceneHeading* heading,
                   const std::function<void(const SceneHeading&)>& beforeAwake = {});
    /// A template by name ("cars/sedan" is content/templates/cars/sedan.json), parsed once and cached.
    const Template* findTemplate(std::string_view name, LoadReport& report);
    /// Copies a template into the world at run time, at a world placement, at top level or under a parent.
    SceneObject& instantiate(const Template& source, World& world, SceneObject* parent, Vec3 position,
                             Quat rotation);
    /// Validates a scene or template file without running anything; lists unbound fields into the report.
    bool check(const std::filesystem::path& file, World& scratch, LoadReport& report);
    /// Validates content/materials.json, the materials every file can name.
    bool checkMaterials(LoadReport& report);
    /// A folder of templates searched before the content's own, for scene files that bring templates along
    /// (scenario fixtures). Call it before the first template is used: templates are read once.
    void addTemplateFolder(std::filesystem::path folder);
    /// Validates content/car-models.json, the proportions of every car model that templates can name.
    bool checkCarModels(LoadReport& report);
    /// The car models of content/car-models.json that passed its checks, read once.
    const models::CarTable& carModels();

private:
    struct Impl;
    std::filesystem::path root_;
    const ClassRegistry& registry_;
    std::unique_ptr<Impl> impl_;
};

}  // namespace tarmac
