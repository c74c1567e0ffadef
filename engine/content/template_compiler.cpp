// The compiler's entry points: scene and template roots, materials tables, and the messages it collects.
#include "engine/content/template_compiler.hpp"

#include <array>

#include "engine/content/compiler/compiler.hpp"
#include "engine/services/diagnostics.hpp"

namespace tarmac {

using simdjson::dom::element;

namespace {

/// The names a material's "finish" and "pattern" take, in the order of `Finish` and `Pattern`.
constexpr std::array<const char*, 5> kFinishNames{"matte", "paint", "glass", "rubber", "metal"};
constexpr std::array<const char*, 6> kPatternNames{"none", "asphalt", "kerb", "grass", "pavement", "facade"};

}  // namespace

std::string TemplateCompiler::Compiler::quote(std::string_view s) {
    return "'" + printable(s) + "'";
}

void TemplateCompiler::Compiler::scene(element root, SceneHeading& heading) {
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
            readText(value, heading.name);
        } else if (key == "daily") {
            readBool(value, heading.daily);
        } else if (key == "objects") {
            // Set before the value is looked at, so an "objects" of the wrong type is not reported
            // as missing as well.
            hasObjects = true;
            objects(value, -1);
        } else if (key != "materials") {
            error("unknown key " + quote(key) +
                  " (a scene file takes \"scene\", \"daily\", \"materials\" and \"objects\")");
        }
    }
    if (!hasObjects) error("a scene file needs \"objects\"");
    finish();
}

void TemplateCompiler::Compiler::templateRoot(element root) {
    object o;
    if (root.get_object().get(o) != simdjson::SUCCESS) {
        error("a template file is one object, not " + std::string(typeName(root)));
        return;
    }
    // The error does not end the compile: the root is still read below, so its other mistakes show
    // up in the same run.
    if (o["repeat"].error() == simdjson::SUCCESS) {
        auto at = ptr_.key("repeat");
        error("a template's root cannot repeat");
    }
    objectOnce(o, -1);
    finish();
}

// Serves both the shared file and a scene's own "materials". A material enters the table only when
// each of its properties was read without error, and a bad one does not keep those after it from
// being read.
void TemplateCompiler::Compiler::materialTable(element e, MaterialTable& out) {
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
        // "color" is not required; a material without it is opaque white.
        Color main{1, 1, 1, 1};
        Material made{std::string(key)};
        bool ok = true;
        for (auto [prop, value] : p) {
            auto atProperty = ptr_.key(prop);
            double number = 0;
            if (prop == "color") {
                // The reader stands to the left of && so that it runs even after an earlier
                // property failed. The other way round, only a material's first bad value would be
                // reported.
                ok = readColor(value, main) && ok;
            } else if (prop == "finish") {
                ok = readName(value, kFinishNames, made.finish) && ok;
            } else if (prop == "pattern") {
                ok = readName(value, kPatternNames, made.pattern) && ok;
            } else if (prop == "emission" || prop == "reflection") {
                bool emission = prop == "emission";
                // The upper limit is 100 for emission and 1 for reflection; the conditional below
                // then picks which member takes the number.
                if (readNumber(value, 0, emission ? 100 : 1, number))
                    (emission ? made.emission : made.reflection) = static_cast<float>(number);
                else
                    ok = false;
            } else {
                error("unknown key " + quote(prop) +
                      " (a material takes \"color\", \"finish\", \"pattern\", \"emission\", \"reflection\")");
                ok = false;
            }
        }
        if (!ok) continue;
        // The first declaration stays. A material rejected above never entered the table, so a
        // later one of the same name is not taken for a duplicate.
        if (out.contains(key)) {
            error("the material " + quote(key) + " is declared twice");
            continue;
        }
        made.setColor(main);
        out.emplace(std::string(key), std::make_shared<Material>(std::move(made)));
    }
}

