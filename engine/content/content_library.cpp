/*
 * Turns scene files and templates into objects of a world: a file is parsed, compiled into a
 * Template, built into detached objects and finally attached. While one template compiles, the
 * compiler calls back into the same Impl for the templates it names, so compilation recurses and
 * shares one stack of names. Parsed sources and compiled templates stay cached, failures included,
 * which means that a file changed on disk is not read again under the same name. Folders therefore
 * have to be added before a name is first looked up. Problems are collected in a LoadReport,
 * except in instantiate, which throws.
 */
#include "engine/content/content_library.hpp"

#include <algorithm>
#include <map>
#include <set>
#include <unordered_map>

#include "engine/content/json_file.hpp"
#include "engine/content/template.hpp"
#include "engine/content/template_builder.hpp"
#include "engine/content/template_compiler.hpp"
#include "engine/core/world.hpp"
#include "engine/services/diagnostics.hpp"

namespace tarmac {

namespace {

/// Templates that include templates that include templates: deeper than this is a mistake.
constexpr std::size_t kMaxTemplateDepth = 32;

// This is the name shown in messages, not the path that is opened: source() builds that one from
// the content root or an extra folder.
std::string templateFile(std::string_view name) {
    return "templates/" + std::string(name) + ".json";
}

/// The world placement of a new object as a local placement under `parent`.
void place(SceneObject& object, SceneObject* parent, Vec3 position, Quat rotation) {
    // With no parent, local and world placement are the same.
    if (!parent) {
        object.setLocalPosition(position);
        object.setLocalEulerAngles(rotation.toEuler());
        return;
    }
    // Undoes the parent's rotation and position, so that applying them again gives the wanted
    // world placement. Under an unrotated parent at (10, 0, 0), a position of (12, 0, 0) becomes
    // (2, 0, 0) locally.
    Quat inverse = parent->rotation().inverse();
    object.setLocalPosition(inverse.rotate(position - parent->position()));
    object.setLocalEulerAngles((inverse * rotation).toEuler());
}

}  // namespace

// Holds the caches and answers the compiler's requests as its TemplateSource. The const Template
// pointers it hands out point to heap objects it owns, so they stay valid while the caches grow
// and end with the library.
struct ContentLibrary::Impl final : TemplateSource {
    Impl(const std::filesystem::path& contentRoot, const ClassRegistry& classes)
        : root(contentRoot), registry(classes), parser(makeJsonParser()) {}

    /// A template file, read and parsed once; compiled once per set of vars.
    struct Source {
        // Kept after the first compilation because another set of vars compiles from the same root
        // again.
        JsonFile json;
        bool ok = false;
        // Tells an absent file from a broken one, so that findTemplate and check can word the two
        // differently.
        bool missing = false;
        LoadError error;
    };

    // Refers to the library's own root_, which is declared before impl_ and so is built earlier
    // and destroyed later.
    const std::filesystem::path& root;
    const ClassRegistry& registry;
    // One parser serves every file. Each JsonFile keeps its own document, so a nested read doesn't
    // disturb the file whose compilation asked for it.
    simdjson::dom::parser parser;
    /// Searched before root/templates, in order.
    std::vector<std::filesystem::path> extraFolders;
    // Holds the scene read last; the next loadScene replaces it. check uses a local JsonFile and
    // leaves this one alone.
    JsonFile sceneJson;
    std::map<std::string, std::unique_ptr<Source>, std::less<>> sources;
    /// Keyed by name and vars.
    std::unordered_map<std::string, std::unique_ptr<Template>> templates;
    /// Templates that stand in for one that could not be compiled this deep; kept so their address lives on.
    std::vector<std::unique_ptr<Template>> overflow;
    /// The templates being compiled, outermost first.
    std::vector<std::string> compiling;
    static constexpr const char* kMaterialsFile = "materials.json";
    JsonFile materialsJson;
    SharedMaterials sharedMaterials;
    bool materialsRead = false;
    static constexpr const char* kCarModelsFile = "car-models.json";
    models::CarTable carTable;
    // Kept beside the table so that checkCarModels can report the errors on each call, though the
    // file is read once.
    std::vector<models::TableError> carTableErrors;
    bool carTableRead = false;

    // Reads a template's file on first use and returns the remembered result afterwards, whether
    // it succeeded or not. The first extra folder that has the file wins; the content's own folder
    // is the fallback.
    Source& source(const std::string& name) {
        auto it = sources.find(name);
        if (it != sources.end()) return *it->second;
        auto& s = sources[name];
        s = std::make_unique<Source>();
        std::filesystem::path file = root / "templates" / (name + ".json");
        std::string shown = templateFile(name);
        for (const std::filesystem::path& folder : extraFolders) {
            std::error_code ec;
            // The overload with an error code doesn't throw, so a folder that is absent or
            // unreadable counts as not having the file.
            if (std::filesystem::is_regular_file(folder / (name + ".json"), ec)) {
                file = folder / (name + ".json");
                shown = file.generic_string();
                break;
            }
        }
        s->ok = s->json.load(file, shown, parser, s->error);
        // Both texts must stay equal to the ones JsonFile::load writes. If either is reworded
        // there, an absent file would be taken for a broken one.
        s->missing = !s->ok && s->error.where == "file" && s->error.message == "no such file";
        return *s;
    }

