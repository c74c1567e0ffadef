#include "engine/content/template_compiler.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <tuple>
#include <unordered_map>
#include <unordered_set>

#include "engine/content/json_pointer.hpp"
#include "engine/services/diagnostics.hpp"

namespace tarmac {

namespace {

using simdjson::dom::array;
using simdjson::dom::element;
using simdjson::dom::element_type;
using simdjson::dom::object;

/// The names a material's "finish" and "pattern" take, in the order of `Finish` and `Pattern`.
constexpr std::array<const char*, 5> kFinishNames{"matte", "paint", "glass", "rubber", "metal"};
constexpr std::array<const char*, 6> kPatternNames{"none", "asphalt", "kerb", "grass", "pavement", "facade"};

std::string quote(std::string_view s) {
    return "'" + printable(s) + "'";
}

const char* typeName(element e) {
    switch (e.type()) {
        case element_type::ARRAY:
            return "an array";
        case element_type::OBJECT:
            return "an object";
        case element_type::INT64:
        case element_type::UINT64:
            return "an integer";
        case element_type::DOUBLE:
            return "a number with a fraction";
        case element_type::STRING:
            return "a string";
        case element_type::BOOL:
            return "true or false";
        case element_type::NULL_VALUE:
            return "null";
    }
    return "a value";
}

std::string numberText(double v) {
    char buf[32];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    return ec == std::errc{} ? std::string(buf, end) : std::string("?");
}

/// What a component field needs on the object it points at.
struct Want {
    enum What { PartOfKind, BehaviourOfClass, AnyPart, AnyBehaviour, AnyComponent, Unknown } what = Unknown;
    const PartKind* part = nullptr;
    const ClassInfo* cls = nullptr;
    /// For messages: "a label", "a MenuController".
    std::string name;
};

Want classify(const FieldInfo& f, const ClassRegistry& registry) {
    Want w;
    const std::string& n = f.componentName;
    if (n == typeid(Part).name()) return {Want::AnyPart, nullptr, nullptr, "a part"};
    if (n == typeid(Behaviour).name()) return {Want::AnyBehaviour, nullptr, nullptr, "a behaviour"};
    if (n == typeid(Component).name()) return {Want::AnyComponent, nullptr, nullptr, "a part or a behaviour"};
    if (const PartKind* k = findPartKind(n)) return {Want::PartOfKind, k, nullptr, "a " + k->name};
    for (const auto& c : registry.classes())
        if (n == c->type.name()) return {Want::BehaviourOfClass, nullptr, c.get(), "a " + c->name};
    // A type this table does not know (a part that has no scene-file row yet): the builder checks it.
    w.name = "a " + n;
    return w;
}

bool satisfies(const ObjectSpec& o, const Want& w) {
    switch (w.what) {
        case Want::PartOfKind:
            for (const PartSpec& p : o.parts)
                if (p.kind == w.part) return true;
            return false;
        case Want::BehaviourOfClass:
            for (const BehaviourSpec& b : o.behaviours)
                if (b.cls == w.cls) return true;
            return false;
        case Want::AnyPart:
            return !o.parts.empty();
        case Want::AnyBehaviour:
            return !o.behaviours.empty();
        case Want::AnyComponent:
            return !o.parts.empty() || !o.behaviours.empty();
        case Want::Unknown:
            return true;
    }
    return false;
}

std::string carried(const ObjectSpec& o) {
    std::string out;
    for (const PartSpec& p : o.parts)
        out += (out.empty() ? "" : ", ") + p.kind->name;
    for (const BehaviourSpec& b : o.behaviours)
        out += (out.empty() ? "" : ", ") + b.cls->name;
    return out.empty() ? "it has no parts or behaviours" : "it has " + out;
}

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
};

constexpr std::pair<std::string_view, ObjectKey> kObjectKeys[] = {
    {"name", kName},   {"active", kActive},         {"position", kPosition}, {"rotation", kRotation},
    {"parts", kParts}, {"behaviours", kBehaviours}, {"children", kChildren}, {"template", kTemplate},
    {"vars", kVars},   {"overrides", kOverrides},   {"repeat", kRepeat},     {"defaults", kDefaults},
};

/// The keys of one object in the file, read in one pass and then handled in a fixed order.
struct ObjectKeys {
    unsigned seen = 0;
    element values[std::size(kObjectKeys)];

    bool has(ObjectKey k) const { return seen & k; }
    element get(ObjectKey k) const { return values[std::countr_zero(static_cast<unsigned>(k))]; }
};

}  // namespace

class TemplateCompiler::Compiler {
public:
    Compiler(const ClassRegistry& registry, TemplateSource& templates, Template& out, const Vars& vars,
             bool isTemplate)
        : registry_(registry), templates_(templates), out_(out), vars_(vars), isTemplate_(isTemplate) {}

    void scene(element root, std::string& sceneName) {
        object top;
        if (root.get_object().get(top) != simdjson::SUCCESS) {
            error("a scene file is an object with \"objects\", not " + std::string(typeName(root)));
            return;
        }
        bool hasObjects = false;
        // The scene's own materials first: its objects name them.
        element materials;
        if (top["materials"].get(materials) == simdjson::SUCCESS) {
            auto at = ptr_.key("materials");
            materialTable(materials, sceneMaterials_.table);
        }
        for (auto [key, value] : top) {
            auto at = ptr_.key(key);
            if (key == "scene") {
                readText(value, sceneName);
            } else if (key == "objects") {
                hasObjects = true;
                objects(value, -1);
            } else if (key != "materials") {
                error("unknown key " + quote(key) +
                      " (a scene file takes \"scene\", \"materials\" and \"objects\")");
            }
        }
        if (!hasObjects) error("a scene file needs \"objects\"");
        finish();
    }

    void templateRoot(element root) {
        object o;
        if (root.get_object().get(o) != simdjson::SUCCESS) {
            error("a template file is one object, not " + std::string(typeName(root)));
            return;
        }
        if (o["repeat"].error() == simdjson::SUCCESS) {
            auto at = ptr_.key("repeat");
            error("a template's root cannot repeat");
        }
        objectOnce(o, -1);
        finish();
    }