// A name's position is cast straight to the enum, so the list and the enum must keep the same
// order: "glass" is third in kFinishNames and gives the value 2. On failure `out` keeps what it
// had.
template <class E, std::size_t N>
bool TemplateCompiler::Compiler::readName(element e, const std::array<const char*, N>& names, E& out) {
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

// Repeats are dropped before the count is looked at, so they use up no room. With a limit of 500,
// the first 499 distinct errors are kept as they are, the next one is replaced by the closing
// notice, and everything after that is ignored.
void TemplateCompiler::Compiler::addError(LoadError e) {
    if (out_.errors_.size() >= CompileLimits::kMaxErrors) return;
    if (!seenErrors_.insert(e.file + '\n' + e.where + '\n' + e.message).second) return;
    if (out_.errors_.size() + 1 == CompileLimits::kMaxErrors) {
        e.message = "too many errors; the rest are not listed";
        e.where = "/";
    }
    out_.errors_.push_back(std::move(e));
}

// Can be called again from several depths: only the first call reports its message, and stopped_
// stays set from then on.
void TemplateCompiler::Compiler::stop(std::string message) {
    if (!stopped_) error(std::move(message));
    stopped_ = true;
}

// Copies another template's errors into this one, which makes this one fail ok() as well. The site
// added to each message also keeps the same error apart when it is adopted at two places, since
// addError compares whole messages.
void TemplateCompiler::Compiler::adoptErrors(const Template& t, const char* how) {
    std::string site = "; " + std::string(how) + " at " + out_.file() + " " + ptr_.str();
    for (const LoadError& e : t.errors())
        addError({e.file, e.where, e.message + site});
}

// The pointer stays good while more origins are added, because a deque does not move its elements
// when it grows at the end. The file name is pointed at, not copied, so an Origin must not outlive
// its Template.
const Origin* TemplateCompiler::Compiler::origin() {
    out_.origins_.push_back({&out_.file_, ptr_.str()});
    return &out_.origins_.back();
}

// Only strings in which a var was replaced count towards the limit; the total runs over the whole
// compile, so many small expansions can reach it too. The expanded string is returned even when
// this call exceeds it.
std::string TemplateCompiler::Compiler::text(std::string_view raw, bool* changed) {
    bool replaced = false;
    std::string s = vars_.apply(raw, &replaced);
    if (replaced) {
        textBytes_ += s.size();
        if (textBytes_ > CompileLimits::kMaxTextBytes) stop("the vars expand to more than 64 MB of text");
    }
    if (changed) *changed = replaced;
    return s;
}

// Avoids a copy when there is nothing to substitute. The result views either `raw` or `buffer`, so
// both must outlive it, and using the same buffer for a second key can invalidate the first
// result.
std::string_view TemplateCompiler::Compiler::lookupKey(std::string_view raw, std::string& buffer) {
    if (vars_.empty() || raw.find('{') == std::string_view::npos) return raw;
    buffer = text(raw);
    return buffer;
}

void TemplateCompiler::compileScene(const ClassRegistry& registry, TemplateSource& templates, element root,
                                    Template& out, SceneHeading& heading) {
    Compiler(registry, templates, out, Vars{}, false).scene(root, heading);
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
    const models::CarTable& carModels() override { return noCars_; }

private:
    // Held as members because the interface returns references, which must stay valid for the
    // whole compile.
    SharedMaterials none_;
    models::CarTable noCars_;
};
}  // namespace

// Reuses the scene compiler's table reader, which reports into a Template. The one made here
// exists only to collect those errors under the right file name, and they are copied out before it
// goes. Materials that were read correctly stay in the table even when others failed.
void TemplateCompiler::compileMaterials(element root, const std::string& file, SharedMaterials& out) {
    static const ClassRegistry noClasses;
    NoTemplates none;
    Template errors("materials", file);
    Compiler(noClasses, none, errors, Vars{}, true).materialTable(root, out.table);
    out.errors = errors.errors();
}

// Checks characters first, then segments: "cars/sedan" passes, while "cars//sedan" has an empty
// segment and "../sedan" a ".." one. A dot inside a longer segment, as in "sedan.v2", is allowed.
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

// The added error alone makes ok() false; `missing` only tells an absent file apart from one that
// failed in another way.
void TemplateCompiler::fail(Template& out, LoadError error, bool missing) {
    out.errors_.push_back(std::move(error));
    out.missing_ = missing;
}

}  // namespace tarmac