    // Returns the cached template for this name and these vars, or compiles it now. Cycles and
    // depth are not checked here: instance and named do that before they call. The result may hold
    // errors, so callers look at ok().
    Template& compile(std::string_view name, const Vars& vars) {
        // The zero character keeps name and vars apart. named() searches for the name plus that
        // character alone, which relies on empty vars having an empty key.
        std::string key = std::string(name) + '\0' + vars.key();
        auto& slot = templates[key];
        if (slot) return *slot;
        // The slot is filled before compiling starts, so a nested request for the same key finds
        // this object instead of compiling it a second time.
        slot = std::make_unique<Template>(std::string(name), templateFile(name));
        Template& t = *slot;
        Source& src = source(t.name());
        if (!src.ok) {
            // The failure is stored in the cached template, so later requests get the same errors
            // without another try.
            TemplateCompiler::fail(t, src.error, src.missing);
            return t;
        }
        // instance() searches this stack for cycles and both lookups measure depth by its size, so
        // each push needs its pop once compilation returns.
        compiling.push_back(t.name());
        TemplateCompiler::setCompiling(t, true);
        TemplateCompiler::compileTemplate(registry, *this, src.json.root(), vars, t);
        TemplateCompiler::setCompiling(t, false);
        compiling.pop_back();
        return t;
    }

    // Finds a template to be included with vars, or returns null and puts the reason in problem.
    // With compiling at [x, a, b], a request for a starts at the second entry and gives "includes
    // itself: a -> b -> a". The search goes by name alone, so a different set of vars doesn't
    // permit a cycle.
    const Template* instance(std::string_view name, const Vars& vars, std::string& problem) override {
        auto it = std::find(compiling.begin(), compiling.end(), name);
        if (it != compiling.end()) {
            problem = "includes itself:";
            for (; it != compiling.end(); ++it)
                problem += " " + *it + " ->";
            problem += " " + std::string(name);
            return nullptr;
        }
        if (compiling.size() >= kMaxTemplateDepth) {
            problem = "is nested deeper than " + std::to_string(kMaxTemplateDepth) + " templates";
            return nullptr;
        }
        return &compile(name, vars);
    }

    // Finds a template referred to by name, with empty vars, and never returns null. Unlike
    // instance() it allows cycles: a template still being compiled with empty vars is found in the
    // cache and returned unfinished, so the caller must not expect its objects to be complete.
    const Template* named(std::string_view name) override {
        auto it = templates.find(std::string(name) + '\0');
        if (it != templates.end()) return it->second.get();
        if (compiling.size() >= kMaxTemplateDepth) {
            auto& t =
                overflow.emplace_back(std::make_unique<Template>(std::string(name), templateFile(name)));
            TemplateCompiler::fail(
                *t, {t->file(), "file", "templates nested deeper than " + std::to_string(kMaxTemplateDepth)},
                false);
            return t.get();
        }
        return &compile(name, Vars{});
    }

    const models::CarTable& carModels() override {
        if (carTableRead) return carTable;
        // Set before reading, so a failed read is not repeated. An absent file is no error: it
        // leaves the table empty.
        carTableRead = true;
        std::error_code ec;
        if (std::filesystem::exists(root / kCarModelsFile, ec))
            carTable = models::loadCarTable(root / kCarModelsFile, kCarModelsFile, carTableErrors);
        return carTable;
    }

    const SharedMaterials& materials() override {
        if (materialsRead) return sharedMaterials;
        materialsRead = true;
        std::error_code ec;
        // Having no materials file is allowed and gives an empty set without errors.
        if (!std::filesystem::exists(root / kMaterialsFile, ec)) return sharedMaterials;
        LoadError error;
        if (!materialsJson.load(root / kMaterialsFile, kMaterialsFile, parser, error)) {
            sharedMaterials.errors.push_back(std::move(error));
            return sharedMaterials;
        }
        TemplateCompiler::compileMaterials(materialsJson.root(), kMaterialsFile, sharedMaterials);
        return sharedMaterials;
    }