    /// {"Name": {"color": [r, g, b, a]}, ...} into `out`.
    void materialTable(element e, MaterialTable& out) {
        object o;
        if (e.get_object().get(o) != simdjson::SUCCESS) {
            error("expected an object of material names and properties, found " + std::string(typeName(e)));
            return;
        }
        for (auto [key, props] : o) {
            auto at = ptr_.key(key);
            if (key.empty()) {
                error("a material name cannot be empty");
                continue;
            }
            object p;
            if (props.get_object().get(p) != simdjson::SUCCESS) {
                error("expected {\"color\": [r, g, b, a]}, found " + std::string(typeName(props)));
                continue;
            }
            Color main{1, 1, 1, 1};
            Material made{std::string(key)};
            bool ok = true;
            for (auto [prop, value] : p) {
                auto atProperty = ptr_.key(prop);
                double number = 0;
                if (prop == "color") {
                    ok = readColor(value, main) && ok;
                } else if (prop == "finish") {
                    ok = readName(value, kFinishNames, made.finish) && ok;
                } else if (prop == "pattern") {
                    ok = readName(value, kPatternNames, made.pattern) && ok;
                } else if (prop == "emission" || prop == "reflection") {
                    bool emission = prop == "emission";
                    if (readNumber(value, 0, emission ? 100 : 1, number))
                        (emission ? made.emission : made.reflection) = static_cast<float>(number);
                    else
                        ok = false;
                } else {
                    error("unknown key " + quote(prop) +
                          " (a material takes \"color\", \"finish\", \"pattern\", \"emission\", "
                          "\"reflection\")");
                    ok = false;
                }
            }
            if (!ok) continue;
            if (out.contains(key)) {
                error("the material " + quote(key) + " is declared twice");
                continue;
            }
            made.setColor(main);
            out.emplace(std::string(key), std::make_shared<Material>(std::move(made)));
        }
    }

private:
    // --- Messages
    // ---------------------------------------------------------------------------------------------

    void error(std::string message) { addError({out_.file(), ptr_.str(), std::move(message)}); }

    void addError(LoadError e) {
        if (out_.errors_.size() >= CompileLimits::kMaxErrors) return;
        if (!seenErrors_.insert(e.file + '\n' + e.where + '\n' + e.message).second) return;
        if (out_.errors_.size() + 1 == CompileLimits::kMaxErrors) {
            e.message = "too many errors; the rest are not listed";
            e.where = "/";
        }
        out_.errors_.push_back(std::move(e));
    }

    /// Stops compiling the file: past a limit, going on would only cost time.
    void stop(std::string message) {
        if (!stopped_) error(std::move(message));
        stopped_ = true;
    }

    /// Errors of a template this file uses, with where this file uses it.
    void adoptErrors(const Template& t, const char* how) {
        std::string site = "; " + std::string(how) + " at " + out_.file() + " " + ptr_.str();
        for (const LoadError& e : t.errors())
            addError({e.file, e.where, e.message + site});
    }

    const Origin* origin() {
        out_.origins_.push_back({&out_.file_, ptr_.str()});
        return &out_.origins_.back();
    }

    /// A string of the file with the vars put in.
    std::string text(std::string_view raw, bool* changed = nullptr) {
        bool replaced = false;
        std::string s = vars_.apply(raw, &replaced);
        if (replaced) {
            textBytes_ += s.size();
            if (textBytes_ > CompileLimits::kMaxTextBytes) stop("the vars expand to more than 64 MB of text");
        }
        if (changed) *changed = replaced;
        return s;
    }

    /// A key that is only looked up: no copy unless a var is put in.
    std::string_view lookupKey(std::string_view raw, std::string& buffer) {
        if (vars_.empty() || raw.find('{') == std::string_view::npos) return raw;
        buffer = text(raw);
        return buffer;
    }

    // --- Values
    // -----------------------------------------------------------------------------------------------

    bool readText(element e, std::string& out) {
        std::string_view raw;
        if (e.get_string().get(raw) != simdjson::SUCCESS) {
            error("expected a string, found " + std::string(typeName(e)));
            return false;
        }
        out = text(raw);
        return true;
    }

    /// A number, or a string that a var turned into a number ("Index": "{n}").
    bool numberSource(element e, double& d, std::int64_t& i, bool& isInteger) {
        switch (e.type()) {
            case element_type::INT64:
                i = e.get_int64().value_unsafe();
                d = static_cast<double>(i);
                isInteger = true;
                return true;
            case element_type::UINT64:
                d = static_cast<double>(e.get_uint64().value_unsafe());
                i = INT64_MAX;
                isInteger = true;
                return true;
            case element_type::DOUBLE:
                d = e.get_double().value_unsafe();
                isInteger = false;
                return true;
            case element_type::STRING: {
                bool changed = false;
                std::string s = text(e.get_string().value_unsafe(), &changed);
                if (!changed || s.empty()) return false;
                const char* end = s.data() + s.size();
                if (auto r = std::from_chars(s.data(), end, i); r.ec == std::errc{} && r.ptr == end) {
                    d = static_cast<double>(i);
                    isInteger = true;
                    return true;
                }
                if (auto r = std::from_chars(s.data(), end, d); r.ec == std::errc{} && r.ptr == end) {
                    isInteger = false;
                    return std::isfinite(d);
                }
                return false;
            }
            default:
                return false;
        }
    }

    bool readInt(element e, std::int64_t min, std::int64_t max, std::int64_t& out) {
        double d = 0;
        std::int64_t i = 0;
        bool isInteger = false;
        auto range = [&] { return "from " + std::to_string(min) + " to " + std::to_string(max); };
        if (!numberSource(e, d, i, isInteger) || !isInteger) {
            error("expected an integer " + range() + ", found " + typeName(e));
            return false;
        }
        if (e.type() == element_type::UINT64 || i < min || i > max) {
            error("the integer is out of range: expected " + range());
            return false;
        }
        out = i;
        return true;
    }

    bool readNumber(element e, double min, double max, double& out) {
        double d = 0;
        std::int64_t i = 0;
        bool isInteger = false;
        if (!numberSource(e, d, i, isInteger)) {
            error("expected a number, found " + std::string(typeName(e)));
            return false;
        }
        if (d < min || d > max) {
            error("the number " + numberText(d) + " is out of range: expected " + numberText(min) + " to " +
                  numberText(max));
            return false;
        }
        out = d;
        return true;
    }

    /// One of `names`, stored as its index in the enum `E`.
    template <class E, std::size_t N>
    bool readName(element e, const std::array<const char*, N>& names, E& out) {
        std::string name;
        if (!readText(e, name)) return false;
        for (std::size_t i = 0; i < N; ++i)
            if (name == names[i]) {
                out = static_cast<E>(i);
                return true;
            }
        std::string list;
        for (const char* n : names)
            list += (list.empty() ? "" : ", ") + quote(n);
        error("unknown name " + quote(name) + " (expected one of " + list + ")");
        return false;
    }

    bool readBool(element e, bool& out) {
        if (e.get_bool().get(out) != simdjson::SUCCESS) {
            error("expected true or false, found " + std::string(typeName(e)));
            return false;
        }
        return true;
    }

