#pragma once
/// Compiling the JSON of a scene file or a template file into a Template.
///
/// Everything that can be checked without running game code is checked here, and every error is collected
/// (not only the first): classes, fields, operations, part kinds and properties, value types and ranges,
/// references and the kind of what they point at, button targets, templates and template cycles.
#include <string>
#include <string_view>

#include <simdjson.h>

#include "engine/content/scene_heading.hpp"
#include "engine/content/template.hpp"
#include "engine/content/vars.hpp"
#include "host/reflect.hpp"
#include "models/car_table.hpp"

namespace tarmac {

/// Where the compiler gets the other templates a file uses; the content library caches them.
class TemplateSource {
public:
    virtual ~TemplateSource() = default;
    /// The template compiled with `vars`, for an instance. Returns nullptr when `name` is being compiled
    /// already, that is, when it includes itself; `cycle` then names the chain of templates.
    virtual const Template* instance(std::string_view name, const Vars& vars, std::string& cycle) = 0;
    /// The template without vars, for a Template field. It may still be compiling (a road tile that names
    /// the next road tile), so only its address is sure.
    virtual const Template* named(std::string_view name) = 0;
    /// The shared materials file, read once.
    virtual const SharedMaterials& materials() = 0;
    /// The car table, read once; its own errors are reported by `ContentLibrary::checkCarModels`.
    virtual const models::CarTable& carModels() = 0;
};

/// Limits that keep a hostile or mistaken file from running for ever: per file, templates counted at their
/// full size.
struct CompileLimits {
    static constexpr int kMaxObjects = 100000;
    static constexpr int kMaxRepeat = 10000;
    static constexpr int kMaxObjectDepth = 48;
    static constexpr std::size_t kMaxErrors = 500;
    static constexpr std::size_t kMaxTextBytes = 64u << 20;
};

class TemplateCompiler {
public:
    /// The scene's objects into `out`, which then has one blueprint per object and several roots; `heading`
    /// gets the "scene" key (empty when there is none) and the "daily" flag.
    static void compileScene(const ClassRegistry& registry, TemplateSource& templates,
                             simdjson::dom::element root, Template& out, SceneHeading& heading);
    /// A template file: one object, the root, at index 0 of `out`.
    static void compileTemplate(const ClassRegistry& registry, TemplateSource& templates,
                                simdjson::dom::element root, const Vars& vars, Template& out);

    /// A materials table, {"Name": {"color": [r, g, b, a]}, ...}: the shared file's whole content, or a scene
    /// file's "materials".
    static void compileMaterials(simdjson::dom::element root, const std::string& file, SharedMaterials& out);

    /// A template name is a relative path inside content/templates: letters, digits, '_', '-', '.' and '/',
    /// and no empty, "." or ".." segment, so that no name reaches outside that folder.
    static bool validName(std::string_view name);
    static constexpr const char* kBadName =
        "a template name is a path of letters, digits, '_', '-' and '.' inside the templates folder";

    /// Marks a template that could not be read.
    static void fail(Template& out, LoadError error, bool missing);
    static void setCompiling(Template& t, bool on) { t.compiling_ = on; }
    static bool compiling(const Template& t) { return t.compiling_; }

private:
    class Compiler;
};

}  // namespace tarmac
