#pragma once
/// The template compiler's working state, shared by the files that compile each part of a scene file:
/// values.cpp (strings, numbers, vectors, colours), objects.cpp, instances.cpp (template instances and vars),
/// overrides.cpp, parts.cpp, fields.cpp (behaviours and their fields) and references.cpp (paths resolved once
/// the whole file is known). Only those files and template_compiler.cpp include it.
#include <array>
#include <bit>
#include <cfloat>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "engine/content/json_pointer.hpp"
#include "engine/content/template_compiler.hpp"

namespace tarmac {

class TemplateCompiler::Compiler {
public:
    using element = simdjson::dom::element;
    using array = simdjson::dom::array;
    using object = simdjson::dom::object;
    using element_type = simdjson::dom::element_type;

    Compiler(const ClassRegistry& registry, TemplateSource& templates, Template& out, const Vars& vars,
             bool isTemplate)
        : registry_(registry), templates_(templates), out_(out), vars_(vars), isTemplate_(isTemplate) {}

    void scene(element root, SceneHeading& heading);
    void templateRoot(element root);
    /// {"Name": {"color": [r, g, b, a]}, ...} into `out`.
    void materialTable(element e, MaterialTable& out);

    template <class F>
    static void forEachSegment(std::string_view path, F&& f) {
        if (path.empty()) return;
        std::size_t start = 0;
        while (true) {
            std::size_t slash = path.find('/', start);
            f(path.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start));
            if (slash == std::string_view::npos) return;
            start = slash + 1;
        }
    }

private:
    /// Keys of an object in a scene file, as bits, to find duplicates and misplaced keys.
    enum ObjectKey : unsigned {
        kName = 1,
        kActive = 2,
        kPosition = 4,
        kRotation = 8,
        kParts = 16,
        kBehaviours = 32,
        kChildren = 64,
        kTemplate = 128,
        kVars = 256,
        kOverrides = 512,
        kRepeat = 1024,
        kDefaults = 2048,
        kCarModel = 4096,
    };

    static constexpr std::pair<std::string_view, ObjectKey> kObjectKeys[] = {
        {"name", kName},           {"active", kActive},     {"position", kPosition},
        {"rotation", kRotation},   {"parts", kParts},       {"behaviours", kBehaviours},
        {"children", kChildren},   {"template", kTemplate}, {"vars", kVars},
        {"overrides", kOverrides}, {"repeat", kRepeat},     {"defaults", kDefaults},
        {"carModel", kCarModel},
    };

    /// The keys of one object in the file, read in one pass and then handled in a fixed order.
    struct ObjectKeys {
        unsigned seen = 0;
        element values[std::size(kObjectKeys)];

        bool has(ObjectKey k) const { return seen & k; }
        element get(ObjectKey k) const { return values[std::countr_zero(static_cast<unsigned>(k))]; }
    };

    /// What a component field needs on the object it points at.
    struct Want {
        enum What {
            PartOfKind,
            BehaviourOfClass,
            AnyPart,
            AnyBehaviour,
            AnyComponent,
            Unknown
        } what = Unknown;
        const PartKind* part = nullptr;
        const ClassInfo* cls = nullptr;
        /// For messages: "a label", "a MenuController".
        std::string name;
    };

    struct PendingRef {
        std::int32_t owner;
        std::int32_t behaviour;
        const FieldInfo* field;
        std::array<int, 2> numbers;
        std::vector<std::string> paths;
        const Origin* origin;
        std::string fieldName;
    };
    struct PendingWire {
        std::int32_t owner;
        std::int32_t part;
        std::string path;
        const ClassInfo* cls;
        const OperationInfo* operation;
        const Origin* origin;
    };
    /// A "/..." target copied from a template into this scene.
    struct LateTarget {
        bool wire;
        std::size_t blueprint;
        std::size_t target;
        std::string site;
    };

    // Messages (template_compiler.cpp)

    static std::string quote(std::string_view s);
    static const char* typeName(element e);
    static std::string numberText(double v);
    void error(std::string message) { addError({out_.file(), ptr_.str(), std::move(message)}); }
    void addError(LoadError e);
    /// Stops compiling the file: past a limit, going on would only cost time.
    void stop(std::string message);
    /// Errors of a template this file uses, with where this file uses it.
    void adoptErrors(const Template& t, const char* how);
    const Origin* origin();
    /// A string of the file with the vars put in.
    std::string text(std::string_view raw, bool* changed = nullptr);
    /// A key that is only looked up: no copy unless a var is put in.
    std::string_view lookupKey(std::string_view raw, std::string& buffer);

    // Values (values.cpp)

    bool readText(element e, std::string& out);
    /// A number, or a string that a var turned into a number ("Index": "{n}").
    bool numberSource(element e, double& d, std::int64_t& i, bool& isInteger);
    bool readInt(element e, std::int64_t min, std::int64_t max, std::int64_t& out);
    bool readNumber(element e, double min, double max, double& out);
    bool readBool(element e, bool& out);
    /// One of `names`, stored as its index in the enum `E`.
    template <class E, std::size_t N>
    bool readName(element e, const std::array<const char*, N>& names, E& out);
    /// An array of `n` numbers, each within [min, max].
    bool readFloats(element e, std::size_t n, float* out, double min = -FLT_MAX, double max = FLT_MAX);
    bool readVec3(element e, Vec3& out) { return readFloats(e, 3, &out.x); }
    /// [r, g, b] or [r, g, b, a], each 0 to 1.
    bool readColor(element e, Color& out);