    /// An array of `n` numbers, each within [min, max].
    bool readFloats(element e, std::size_t n, float* out, double min = -FLT_MAX, double max = FLT_MAX) {
        array a;
        if (e.get_array().get(a) != simdjson::SUCCESS || a.size() != n) {
            error("expected an array of " + std::to_string(n) + " numbers, found " + typeName(e));
            return false;
        }
        bool ok = true;
        std::size_t i = 0;
        for (element item : a) {
            double d = 0;
            // Plain numbers in range need no pointer; anything else is read again for its message.
            if (item.get_double().get(d) == simdjson::SUCCESS && d >= min && d <= max) {
                out[i++] = static_cast<float>(d);
                continue;
            }
            auto at = ptr_.index(i);
            if (readNumber(item, min, max, d))
                out[i] = static_cast<float>(d);
            else
                ok = false;
            ++i;
        }
        return ok;
    }

    bool readVec3(element e, Vec3& out) { return readFloats(e, 3, &out.x); }

    /// [r, g, b] or [r, g, b, a], each 0 to 1.
    bool readColor(element e, Color& out) {
        array a;
        if (e.get_array().get(a) != simdjson::SUCCESS || (a.size() != 3 && a.size() != 4)) {
            error("expected a colour [r, g, b] or [r, g, b, a], found " + std::string(typeName(e)));
            return false;
        }
        float c[4] = {1, 1, 1, 1};
        if (!readFloats(e, a.size(), c, 0, 1)) return false;
        out = {c[0], c[1], c[2], c[3]};
        return true;
    }

    // --- Objects
    // ----------------------------------------------------------------------------------------------

    void objects(element e, std::int32_t parent) {
        array a;
        if (e.get_array().get(a) != simdjson::SUCCESS) {
            error("expected an array of objects, found " + std::string(typeName(e)));
            return;
        }
        if (depth_ >= CompileLimits::kMaxObjectDepth) {
            stop("objects nested deeper than " + std::to_string(CompileLimits::kMaxObjectDepth));
            return;
        }
        ++depth_;
        std::size_t i = 0;
        for (element child : a) {
            if (stopped_) break;
            auto at = ptr_.index(i++);
            objectOrRepeat(child, parent);
        }
        --depth_;
    }

    void objectOrRepeat(element e, std::int32_t parent) {
        simdjson::dom::object o;
        if (e.get_object().get(o) != simdjson::SUCCESS) {
            error("expected an object, found " + std::string(typeName(e)));
            return;
        }
        element repeat;
        if (o["repeat"].get(repeat) != simdjson::SUCCESS) {
            objectOnce(o, parent);
            return;
        }
        std::string var;
        std::int64_t first = 0, last = -1;
        {
            auto at = ptr_.key("repeat");
            if (!readRepeat(repeat, var, first, last)) return;
        }
        for (std::int64_t n = first; n <= last && !stopped_; ++n) {
            vars_.push(var, std::to_string(n));
            objectOnce(o, parent);
            vars_.pop();
        }
    }

    /// {"n": [first, last]}: one variable, an inclusive range.
    bool readRepeat(element e, std::string& var, std::int64_t& first, std::int64_t& last) {
        simdjson::dom::object o;
        if (e.get_object().get(o) != simdjson::SUCCESS || o.size() != 1) {
            error("a repeat is one variable and its range, as {\"n\": [1, 37]}");
            return false;
        }
        auto [name, range] = *o.begin();
        auto at = ptr_.key(name);
        array a;
        if (range.get_array().get(a) != simdjson::SUCCESS || a.size() != 2) {
            error("expected [first, last], found " + std::string(typeName(range)));
            return false;
        }
        auto it = a.begin();
        element firstElem = *it;
        element lastElem = *++it;
        if (!readInt(firstElem, INT32_MIN, INT32_MAX, first) ||
            !readInt(lastElem, INT32_MIN, INT32_MAX, last))
            return false;
        if (last < first || last - first >= CompileLimits::kMaxRepeat) {
            error("a repeat runs from first to last, at most " + std::to_string(CompileLimits::kMaxRepeat) +
                  " times");
            return false;
        }
        var = std::string(name);
        return true;
    }

    /// Compiles one object and what it holds; returns its index, or -1.
    std::int32_t objectOnce(simdjson::dom::object o, std::int32_t parent) {
        if (++objectCount_ > CompileLimits::kMaxObjects) {
            stop("the file makes more than " + std::to_string(CompileLimits::kMaxObjects) + " objects");
            return -1;
        }
        ObjectKeys keys;
        for (auto [key, value] : o) {
            auto at = ptr_.key(key);
            bool known = false;
            for (std::size_t i = 0; i < std::size(kObjectKeys); ++i) {
                if (kObjectKeys[i].first != key) continue;
                known = true;
                if (keys.seen & kObjectKeys[i].second) error("the key " + quote(key) + " is given twice");
                keys.seen |= kObjectKeys[i].second;
                keys.values[i] = value;
            }
            if (!known) {
                error("unknown key " + quote(key) +
                      " (an object takes name, active, position, rotation, parts, behaviours, children, "
                      "template, "
                      "vars, overrides, repeat and, on a template's root, defaults)");
            }
        }

        // First, so that every other key of the root already reads them.
        if (keys.has(kDefaults)) {
            auto at = ptr_.key("defaults");
            if (isTemplate_ && parent < 0)
                defaults(keys.get(kDefaults));
            else
                error("only a template's root takes \"defaults\"");
        }

        std::string name;
        if (!keys.has(kName)) {
            error("an object needs a \"name\"");
        } else {
            auto at = ptr_.key("name");
            if (readText(keys.get(kName), name)) {
                if (name.empty())
                    error("a name cannot be empty");
                else if (name.find('/') != std::string::npos)
                    error("a name cannot hold '/': paths could not reach it");
            }
        }
        for (ObjectKey k : {kVars, kOverrides}) {
            if (keys.has(k) && !keys.has(kTemplate)) {
                auto at = ptr_.key(k == kVars ? "vars" : "overrides");
                error("only a template instance takes \"vars\" and \"overrides\"");
            }
        }

        std::int32_t index;
        bool usable = true;
        if (keys.has(kTemplate)) {
            index = instance(keys, std::move(name), parent, usable);
            if (index < 0) return -1;
        } else {
            index = static_cast<std::int32_t>(out_.objects_.size());
            ObjectSpec& blueprint = out_.objects_.emplace_back();
            blueprint.name = std::move(name);
            blueprint.parent = parent;
        }
        placement(keys, index);
        if (keys.has(kParts)) {
            auto at = ptr_.key("parts");
            parts(keys.get(kParts), index);
        }
        if (keys.has(kBehaviours)) {
            auto at = ptr_.key("behaviours");
            behaviours(keys.get(kBehaviours), index);
        }
        if (keys.has(kChildren)) {
            auto at = ptr_.key("children");
            objects(keys.get(kChildren), index);
        }
        if (keys.has(kOverrides) && usable) {
            auto at = ptr_.key("overrides");
            overrides(keys.get(kOverrides), index);
        }
        return index;
    }

