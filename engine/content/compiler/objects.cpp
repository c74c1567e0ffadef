// Objects: arrays of them, repeats, the keys of one object and its placement.
#include <cstdint>

#include "engine/content/compiler/compiler.hpp"

namespace tarmac {

// Walks arrays of objects and turns their entries into blueprints in out_.objects_, where a parent
// is an index and sits before its children. objects() passes entries to objectOrRepeat(), which
// calls objectOnce() a single time, or once per number of a repeat with the var pushed on vars_.
// objectOnce() collects the keys, then applies them in a fixed order: defaults, name, template or
// new object, placement, parts, behaviours, children, overrides. Children lead back into
// objects(). Once the compile is stopped, the loops end early.
void TemplateCompiler::Compiler::objects(element e, std::int32_t parent) {
    array a;
    if (e.get_array().get(a) != simdjson::SUCCESS) {
        error("expected an array of objects, found " + std::string(typeName(e)));
        return;
    }
    if (depth_ >= CompileLimits::kMaxObjectDepth) {
        stop("objects nested deeper than " + std::to_string(CompileLimits::kMaxObjectDepth));
        return;
    }
    // Counts the arrays open at this moment. The early returns sit above this line and the loop
    // leaves by break, so the decrement below is reached.
    ++depth_;
    std::size_t i = 0;
    for (element child : a) {
        if (stopped_) break;
        auto at = ptr_.index(i++);
        objectOrRepeat(child, parent);
    }
    --depth_;
}

void TemplateCompiler::Compiler::objectOrRepeat(element e, std::int32_t parent) {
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
        // The braces take "repeat" off the pointer before the loop starts, so errors in the
        // repeated object point at the object itself.
        auto at = ptr_.key("repeat");
        if (!readRepeat(repeat, var, first, last)) return;
    }
    // n is 64 bits wide, so a range ending at INT32_MAX can still step past its last value. The
    // object is read afresh in each pass, because its texts may use the var.
    for (std::int64_t n = first; n <= last && !stopped_; ++n) {
        vars_.push(var, std::to_string(n));
        objectOnce(o, parent);
        vars_.pop();
    }
}

bool TemplateCompiler::Compiler::readRepeat(element e, std::string& var, std::int64_t& first,
                                            std::int64_t& last) {
    simdjson::dom::object o;
    // The single entry is dereferenced below without a further check, so the size has to be tested
    // here.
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
    if (!readInt(firstElem, INT32_MIN, INT32_MAX, first) || !readInt(lastElem, INT32_MIN, INT32_MAX, last))
        return false;
    // Both ends count: [1, 37] has a difference of 36 and runs 37 times, and [5, 5] runs once. The
    // 64-bit values keep the subtraction from overflowing even across the full 32-bit range.
    if (last < first || last - first >= CompileLimits::kMaxRepeat) {
        error("a repeat runs from first to last, at most " + std::to_string(CompileLimits::kMaxRepeat) +
              " times");
        return false;
    }
    var = std::string(name);
    return true;
}

std::int32_t TemplateCompiler::Compiler::objectOnce(simdjson::dom::object o, std::int32_t parent) {
    // Each pass of a repeat is counted here, before anything is built for it.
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
            // simdjson keeps repeated keys of an object, so a second one arrives here with its bit
            // already set in seen.
            if (keys.seen & kObjectKeys[i].second) error("the key " + quote(key) + " is given twice");
            keys.seen |= kObjectKeys[i].second;
            keys.values[i] = value;
        }
        if (!known) {
            error("unknown key " + quote(key) +
                  " (an object takes name, active, position, rotation, parts, behaviours, children, "
                  "template, "
                  "vars, carModel, overrides, repeat and, on a template's root, defaults)");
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

    // A missing or bad name is reported but the object is still made, so mistakes further inside
    // it are found in the same run.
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
    for (ObjectKey k : {kVars, kOverrides, kCarModel}) {
        if (keys.has(k) && !keys.has(kTemplate)) {
            auto at = ptr_.key(k == kVars ? "vars" : k == kOverrides ? "overrides" : "carModel");
            error("only a template instance takes \"vars\", \"carModel\" and \"overrides\"");
        }
    }

    std::int32_t index;
    bool usable = true;
    if (keys.has(kTemplate)) {
        index = instance(keys, std::move(name), parent, usable);
        if (index < 0) return -1;
    } else {
        index = static_cast<std::int32_t>(out_.objects_.size());
        // Use this reference before any children are read: they append to the same vector and may
        // move its elements. After this block the object is reached by index.
        ObjectDesc& blueprint = out_.objects_.emplace_back();
        blueprint.name = std::move(name);
        blueprint.parent = parent;
    }
    // For an instance the template's copy is already in place, so the keys from here on change it
    // or add to it.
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

// Writes a value after it has been read successfully. A key that is absent or unreadable leaves
// what the object had, which for an instance is the template's own placement.
void TemplateCompiler::Compiler::placement(const ObjectKeys& keys, std::int32_t index) {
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

}  // namespace tarmac