    // Objects (objects.cpp)

    void objects(element e, std::int32_t parent);
    void objectOrRepeat(element e, std::int32_t parent);
    /// {"n": [first, last]}: one variable, an inclusive range.
    bool readRepeat(element e, std::string& var, std::int64_t& first, std::int64_t& last);
    /// Compiles one object and what it holds; returns its index, or -1.
    std::int32_t objectOnce(object o, std::int32_t parent);
    /// active, position and rotation, from an object or an override.
    void placement(const ObjectKeys& keys, std::int32_t index);

    // Template instances (instances.cpp)

    /// Copies the template's objects in under `parent`; the instance's name replaces the root's. `usable`
    /// turns false when the template could not be compiled at all, so that its overrides are not checked
    /// against a stand-in.
    std::int32_t instance(const ObjectKeys& keys, std::string name, std::int32_t parent, bool& usable);
    /// The template's own values for its vars: each one that the instance leaves out.
    void defaults(element e);
    /// A car model of the car table names the generated meshes ("{model}") and gives the places of the
    /// model's wheels, lamps, plate and rear lettering as vars, for the car template to put its objects at.
    void carModelVars(element e, Vars& out);
    static bool holdsVar(std::string_view name) {
        std::size_t open = name.find('{');
        return open != std::string_view::npos && name.find('}', open + 1) != std::string_view::npos;
    }
    void readVars(element e, Vars& out);

    // Overrides (overrides.cpp)

    void overrides(element e, std::int32_t root);
    /// A descendant by a relative path, during compiling: the first match among siblings, in file order.
    std::int32_t findBelow(std::int32_t root, std::string_view path);
    void overridePatch(element e, std::int32_t target);
    /// {"Class": {fields}}: merged into the first behaviour of that class, or a new one.
    void behaviourPatches(element e, std::int32_t target);

    // Parts (parts.cpp)

    void parts(element e, std::int32_t obj);
    void partProperties(const PartKind& kind, element e, std::int32_t obj, std::int32_t ordinal);
    void wireKeys(element target, element cls, element op, bool complete, std::int32_t obj,
                  std::int32_t ordinal);
    bool readProperty(const PartProperty& prop, element e, PartValue& out);

    // Behaviours and fields (fields.cpp)

    void behaviours(element e, std::int32_t obj);
    void behaviour(element e, std::int32_t obj);
    void fields(const ClassInfo& cls, element e, std::int32_t obj, std::int32_t ordinal);
    void bind(const FieldInfo& f, std::array<int, 2> numbers, element value, std::int32_t obj,
              std::int32_t ordinal, const Origin* where);
    /// Tries the values on a behaviour of the class that belongs to no object, so that a setter that refuses
    /// a value fails the compile, with the value's place, rather than a build.
    bool probe(const FieldInfo& f, std::array<int, 2> numbers, const std::vector<FieldValue>& values,
               const ClassInfo* cls);
    /// A material by name: the scene file's own first, then the shared file's.
    bool readMaterial(element e, std::shared_ptr<Material>& out);
    bool readField(const FieldInfo& f, element e, FieldValue& out);

    // References, resolved once the whole file is known (references.cpp)

    static Want classify(const FieldInfo& f, const ClassRegistry& registry);
    static bool satisfies(const ObjectDesc& o, const Want& w);
    static std::string carried(const ObjectDesc& o);
    /// An override that binds a reference field of a template's copy again replaces what the template bound
    /// there: the template's own reference is dropped, so a "/..." path of it is no longer looked for. The
    /// references before `copied` came with template copies; the rest are this file's own.
    void dropSuperseded(std::size_t copied);
    /// The object a path leads to: -1 when nothing is there; -2 when it leads into an instance of a template
    /// that failed (already reported); -3 for a "/..." path in a template, found when it is placed in a
    /// scene.
    std::int32_t resolve(std::string_view path);
    std::string describePath(const std::string& path) const {
        return path.empty() ? std::string("the empty path") : "the path " + quote(path);
    }
    /// Checks that the target carries what the field needs; reports against `where`.
    bool checkKind(const FieldInfo& f, const std::string& fieldName, std::int32_t target,
                   const std::string& path, const std::function<void(std::string)>& report);
    bool checkWire(const ClassInfo& cls, std::int32_t target, const std::string& path,
                   const std::function<void(std::string)>& report);
    void finish();

    const ClassRegistry& registry_;
    TemplateSource& templates_;
    Template& out_;
    Vars vars_;
    bool isTemplate_;
    JsonPointer ptr_;
    int objectCount_ = 0;
    int depth_ = 0;
    std::size_t textBytes_ = 0;
    bool stopped_ = false;
    std::unordered_set<std::string> seenErrors_;
    std::unordered_set<std::int32_t> failedInstances_;
    std::unordered_map<const FieldInfo*, Want> wants_;
    std::unordered_map<const ClassInfo*, std::unique_ptr<Behaviour>> probes_;
    std::vector<PendingRef> pendingRefs_;
    std::vector<PendingWire> pendingWires_;
    std::vector<LateTarget> lateTargets_;
    std::vector<std::int32_t> firstChild_, nextSibling_;
    std::int32_t firstRoot_ = -1;
    SharedMaterials sceneMaterials_;
    bool sharedErrorsAdopted_ = false;
};

}  // namespace tarmac