    /// active, position and rotation, from an object or an override.
    void placement(const ObjectKeys& keys, std::int32_t index) {
        if (keys.has(kActive)) {
            auto at = ptr_.key("active");
            bool on = true;
            if (readBool(keys.get(kActive), on)) out_.objects_[index].active = on;
        }
        if (keys.has(kPosition)) {
            auto at = ptr_.key("position");
            Vec3 v;
            if (readVec3(keys.get(kPosition), v)) out_.objects_[index].position = v;
        }
        if (keys.has(kRotation)) {
            auto at = ptr_.key("rotation");
            Vec3 v;
            if (readVec3(keys.get(kRotation), v)) out_.objects_[index].rotation = v;
        }
    }

    // --- Template instances
    // -----------------------------------------------------------------------------------

    /// Copies the template's objects in under `parent`; the instance's name replaces the root's. `usable`
    /// turns false when the template could not be compiled at all, so that its overrides are not checked
    /// against a stand-in.
    std::int32_t instance(const ObjectKeys& keys, std::string name, std::int32_t parent, bool& usable) {
        std::string templateName;
        Vars templateVars;
        {
            auto at = ptr_.key("template");
            if (readText(keys.get(kTemplate), templateName) && !validName(templateName)) {
                // A template checked on its own may pick a template by a var that only its instances fill in
                // ("cars/models/{car}"); the name is checked in each instance.
                if (isTemplate_ && holdsVar(templateName))
                    out_.unfilled_.push_back(
                        {out_.file(), ptr_.str(), std::string(kBadName) + ", not " + quote(templateName)});
                else
                    error(std::string(kBadName) + ", not " + quote(templateName));
                templateName.clear();
            }
        }
        if (keys.has(kVars)) {
            auto at = ptr_.key("vars");
            readVars(keys.get(kVars), templateVars);
        }
        const Template* t = nullptr;
        if (!templateName.empty()) {
            auto at = ptr_.key("template");
            std::string cycle;
            t = templates_.instance(templateName, templateVars, cycle);
            if (!t)
                error("template " + quote(templateName) + " includes itself: " + cycle);
            else if (t->missing())
                error("unknown template " + quote(templateName) + " (no file " + t->file() + ")");
        }
        if (t && !t->missing()) {
            adoptErrors(*t, "in the instance");
            std::string site = "; in the instance at " + out_.file() + " " + ptr_.str();
            for (const LoadError& e : t->unfilled()) {
                if (isTemplate_)
                    out_.unfilled_.push_back({e.file, e.where, e.message + site});
                else
                    addError({e.file, e.where, e.message + site});
            }
        }
        auto index = static_cast<std::int32_t>(out_.objects_.size());
        if (!t || t->missing() || t->objects().empty()) {
            // A stand-in, so that the rest of the file is still checked.
            usable = false;
            ObjectSpec& blueprint = out_.objects_.emplace_back();
            blueprint.name = std::move(name);
            blueprint.parent = parent;
            failedInstances_.insert(index);
            return index;
        }
        objectCount_ += static_cast<int>(t->objects().size()) - 1;
        if (objectCount_ > CompileLimits::kMaxObjects) {
            stop("the file makes more than " + std::to_string(CompileLimits::kMaxObjects) + " objects");
            return -1;
        }
        out_.objects_.insert(out_.objects_.end(), t->objects().begin(), t->objects().end());
        for (std::size_t i = static_cast<std::size_t>(index) + 1; i < out_.objects_.size(); ++i)
            out_.objects_[i].parent += index;
        out_.objects_[index].parent = parent;
        out_.objects_[index].name = std::move(name);

        std::string site;
        for (const ReferenceSpec& r : t->references()) {
            ReferenceSpec& copy = out_.references_.emplace_back(r);
            copy.owner += index;
            for (ReferenceTarget& target : copy.targets) {
                if (target.object >= 0) {
                    target.object += index;
                } else if (!isTemplate_) {
                    if (site.empty()) site = out_.file() + " " + ptr_.str();
                    lateTargets_.push_back({false, out_.references_.size() - 1,
                                            static_cast<std::size_t>(&target - copy.targets.data()), site});
                }
            }
        }
        for (const WireSpec& w : t->wires()) {
            WireSpec& copy = out_.wires_.emplace_back(w);
            copy.owner += index;
            if (copy.target.object >= 0) {
                copy.target.object += index;
            } else if (!isTemplate_) {
                if (site.empty()) site = out_.file() + " " + ptr_.str();
                lateTargets_.push_back({true, out_.wires_.size() - 1, 0, site});
            }
        }
        return index;
    }

    /// The template's own values for its vars: each one that the instance leaves out.
    void defaults(element e) {
        Vars given;
        readVars(e, given);
        for (const auto& [name, value] : given.items())
            if (!vars_.has(name)) vars_.push(name, value);
    }

    static bool holdsVar(std::string_view name) {
        std::size_t open = name.find('{');
        return open != std::string_view::npos && name.find('}', open + 1) != std::string_view::npos;
    }

    void readVars(element e, Vars& out) {
        simdjson::dom::object o;
        if (e.get_object().get(o) != simdjson::SUCCESS) {
            error("expected an object of names and values, found " + std::string(typeName(e)));
            return;
        }
        for (auto [key, value] : o) {
            auto at = ptr_.key(key);
            std::string v;
            if (value.is_string()) {
                v = text(value.get_string().value_unsafe());
            } else if (value.is_int64()) {
                v = std::to_string(value.get_int64().value_unsafe());
            } else if (value.is_double()) {
                v = numberText(value.get_double().value_unsafe());
            } else {
                error("a var is a string or a number, not " + std::string(typeName(value)));
                continue;
            }
            out.push(text(key), std::move(v));
        }
    }

    // --- Overrides
    // --------------------------------------------------------------------------------------------

