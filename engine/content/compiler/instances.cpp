// Template instances: copying a compiled template in, and the vars and defaults it is compiled with.
#include <cstdint>

#include "engine/content/compiler/compiler.hpp"
#include "models/car_generator.hpp"

namespace tarmac {

// Copies a compiled template into the file being compiled and works out the vars it is compiled
// with. instance() gathers vars from the object's own list and from a car model's layout, asks
// templates_ for the template made with them, then appends its objects, references and wires to
// out_ with their indexes shifted. It returns the index of the copied root, or -1 once the object
// limit stops the compile. Targets given as scene paths wait in lateTargets_ until finish() can
// walk the whole tree. defaults() works from the template's side and fills gaps in the vars it was
// given.
std::int32_t TemplateCompiler::Compiler::instance(const ObjectKeys& keys, std::string name,
                                                  std::int32_t parent, bool& usable) {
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
    if (keys.has(kCarModel)) {
        auto at = ptr_.key("carModel");
        carModelVars(keys.get(kCarModel), templateVars);
    }
    const Template* t = nullptr;
    if (!templateName.empty()) {
        auto at = ptr_.key("template");
        std::string cycle;
        t = templates_.instance(templateName, templateVars, cycle);
        if (!t)
            error("template " + quote(templateName) + " " + cycle);
        else if (t->missing())
            error("unknown template " + quote(templateName) + " (no file " + t->file() + ")");
    }
    if (t && !t->missing()) {
        adoptErrors(*t, "in the instance");
        std::string site = "; in the instance at " + out_.file() + " " + ptr_.str();
        // What a template could not check without its vars is passed up through enclosing
        // templates, and becomes an error once a scene makes the instance.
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
        ObjectDesc& blueprint = out_.objects_.emplace_back();
        blueprint.name = std::move(name);
        blueprint.parent = parent;
        // resolve() answers -2 for a path that breaks off at this object, which keeps finish()
        // from reporting it as a further error.
        failedInstances_.insert(index);
        return index;
    }
    // objectOnce() has already counted one object for the instance, so a template of 5 objects
    // adds 4. The limit is tested before anything is copied.
    objectCount_ += static_cast<int>(t->objects().size()) - 1;
    if (objectCount_ > CompileLimits::kMaxObjects) {
        stop("the file makes more than " + std::to_string(CompileLimits::kMaxObjects) + " objects");
        return -1;
    }
    out_.objects_.insert(out_.objects_.end(), t->objects().begin(), t->objects().end());
    // Parents inside a template count from its root at 0: in a copy placed at index 10, an object
    // with parent 2 gets parent 12. The root is left out because it takes the caller's parent
    // instead.
    for (std::size_t i = static_cast<std::size_t>(index) + 1; i < out_.objects_.size(); ++i)
        out_.objects_[i].parent += index;
    out_.objects_[index].parent = parent;
    out_.objects_[index].name = std::move(name);

    std::string site;
    for (const ReferenceDesc& r : t->references()) {
        ReferenceDesc& copy = out_.references_.emplace_back(r);
        copy.owner += index;
        for (ReferenceTarget& target : copy.targets) {
            // A negative object marks a target kept as a scene path, so there is no index to
            // shift. Inside a template it stays that way for the next instance to pick up.
            if (target.object >= 0) {
                target.object += index;
            } else if (!isTemplate_) {
                if (site.empty()) site = out_.file() + " " + ptr_.str();
                // Stored as positions rather than pointers, since references_ can still grow and
                // move its elements.
                lateTargets_.push_back({false, out_.references_.size() - 1,
                                        static_cast<std::size_t>(&target - copy.targets.data()), site});
            }
        }
    }
    for (const WireDesc& w : t->wires()) {
        WireDesc& copy = out_.wires_.emplace_back(w);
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

void TemplateCompiler::Compiler::defaults(element e) {
    Vars given;
    readVars(e, given);
    // A var the instance supplied wins over the default. That is why the defaults are read into a
    // separate list first: readVars() pushes whatever it reads.
    for (const auto& [name, value] : given.items())
        if (!vars_.has(name)) vars_.push(name, value);
}

void TemplateCompiler::Compiler::carModelVars(element e, Vars& out) {
    std::string name;
    if (!readText(e, name)) return;
    const auto& table = templates_.carModels().models;
    auto it = table.find(name);
    if (it == table.end()) {
        // A model picked by a var that only the instances fill in is checked in each of them.
        if (isTemplate_ && holdsVar(name)) return;
        error("unknown car model " + quote(name) + " (the models are in car-models.json)");
        return;
    }
    // Wheels 0 and 1 supply the left and right x, wheels 0 and 2 the front and rear z; wheelY
    // comes from wheel 0 alone.
    models::CarLayout l = models::layoutOf(it->second);
    const std::pair<const char*, float> places[] = {
        {"wheelLeft", l.wheels[0].x}, {"wheelRight", l.wheels[1].x}, {"wheelY", l.wheels[0].y},
        {"frontAxle", l.wheels[0].z}, {"rearAxle", l.wheels[2].z},   {"lampY", l.lamp.y},
        {"lampZ", l.lamp.z},          {"plateY", l.plate.y},         {"plateZ", l.plate.z},
        {"rearTextY", l.rearText.y},  {"rearTextZ", l.rearText.z},
    };
    out.push("model", name);
    for (auto [var, value] : places)
        out.push(var, numberText(value));
}

void TemplateCompiler::Compiler::readVars(element e, Vars& out) {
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
            // Integers are tested before doubles because simdjson also hands out an integer as a
            // double, which would send whole numbers through numberText().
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

}  // namespace tarmac
