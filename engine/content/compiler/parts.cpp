// Parts: part kinds, their properties, and the target, class and op of a part that calls an operation.
#include <algorithm>

#include "engine/content/compiler/compiler.hpp"

namespace tarmac {

// Reads the "parts" of an object, whether new or patched by an override, into typed values.
// parts() finds or adds one entry per part kind, and partProperties() matches the keys to the
// kind's properties and has readProperty() convert them. For kinds that can call an operation, the
// keys target, class and op are set aside and go to wireKeys(). That checks class and operation at
// once but queues the target path in pendingWires_, because the object it names may come later in
// the file.
void TemplateCompiler::Compiler::parts(element e, std::int32_t obj) {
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
            std::find_if(list.begin(), list.end(), [kind](const PartDesc& p) { return p.kind == kind; });
        // If the kind is not there yet, this is the list's size, and so the index the new entry
        // gets: 2 when the object has two other parts. If it is, the properties are merged into
        // the existing part.
        auto ordinal = static_cast<std::int32_t>(it - list.begin());
        if (it == list.end()) list.push_back({kind, {}});
        partProperties(*kind, props, obj, ordinal);
    }
}

void TemplateCompiler::Compiler::partProperties(const PartKind& kind, element e, std::int32_t obj,
                                                std::int32_t ordinal) {
    simdjson::dom::object o;
    if (e.get_object().get(o) != simdjson::SUCCESS) {
        error("expected an object of " + kind.name + " properties, found " + std::string(typeName(e)));
        return;
    }
    // The order is fixed, as the call at the end picks the values by position: 0 target, 1 class,
    // 2 op.
    struct WireKey {
        std::string_view key;
        element value;
        bool given = false;
    } wire[3] = {{"target", {}}, {"class", {}}, {"op", {}}};
    auto& values = out_.objects_[obj].parts[ordinal].values;
    // An upper bound, since wire keys and rejected properties add no value.
    values.reserve(values.size() + o.size());
    for (auto [key, value] : o) {
        auto at = ptr_.key(key);
        // Other kinds skip this step, so there a key called "target" is looked up as an ordinary
        // property.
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
            error("the part " + kind.name + " has no property " + quote(name) + " (it has " + known + ")");
            continue;
        }
        PartValue v;
        // Appended, not replaced: a property already set by a template keeps its entry, and the
        // new one follows it.
        if (readProperty(*prop, value, v)) values.push_back({prop, std::move(v)});
    }
    // Done after the loop because the three keys may come in any order. One of them is enough to
    // get here, so that an incomplete set is reported.
    if (wire[0].given || wire[1].given || wire[2].given)
        wireKeys(wire[0].value, wire[1].value, wire[2].value, wire[0].given && wire[1].given && wire[2].given,
                 obj, ordinal);
}

void TemplateCompiler::Compiler::wireKeys(element target, element cls, element op, bool complete,
                                          std::int32_t obj, std::int32_t ordinal) {
    // Must come first: a key that was not given left a default element behind, which must not be
    // read.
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
        // The text is read before info is tested, so a malformed "op" is still looked at when the
        // class is unknown. The operation itself can only be looked up in a known class.
        if (readText(op, opName) && info) {
            operation = info->operation(opName);
            if (!operation) error("class " + info->name + " has no operation " + quote(opName));
        }
    }
    auto at = ptr_.key("target");
    if (!readText(target, path) || !operation) return;
    // origin() is taken while the pointer is at "target", so finish() reports an unresolved path
    // at that key.
    pendingWires_.push_back({obj, ordinal, std::move(path), info, operation, origin()});
}

// Converts one value to the type its property asks for. out is assigned after the checks have
// passed, so a false return leaves it untouched and the caller adds nothing.
bool TemplateCompiler::Compiler::readProperty(const PartProperty& prop, element e, PartValue& out) {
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
            // The floats are written from v.x onwards, so x, y and z must stay adjacent in Vec3.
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
            // A choice is stored as its position in the list, so the second one becomes 1.
            // Reordering choices therefore changes the stored numbers.
            out = static_cast<std::int64_t>(it - prop.choices.begin());
            return true;
        }
    }
    return false;
}

}  // namespace tarmac