    void overrides(element e, std::int32_t root) {
        simdjson::dom::object o;
        if (e.get_object().get(o) != simdjson::SUCCESS) {
            error("expected an object of paths and patches, found " + std::string(typeName(e)));
            return;
        }
        for (auto [key, patch] : o) {
            auto at = ptr_.key(key);
            std::string path = text(key);
            std::int32_t target = findBelow(root, path);
            if (target < 0) {
                error("the override path " + quote(path) + " names no object under " +
                      quote(out_.objects_[root].name));
                continue;
            }
            overridePatch(patch, target);
        }
    }

    /// A descendant by a relative path, during compiling: the first match among siblings, in file order.
    std::int32_t findBelow(std::int32_t root, std::string_view path) {
        std::int32_t at = root;
        forEachSegment(path, [&](std::string_view segment) {
            if (at < 0 || segment == ".") return;
            std::int32_t found = -1;
            for (std::size_t i = static_cast<std::size_t>(at) + 1; i < out_.objects_.size(); ++i) {
                if (out_.objects_[i].parent == at && out_.objects_[i].name == segment) {
                    found = static_cast<std::int32_t>(i);
                    break;
                }
            }
            at = found;
        });
        return at;
    }

public:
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
    void overridePatch(element e, std::int32_t target) {
        simdjson::dom::object o;
        if (e.get_object().get(o) != simdjson::SUCCESS) {
            error("expected a patch object, found " + std::string(typeName(e)));
            return;
        }
        ObjectKeys keys;
        for (auto [key, value] : o) {
            auto at = ptr_.key(key);
            auto found = std::find_if(std::begin(kObjectKeys), std::end(kObjectKeys),
                                      [name = key](const auto& k) { return k.first == name; });
            constexpr unsigned allowed = kActive | kPosition | kRotation | kParts | kBehaviours | kChildren;
            if (found == std::end(kObjectKeys) || !(found->second & allowed)) {
                error("unknown key " + quote(key) +
                      " (an override takes active, position, rotation, parts, behaviours and children)");
                continue;
            }
            keys.seen |= found->second;
            keys.values[found - std::begin(kObjectKeys)] = value;
        }
        placement(keys, target);
        if (keys.has(kParts)) {
            auto at = ptr_.key("parts");
            parts(keys.get(kParts), target);
        }
        if (keys.has(kBehaviours)) {
            auto at = ptr_.key("behaviours");
            behaviourPatches(keys.get(kBehaviours), target);
        }
        if (keys.has(kChildren)) {
            auto at = ptr_.key("children");
            objects(keys.get(kChildren), target);
        }
    }

    /// {"Class": {fields}}: merged into the first behaviour of that class, or a new one.
    void behaviourPatches(element e, std::int32_t target) {
        simdjson::dom::object o;
        if (e.get_object().get(o) != simdjson::SUCCESS) {
            error("expected an object of class names and fields, found " + std::string(typeName(e)));
            return;
        }
        for (auto [key, fieldsElem] : o) {
            auto at = ptr_.key(key);
            std::string buffer;
            std::string_view className = lookupKey(key, buffer);
            const ClassInfo* cls = registry_.find(className);
            if (!cls) {
                error("unknown class " + quote(className));
                continue;
            }
            auto& list = out_.objects_[target].behaviours;
            auto it = std::find_if(list.begin(), list.end(),
                                   [cls](const BehaviourSpec& b) { return b.cls == cls; });
            auto ordinal = static_cast<std::int32_t>(it - list.begin());
            if (it == list.end()) list.push_back({cls, {}, origin()});
            fields(*cls, fieldsElem, target, ordinal);
        }
    }

    // --- Parts
    // ------------------------------------------------------------------------------------------------

    void parts(element e, std::int32_t obj) {
        simdjson::dom::object o;
        if (e.get_object().get(o) != simdjson::SUCCESS) {
            error("expected an object of part kinds, found " + std::string(typeName(e)));
            return;
        }
        for (auto [key, props] : o) {
            auto at = ptr_.key(key);
            std::string buffer;
            std::string_view kindName = lookupKey(key, buffer);
            const PartKind* kind = findPartKind(kindName);
            if (!kind) {
                error("unknown part kind " + quote(kindName) + " (known: " + partKindList() + ")");
                continue;
            }
            auto& list = out_.objects_[obj].parts;
            auto it =
                std::find_if(list.begin(), list.end(), [kind](const PartSpec& p) { return p.kind == kind; });
            auto ordinal = static_cast<std::int32_t>(it - list.begin());
            if (it == list.end()) list.push_back({kind, {}});
            partProperties(*kind, props, obj, ordinal);
        }
    }

    void partProperties(const PartKind& kind, element e, std::int32_t obj, std::int32_t ordinal) {
        simdjson::dom::object o;
        if (e.get_object().get(o) != simdjson::SUCCESS) {
            error("expected an object of " + kind.name + " properties, found " + std::string(typeName(e)));
            return;
        }
        struct WireKey {
            std::string_view key;
            element value;
            bool given = false;
        } wire[3] = {{"target", {}}, {"class", {}}, {"op", {}}};
        auto& values = out_.objects_[obj].parts[ordinal].values;
        values.reserve(values.size() + o.size());
        for (auto [key, value] : o) {
            auto at = ptr_.key(key);
            if (kind.wire) {
                auto w = std::find_if(std::begin(wire), std::end(wire),
                                      [name = key](const WireKey& k) { return k.key == name; });
                if (w != std::end(wire)) {
                    w->value = value;
                    w->given = true;
                    continue;
                }
            }
            std::string buffer;
            std::string_view name = lookupKey(key, buffer);
            const PartProperty* prop = kind.property(name);
            if (!prop) {
                std::string known = kind.propertyList() + (kind.wire ? ", target, class, op" : "");
                error("the part " + kind.name + " has no property " + quote(name) + " (it has " + known +
                      ")");
                continue;
            }
            PartValue v;
            if (readProperty(*prop, value, v)) values.push_back({prop, std::move(v)});
        }
        if (wire[0].given || wire[1].given || wire[2].given)
            wireKeys(wire[0].value, wire[1].value, wire[2].value,
                     wire[0].given && wire[1].given && wire[2].given, obj, ordinal);
    }

    void wireKeys(element target, element cls, element op, bool complete, std::int32_t obj,
                  std::int32_t ordinal) {
        if (!complete) {
            error("a part that calls an operation needs \"target\", \"class\" and \"op\" together");
            return;
        }
        std::string path, className, opName;
        const ClassInfo* info = nullptr;
        const OperationInfo* operation = nullptr;
        {
            auto at = ptr_.key("class");
            if (readText(cls, className)) {
                info = registry_.find(className);
                if (!info) error("unknown class " + quote(className));
            }
        }
        {
            auto at = ptr_.key("op");
            if (readText(op, opName) && info) {
                operation = info->operation(opName);
                if (!operation) error("class " + info->name + " has no operation " + quote(opName));
            }
        }
        auto at = ptr_.key("target");
        if (!readText(target, path) || !operation) return;
        pendingWires_.push_back({obj, ordinal, std::move(path), info, operation, origin()});
    }