    /// Parses and compiles a file that is not a template of the library; `isScene` is decided from its keys
    /// when unset.
    bool compileFile(const std::filesystem::path& file, Template& out, SceneHeading& heading,
                     std::optional<bool> isScene, JsonFile& json, LoadReport& report) {
        LoadError error;
        // A relative path is taken from the content root, while messages use the name the caller
        // gave to out.
        if (!json.load(file.is_absolute() ? file : root / file, out.file(), parser, error)) {
            report.errors.push_back(std::move(error));
            return false;
        }
        simdjson::dom::element top = json.root();
        // "objects" is looked for first, so a file with both keys counts as a scene. With neither,
        // isScene stays unset and the file is refused below.
        if (!isScene) {
            if (top["objects"].error() == simdjson::SUCCESS)
                isScene = true;
            else if (top["name"].error() == simdjson::SUCCESS)
                isScene = false;
        }
        if (!isScene) {
            report.error(out.file(), "/",
                         "neither a scene (it has no \"objects\") nor a template (no \"name\")");
            return false;
        }
        if (*isScene)
            TemplateCompiler::compileScene(registry, *this, top, out, heading);
        else
            TemplateCompiler::compileTemplate(registry, *this, top, Vars{}, out);
        // Errors are copied whether or not compilation succeeded; the caller needs only the
        // returned flag to stop.
        report.errors.insert(report.errors.end(), out.errors().begin(), out.errors().end());
        return out.ok();
    }
};

// Impl keeps references, so it is given the members and not the parameters: root has already been
// moved from by then.
ContentLibrary::ContentLibrary(std::filesystem::path root, const ClassRegistry& registry)
    : root_(std::move(root)), registry_(registry), impl_(std::make_unique<Impl>(root_, registry_)) {}

// Defined here because destroying the unique_ptr needs the complete Impl, which the header only
// declares.
ContentLibrary::~ContentLibrary() = default;

// Compiles and builds the whole scene before anything is attached, so an error on the way leaves
// no live objects. heading is written only on success.
bool ContentLibrary::loadScene(const std::filesystem::path& file, World& world, LoadReport& report,
                               SceneHeading* heading,
                               const std::function<void(const SceneHeading&)>& beforeAwake) {
    Template scene(file.generic_string(), file.generic_string());
    SceneHeading read;
    if (!impl_->compileFile(file, scene, read, true, impl_->sceneJson, report)) return false;
    // A file night.json without a name of its own is called "night".
    if (read.name.empty()) read.name = file.stem().string();
    TemplateBuilder::Result built = TemplateBuilder::build(scene, world, false);
    if (!built.errors.empty()) {
        report.errors.insert(report.errors.end(), built.errors.begin(), built.errors.end());
        TemplateBuilder::discard(built, world);
        return false;
    }
    // Called after the last step that can reject the scene, and before read is moved into heading.
    if (beforeAwake) beforeAwake(read);
    // 4. Attach: objects become live and their Awake runs.
    for (auto& root : built.roots)
        world.attach(std::move(root), nullptr);
    if (heading) *heading = std::move(read);
    return true;
}

void ContentLibrary::addTemplateFolder(std::filesystem::path folder) {
    // Folders are searched in the order they were added. A name that was already read keeps its
    // earlier source.
    impl_->extraFolders.push_back(std::move(folder));
}

// Returns a template that is ready to instantiate, or null with the reasons in the report. The
// name is checked first because it becomes part of a path. A template can be ok() and still have
// unfilled entries; those rule it out here too.
const Template* ContentLibrary::findTemplate(std::string_view name, LoadReport& report) {
    if (!TemplateCompiler::validName(name)) {
        report.error(templateFile(printable(name)), "file", TemplateCompiler::kBadName);
        return nullptr;
    }
    const Template* t = impl_->named(name);
    if (t->missing()) {
        report.error(t->file(), "file", "unknown template " + printable(name) + ": no such file");
        return nullptr;
    }
    if (!t->ok() || !t->unfilled().empty()) {
        report.errors.insert(report.errors.end(), t->errors().begin(), t->errors().end());
        report.errors.insert(report.errors.end(), t->unfilled().begin(), t->unfilled().end());
        return nullptr;
    }
    return t;
}

// Needs a template with objects and without errors, as findTemplate returns it; otherwise it
// throws. The returned reference is to the object that the world now owns.
SceneObject& ContentLibrary::instantiate(const Template& source, World& world, SceneObject* parent,
                                         Vec3 position, Quat rotation) {
    // Thrown inside a callback, this is reported there as faulty scene data.
    if (!source.ok() || source.objects().empty())
        throw FaultyBinding("template '" + source.name() + "' has errors and cannot be instantiated");
    TemplateBuilder::Result built = TemplateBuilder::build(source, world, true);
    std::unique_ptr<SceneObject>& root = built.roots.front();
    // Placed before attaching, since attaching runs Awake, which should already see the final
    // position.
    place(*root, parent, position, rotation);
    return world.attach(std::move(root), parent);
}

bool ContentLibrary::checkMaterials(LoadReport& report) {
    const SharedMaterials& shared = impl_->materials();
    report.errors.insert(report.errors.end(), shared.errors.begin(), shared.errors.end());
    return shared.errors.empty();
}

const models::CarTable& ContentLibrary::carModels() {
    return impl_->carModels();
}

bool ContentLibrary::checkCarModels(LoadReport& report) {
    // Called for its effect: the first call reads the file and fills carTableErrors.
    impl_->carModels();
    for (const models::TableError& e : impl_->carTableErrors)
        report.error(e.file, e.where, e.message);
    return impl_->carTableErrors.empty();
}

// Compiles and builds the file as a load would, discards the objects without attaching them, then
// lists each field that neither a value nor a reference binds. Files under templates go through
// the library's cache, others through compileFile.
bool ContentLibrary::check(const std::filesystem::path& file, World& scratch, LoadReport& report) {
    std::string shown = file.generic_string();
    // A file of the templates folder is checked as the library would use it, cycles included.
    std::filesystem::path full = file.is_absolute() ? file : root_ / file;
    std::error_code ec;
    std::filesystem::path relative = std::filesystem::relative(full, root_ / "templates", ec);
    std::string asTemplate = relative.generic_string();
    const Template* source = nullptr;
    std::unique_ptr<Template> own;
    JsonFile json;
    // A path outside the templates folder comes out relative to it with a leading "..", as in
    // "../scenes/night.json", and is treated as a file on its own.
    if (!ec && full.extension() == ".json" && !asTemplate.starts_with("..")) {
        // Cuts off the five characters of ".json": "cars/sedan.json" has 15 and becomes
        // "cars/sedan".
        asTemplate.resize(asTemplate.size() - 5);
        if (TemplateCompiler::validName(asTemplate)) {
            source = impl_->named(asTemplate);
            if (source->missing()) {
                report.error(shown, "file", "no such file");
                return false;
            }
            report.errors.insert(report.errors.end(), source->errors().begin(), source->errors().end());
        }
    }
    if (!source) {
        // own keeps the template alive, because source is only a bare pointer to it.
        own = std::make_unique<Template>(file.stem().string(), shown);
        SceneHeading heading;
        impl_->compileFile(file, *own, heading, std::nullopt, json, report);
        source = own.get();
    }
    if (!source->ok()) return false;

    TemplateBuilder::Result built = TemplateBuilder::build(*source, scratch, false);
    // Building resolves the references, so this finds errors that compiling alone does not.
    report.errors.insert(report.errors.end(), built.errors.begin(), built.errors.end());
    TemplateBuilder::discard(built, scratch);

    // Fields left unbound, element by element for families.
    std::map<std::pair<std::int32_t, std::int32_t>, std::set<std::tuple<const FieldInfo*, int, int>>> bound;
    // References are grouped by the indices of their object and behaviour, the same pair the loops
    // below use for lookup. The two numbers tell the elements of a family apart.
    for (const ReferenceDesc& r : source->references())
        bound[{r.owner, r.behaviour}].insert({r.field, r.numbers[0], r.numbers[1]});
    std::set<std::string> listed;
    const auto& objects = source->objects();
    for (std::size_t i = 0; i < objects.size(); ++i) {
        for (std::size_t j = 0; j < objects[i].behaviours.size(); ++j) {
            const BehaviourDesc& b = objects[i].behaviours[j];
            // Creates an empty set for a behaviour without references, so its plain fields can be
            // added in the same way.
            auto& set = bound[{static_cast<std::int32_t>(i), static_cast<std::int32_t>(j)}];
            for (const FieldDesc& f : b.fields)
                set.insert({f.field, f.numbers[0], f.numbers[1]});
            auto note = [&](const FieldInfo& f, std::array<int, 2> numbers) {
                // Fields are compared by address, so the descriptions must point at the very
                // FieldInfo entries of the class.
                if (set.contains({&f, numbers[0], numbers[1]})) return;
                std::string line = b.origin->text() + ": " + b.cls->name + "." + fieldElementName(f, numbers);
                // Several behaviours can yield the same line, which is then listed once.
                if (listed.insert(line).second) report.unbound.push_back(std::move(line));
            };
            for (const FieldInfo& f : b.cls->fields) {
                if (f.dims == 0) {
                    note(f, {0, 0});
                    continue;
                }
                // Numbering starts at first, not at zero: with first 1 and count 3 the elements
                // are 1, 2 and 3. A second dimension runs inside the first in the same way.
                for (int n = f.first[0]; n < f.first[0] + f.count[0]; ++n) {
                    if (f.dims == 1)
                        note(f, {n, 0});
                    else
                        for (int k = f.first[1]; k < f.first[1] + f.count[1]; ++k)
                            note(f, {n, k});
                }
            }
        }
    }
    return report.ok();
}

}  // namespace tarmac