    bool readProperty(const PartProperty& prop, element e, PartValue& out) {
        switch (prop.kind) {
            case PropertyKind::Int: {
                std::int64_t v = 0;
                if (!readInt(e, static_cast<std::int64_t>(prop.min), static_cast<std::int64_t>(prop.max), v))
                    return false;
                out = v;
                return true;
            }
            case PropertyKind::Float: {
                double v = 0;
                if (!readNumber(e, prop.min, prop.max, v)) return false;
                out = v;
                return true;
            }
            case PropertyKind::Bool: {
                bool v = false;
                if (!readBool(e, v)) return false;
                out = v;
                return true;
            }
            case PropertyKind::Text: {
                std::string v;
                if (!readText(e, v)) return false;
                out = std::move(v);
                return true;
            }
            case PropertyKind::Vec2: {
                Vec2 v;
                if (!readFloats(e, 2, &v.x)) return false;
                out = v;
                return true;
            }
            case PropertyKind::Vec3: {
                Vec3 v;
                if (!readFloats(e, 3, &v.x, prop.min, prop.max)) return false;
                out = v;
                return true;
            }
            case PropertyKind::Color: {
                Color v;
                if (!readColor(e, v)) return false;
                out = v;
                return true;
            }
            case PropertyKind::Material: {
                std::shared_ptr<Material> m;
                if (!readMaterial(e, m)) return false;
                out = std::move(m);
                return true;
            }
            case PropertyKind::Choice: {
                std::string v;
                if (!readText(e, v)) return false;
                auto it = std::find(prop.choices.begin(), prop.choices.end(), v);
                if (it == prop.choices.end()) {
                    std::string names;
                    for (const auto& c : prop.choices)
                        names += (names.empty() ? "" : ", ") + c;
                    error(quote(v) + " is not one of " + names);
                    return false;
                }
                out = static_cast<std::int64_t>(it - prop.choices.begin());
                return true;
            }
        }
        return false;
    }

    // --- Behaviours and fields
    // --------------------------------------------------------------------------------

    void behaviours(element e, std::int32_t obj) {
        array a;
        if (e.get_array().get(a) != simdjson::SUCCESS) {
            error("expected an array of behaviours, found " + std::string(typeName(e)));
            return;
        }
        std::size_t i = 0;
        for (element b : a) {
            auto at = ptr_.index(i++);
            behaviour(b, obj);
        }
    }

    void behaviour(element e, std::int32_t obj) {
        simdjson::dom::object o;
        if (e.get_object().get(o) != simdjson::SUCCESS) {
            error("expected {\"class\": ..., \"fields\": {...}}, found " + std::string(typeName(e)));
            return;
        }
        element classElem, fieldsElem;
        bool hasClass = false, hasFields = false;
        for (auto [key, value] : o) {
            if (key == "class") {
                classElem = value;
                hasClass = true;
            } else if (key == "fields") {
                fieldsElem = value;
                hasFields = true;
            } else {
                auto at = ptr_.key(key);
                error("unknown key " + quote(key) + " (a behaviour takes \"class\" and \"fields\")");
            }
        }
        if (!hasClass) {
            error("a behaviour needs a \"class\"");
            return;
        }
        const ClassInfo* cls = nullptr;
        {
            auto at = ptr_.key("class");
            std::string name;
            if (!readText(classElem, name)) return;
            cls = registry_.find(name);
            if (!cls) {
                error("unknown class " + quote(name));
                return;
            }
        }
        auto& list = out_.objects_[obj].behaviours;
        auto ordinal = static_cast<std::int32_t>(list.size());
        list.push_back({cls, {}, origin()});
        if (hasFields) {
            auto at = ptr_.key("fields");
            fields(*cls, fieldsElem, obj, ordinal);
        }
    }

    void fields(const ClassInfo& cls, element e, std::int32_t obj, std::int32_t ordinal) {
        simdjson::dom::object o;
        if (e.get_object().get(o) != simdjson::SUCCESS) {
            error("expected an object of fields, found " + std::string(typeName(e)));
            return;
        }
        for (auto [key, value] : o) {
            auto at = ptr_.key(key);
            std::string name = text(key);
            std::array<int, 2> numbers{};
            const FieldInfo* f = cls.field(name, numbers);
            if (!f) {
                error("class " + cls.name + " has no field " + quote(name));
                continue;
            }
            const Origin* where = origin();
            if (f->dims == 0 || name != f->name) {
                bind(*f, numbers, value, obj, ordinal, where);
                continue;
            }
            // A pattern key binds every element of the family, with its numbers put into the value.
            for (int n = f->first[0]; n < f->first[0] + f->count[0] && !stopped_; ++n) {
                vars_.push("n", std::to_string(n));
                for (int k = f->first[1]; k < f->first[1] + std::max(f->count[1], 1); ++k) {
                    if (f->dims == 2) vars_.push("k", std::to_string(k));
                    bind(*f, {n, k}, value, obj, ordinal, where);
                    if (f->dims == 2) vars_.pop();
                }
                vars_.pop();
            }
        }
    }

    void bind(const FieldInfo& f, std::array<int, 2> numbers, element value, std::int32_t obj,
              std::int32_t ordinal, const Origin* where) {
        std::vector<element> items;
        if (f.list) {
            array a;
            if (value.get_array().get(a) != simdjson::SUCCESS) {
                error("the field " + f.name + " is a list: expected an array, found " + typeName(value));
                return;
            }
            items.assign(a.begin(), a.end());
        } else {
            items.push_back(value);
        }
        bool isReference = f.kind == ValueKind::Object || f.kind == ValueKind::Component;
        std::vector<std::string> paths;
        std::vector<FieldValue> values;
        auto readItem = [&](element item) {
            if (!isReference) {
                FieldValue v;
                if (!readField(f, item, v)) return false;
                values.push_back(std::move(v));
                return true;
            }
            std::string path;
            if (!item.is_string()) {
                error("expected a path to an object, found " + std::string(typeName(item)));
                return false;
            }
            if (!readText(item, path)) return false;
            paths.push_back(std::move(path));
            return true;
        };
        bool ok = true;
        for (std::size_t i = 0; i < items.size(); ++i) {
            if (f.list) {
                auto at = ptr_.index(i);
                ok = readItem(items[i]) && ok;
            } else {
                ok = readItem(items[i]) && ok;
            }
        }
        if (!ok) return;
        if (!isReference && !probe(f, numbers, values, out_.objects_[obj].behaviours[ordinal].cls)) return;
        if (isReference) {
            pendingRefs_.push_back(
                {obj, ordinal, &f, numbers, std::move(paths), where, fieldElementName(f, numbers)});
            return;
        }
        out_.objects_[obj].behaviours[ordinal].fields.push_back({&f, numbers, std::move(values), where});
    }

    /// Tries the values on a behaviour of the class that belongs to no object, so that a setter that refuses
    /// a value fails the compile, with the value's place, rather than a build.
    bool probe(const FieldInfo& f, std::array<int, 2> numbers, const std::vector<FieldValue>& values,
               const ClassInfo* cls) {
        auto& probe = probes_[cls];
        if (!probe) probe = cls->create();
        try {
            f.set(*probe, std::span(numbers.data(), static_cast<std::size_t>(f.dims)), values);
        } catch (const std::exception& e) {
            error(std::string("the value is refused: ") + e.what());
            return false;
        }
        return true;
    }

    /// A material by name: the scene file's own first, then the shared file's.
    bool readMaterial(element e, std::shared_ptr<Material>& out) {
        std::string name;
        if (!readText(e, name)) return false;
        if (auto it = sceneMaterials_.table.find(name); it != sceneMaterials_.table.end()) {
            out = it->second;
            return true;
        }
        const SharedMaterials& shared = templates_.materials();
        if (!sharedErrorsAdopted_) {
            sharedErrorsAdopted_ = true;
            std::string site = "; materials named at " + out_.file() + " " + ptr_.str();
            for (const LoadError& err : shared.errors)
                addError({err.file, err.where, err.message + site});
        }
        if (auto it = shared.table.find(name); it != shared.table.end()) {
            out = it->second;
            return true;
        }
        error("unknown material " + quote(name) + " (not in materials.json" +
              (isTemplate_ ? ")" : " nor in this scene's \"materials\")"));
        return false;
    }

    bool readField(const FieldInfo& f, element e, FieldValue& out) {
        switch (f.kind) {
            case ValueKind::Int: {
                std::int64_t v = 0;
                if (!readInt(e, f.min, f.max, v)) return false;
                out = v;
                return true;
            }
            case ValueKind::Float: {
                double v = 0;
                if (!readNumber(e, -FLT_MAX, FLT_MAX, v)) return false;
                out = v;
                return true;
            }
            case ValueKind::Bool: {
                bool v = false;
                if (!readBool(e, v)) return false;
                out = v;
                return true;
            }
            case ValueKind::Text: {
                std::string v;
                if (!readText(e, v)) return false;
                out = std::move(v);
                return true;
            }
            case ValueKind::Vec3: {
                Vec3 v;
                if (!readVec3(e, v)) return false;
                out = v;
                return true;
            }
            case ValueKind::Color: {
                Color v;
                if (!readColor(e, v)) return false;
                out = v;
                return true;
            }
            case ValueKind::Template: {
                std::string name;
                if (!readText(e, name)) return false;
                if (!validName(name)) {
                    error(std::string(kBadName) + ", not " + quote(name));
                    return false;
                }
                const Template* t = templates_.named(name);
                if (t->missing()) {
                    error("unknown template " + quote(name) + " (no file " + t->file() + ")");
                    return false;
                }
                // A template that is still compiling (it names itself) reports its own errors.
                if (!t->compiling_) {
                    adoptErrors(*t, "in the template named");
                    // Copies made at run time fill in no vars.
                    for (const LoadError& u : t->unfilled())
                        addError(
                            {u.file, u.where,
                             u.message + "; in the template named at " + out_.file() + " " + ptr_.str()});
                }
                out = t;
                return true;
            }
            case ValueKind::Material: {
                std::shared_ptr<Material> m;
                if (!readMaterial(e, m)) return false;
                out = std::move(m);
                return true;
            }
            case ValueKind::Object:
            case ValueKind::Component:
                break;
        }
        return false;
    }

    // --- References, resolved once the whole file is known
    // ---------------------------------------------------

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
    /// An override that binds a reference field of a template's copy again replaces what the template bound
    /// there: the template's own reference is dropped, so a "/..." path of it is no longer looked for. The
    /// references before `copied` came with template copies; the rest are this file's own.
    void dropSuperseded(std::size_t copied) {
        using Key = std::tuple<std::int32_t, std::int32_t, const FieldInfo*, std::array<int, 2>>;
        auto key = [](const ReferenceSpec& r) { return Key{r.owner, r.behaviour, r.field, r.numbers}; };
        std::set<Key> bound;
        for (std::size_t i = copied; i < out_.references_.size(); ++i)
            bound.insert(key(out_.references_[i]));
        std::vector<std::int64_t> moved(copied, -1);
        std::size_t kept = 0;
        for (std::size_t i = 0; i < out_.references_.size(); ++i) {
            if (i < copied && bound.count(key(out_.references_[i]))) continue;
            if (i < copied) moved[i] = static_cast<std::int64_t>(kept);
            if (kept != i) out_.references_[kept] = std::move(out_.references_[i]);
            ++kept;
        }
        if (kept == out_.references_.size()) return;
        out_.references_.resize(kept);
        std::erase_if(lateTargets_, [&](LateTarget& late) {
            if (late.wire) return false;
            if (moved[late.blueprint] < 0) return true;
            late.blueprint = static_cast<std::size_t>(moved[late.blueprint]);
            return false;
        });
    }

    struct LateTarget {
        bool wire;
        std::size_t blueprint;
        std::size_t target;
        std::string site;
    };

    /// The object a path leads to: -1 when nothing is there; -2 when it leads into an instance of a template
    /// that failed (already reported); -3 for a "/..." path in a template, found when it is placed in a
    /// scene.
    std::int32_t resolve(std::string_view path) {
        bool absolute = !path.empty() && path.front() == '/';
        if (absolute) {
            if (isTemplate_) return -3;
            path.remove_prefix(1);
        }
        bool fromTop = absolute || !isTemplate_;
        if (!fromTop && (path.empty() || path == ".")) return 0;
        std::int32_t at = -1;
        bool first = true, failed = false;
        forEachSegment(path, [&](std::string_view segment) {
            if (failed || segment == ".") return;
            std::int32_t from = first && fromTop ? -1 : (first ? 0 : at);
            first = false;
            std::int32_t next = -1;
            for (std::int32_t c = from < 0 ? firstRoot_ : firstChild_[from]; c >= 0; c = nextSibling_[c]) {
                if (out_.objects_[c].name == segment) {
                    next = c;
                    break;
                }
            }
            if (next < 0) {
                failed = true;
                if (at >= 0 && failedInstances_.contains(at)) at = -2;
                return;
            }
            at = next;
        });
        if (failed) return at == -2 ? -2 : -1;
        return first ? (fromTop ? -1 : 0) : at;
    }

    std::string describePath(const std::string& path) const {
        return path.empty() ? std::string("the empty path") : "the path " + quote(path);
    }

    /// Checks that the target carries what the field needs; reports against `where`.
    bool checkKind(const FieldInfo& f, const std::string& fieldName, std::int32_t target,
                   const std::string& path, const std::function<void(std::string)>& report) {
        if (f.kind != ValueKind::Component) return true;
        auto [it, added] = wants_.try_emplace(&f);
        if (added) it->second = classify(f, registry_);
        const ObjectSpec& o = out_.objects_[target];
        if (satisfies(o, it->second)) return true;
        report("a part of the wrong kind: " + fieldName + " needs " + it->second.name + ", but " +
               quote(path) + " has none (" + carried(o) + ")");
        return false;
    }

    bool checkWire(const ClassInfo& cls, std::int32_t target, const std::string& path,
                   const std::function<void(std::string)>& report) {
        const ObjectSpec& o = out_.objects_[target];
        for (const BehaviourSpec& b : o.behaviours)
            if (b.cls == &cls) return true;
        report("the target " + quote(path) + " has no behaviour " + cls.name + " (" + carried(o) + ")");
        return false;
    }

    void finish() {
        if (stopped_) return;
        // Children lists, in file order, for walking paths.
        const auto n = out_.objects_.size();
        firstChild_.assign(n, -1);
        nextSibling_.assign(n, -1);
        std::vector<std::int32_t> lastChild(n, -1);
        std::int32_t lastRoot = -1;
        for (std::size_t i = 0; i < n; ++i) {
            auto self = static_cast<std::int32_t>(i);
            std::int32_t p = out_.objects_[i].parent;
            std::int32_t& last = p < 0 ? lastRoot : lastChild[p];
            if (last < 0)
                (p < 0 ? firstRoot_ : firstChild_[p]) = self;
            else
                nextSibling_[last] = self;
            last = self;
        }

        const std::size_t copied = out_.references_.size();
        for (PendingRef& r : pendingRefs_) {
            auto report = [&](std::string message) {
                addError({*r.origin->file, r.origin->pointer, std::move(message)});
            };
            ReferenceSpec blueprint{r.owner, r.behaviour, r.field, r.numbers, {}, r.origin};
            bool ok = true;
            for (const std::string& path : r.paths) {
                std::int32_t target = resolve(path);
                if (target == -3) {
                    blueprint.targets.push_back({-1, path.substr(1)});
                    continue;
                }
                if (target == -2) {
                    ok = false;
                    continue;
                }
                if (target < 0) {
                    report(describePath(path) + " of " + r.fieldName + " resolves to nothing");
                    ok = false;
                    continue;
                }
                if (!checkKind(*r.field, r.fieldName, target, path, report)) ok = false;
                blueprint.targets.push_back({target, {}});
            }
            if (ok) out_.references_.push_back(std::move(blueprint));
        }
        dropSuperseded(copied);
        for (PendingWire& w : pendingWires_) {
            auto report = [&](std::string message) {
                addError({*w.origin->file, w.origin->pointer, std::move(message)});
            };
            std::int32_t target = resolve(w.path);
            if (target == -3) {
                out_.wires_.push_back(
                    {w.owner, w.part, {-1, w.path.substr(1)}, w.cls, w.operation, w.origin});
            } else if (target == -1) {
                report(describePath(w.path) + " of the target resolves to nothing");
            } else if (target >= 0 && checkWire(*w.cls, target, w.path, report)) {
                out_.wires_.push_back({w.owner, w.part, {target, {}}, w.cls, w.operation, w.origin});
            }
        }
        for (const LateTarget& late : lateTargets_) {
            ReferenceTarget& target = late.wire ? out_.wires_[late.blueprint].target
                                                : out_.references_[late.blueprint].targets[late.target];
            const Origin* where =
                late.wire ? out_.wires_[late.blueprint].origin : out_.references_[late.blueprint].origin;
            auto report = [&](std::string message) {
                addError({*where->file, where->pointer, message + "; in the instance at " + late.site});
            };
            std::string path = "/" + target.scenePath;
            std::int32_t found = resolve(path);
            if (found == -2) continue;
            if (found < 0) {
                report(describePath(path) + " resolves to nothing in this scene");
                continue;
            }
            if (late.wire) {
                checkWire(*out_.wires_[late.blueprint].cls, found, path, report);
            } else {
                const ReferenceSpec& r = out_.references_[late.blueprint];
                checkKind(*r.field, fieldElementName(*r.field, r.numbers), found, path, report);
            }
            target = {found, {}};
        }
    }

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

void TemplateCompiler::compileScene(const ClassRegistry& registry, TemplateSource& templates, element root,
                                    Template& out, std::string& sceneName) {
    Compiler(registry, templates, out, Vars{}, false).scene(root, sceneName);
}

void TemplateCompiler::compileTemplate(const ClassRegistry& registry, TemplateSource& templates, element root,
                                       const Vars& vars, Template& out) {
    Compiler(registry, templates, out, vars, true).templateRoot(root);
}

namespace {
/// The materials file names no template and no class.
class NoTemplates final : public TemplateSource {
public:
    const Template* instance(std::string_view, const Vars&, std::string&) override { return nullptr; }
    const Template* named(std::string_view) override { return nullptr; }
    const SharedMaterials& materials() override { return none_; }

private:
    SharedMaterials none_;
};
}  // namespace

void TemplateCompiler::compileMaterials(element root, const std::string& file, SharedMaterials& out) {
    static const ClassRegistry noClasses;
    NoTemplates none;
    Template errors("materials", file);
    Compiler(noClasses, none, errors, Vars{}, true).materialTable(root, out.table);
    out.errors = errors.errors();
}

bool TemplateCompiler::validName(std::string_view name) {
    if (name.empty() || name.size() > 200) return false;
    for (char c : name) {
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                  c == '-' || c == '.' || c == '/';
        if (!ok) return false;
    }
    bool bad = false;
    Compiler::forEachSegment(name, [&](std::string_view segment) {
        bad = bad || segment.empty() || segment == "." || segment == "..";
    });
    return !bad;
}

void TemplateCompiler::fail(Template& out, LoadError error, bool missing) {
    out.errors_.push_back(std::move(error));
    out.missing_ = missing;
}

}  // namespace tarmac
