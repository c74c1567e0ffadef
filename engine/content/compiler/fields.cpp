// Behaviours and their fields: classes, field families, values tried on a probe, materials by name.
#include <algorithm>
#include <exception>
#include <span>

#include "engine/content/compiler/compiler.hpp"

namespace tarmac {

// Compiles the entries in file order, so a behaviour's place in the object's list follows its
// place in the array. An entry that fails is reported and the loop goes on to the next. Each `at`
// keeps the index on `ptr_` while its entry compiles, which gives every error below it the right
// place.
void TemplateCompiler::Compiler::behaviours(element e, std::int32_t obj) {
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

void TemplateCompiler::Compiler::behaviour(element e, std::int32_t obj) {
    simdjson::dom::object o;
    if (e.get_object().get(o) != simdjson::SUCCESS) {
        error("expected {\"class\": ..., \"fields\": {...}}, found " + std::string(typeName(e)));
        return;
    }
    element classElem, fieldsElem;
    bool hasClass = false, hasFields = false;
    // Unknown keys are reported without giving up on the behaviour, so its class and fields are
    // still checked. When a key is repeated, its last value is the one used.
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
    // The ordinal is the list's size before the push, so it is the new entry's index. The entry
    // must be in the list before its fields are read, since bind() finds the class and stores
    // values through that index. A class listed twice gives two entries.
    auto& list = out_.objects_[obj].behaviours;
    auto ordinal = static_cast<std::int32_t>(list.size());
    list.push_back({cls, {}, origin()});
    if (hasFields) {
        auto at = ptr_.key("fields");
        fields(*cls, fieldsElem, obj, ordinal);
    }
}

// Each key has its vars put in and is then looked up in the class, which also fills in the element
// numbers the key carries. An unknown field is reported and the remaining ones are still read.
void TemplateCompiler::Compiler::fields(const ClassInfo& cls, element e, std::int32_t obj,
                                        std::int32_t ordinal) {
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
        // Only a key spelled exactly like the field's own name in a family stands for all its
        // elements; any other match names a single one, already in `numbers`.
        if (f->dims == 0 || name != f->name) {
            bind(*f, numbers, value, obj, ordinal, where);
            continue;
        }
        // A pattern key binds every element of the family, with its numbers put into the value.
        for (int n = f->first[0]; n < f->first[0] + f->count[0] && !stopped_; ++n) {
            // The value is read afresh for each element: with first 1 and count 3, "{n}" in it
            // gives 1, 2 and 3 in turn. Each push needs its pop in the same pass, k before n, or
            // later fields would see the var.
            vars_.push("n", std::to_string(n));
            // The max makes this loop run once when the second count is 0. With two dimensions,
            // counts of 2 and 3 give six bindings.
            for (int k = f->first[1]; k < f->first[1] + std::max(f->count[1], 1); ++k) {
                if (f->dims == 2) vars_.push("k", std::to_string(k));
                bind(*f, {n, k}, value, obj, ordinal, where);
                if (f->dims == 2) vars_.pop();
            }
            vars_.pop();
        }
    }
}

// Reads the whole value before storing any of it, so a field is bound completely or not at all.
// Plain values are tried on the probe and stored at once; paths wait in `pendingRefs_`, as their
// targets may come later in the file.
void TemplateCompiler::Compiler::bind(const FieldInfo& f, std::array<int, 2> numbers, element value,
                                      std::int32_t obj, std::int32_t ordinal, const Origin* where) {
    std::vector<element> items;
    if (f.list) {
        array a;
        if (value.get_array().get(a) != simdjson::SUCCESS) {
            error("the field " + f.name + " is a list: expected an array, found " + typeName(value));
            return;
        }
        // An empty array passes through as an empty list, which the setter may still refuse.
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
            // readItem() stands left of the && so that it runs even after a failure: a list with
            // two bad items reports both.
            ok = readItem(items[i]) && ok;
        } else {
            ok = readItem(items[i]) && ok;
        }
    }
    if (!ok) return;
    if (!isReference && !probe(f, numbers, values, out_.objects_[obj].behaviours[ordinal].cls)) return;
    if (isReference) {
        // The owner and behaviour are kept as indexes, which stay valid while the lists they point
        // into grow.
        pendingRefs_.push_back(
            {obj, ordinal, &f, numbers, std::move(paths), where, fieldElementName(f, numbers)});
        return;
    }
    out_.objects_[obj].behaviours[ordinal].fields.push_back({&f, numbers, std::move(values), where});
}

bool TemplateCompiler::Compiler::probe(const FieldInfo& f, std::array<int, 2> numbers,
                                       const std::vector<FieldValue>& values, const ClassInfo* cls) {
    // One probe per class, made on first use and kept, so it still holds the values tried on it
    // before.
    auto& probe = probes_[cls];
    if (!probe) probe = cls->create();
    try {
        // The span is cut to the field's dimensions: empty for a plain field, n alone for one, n
        // and k for two.
        f.set(*probe, std::span(numbers.data(), static_cast<std::size_t>(f.dims)), values);
    } catch (const std::exception& e) {
        error(std::string("the value is refused: ") + e.what());
        return false;
    }
    return true;
}

bool TemplateCompiler::Compiler::readMaterial(element e, std::shared_ptr<Material>& out) {
    std::string name;
    if (!readText(e, name)) return false;
    if (auto it = sceneMaterials_.table.find(name); it != sceneMaterials_.table.end()) {
        out = it->second;
        return true;
    }
    const SharedMaterials& shared = templates_.materials();
    if (!sharedErrorsAdopted_) {
        // The shared file's errors are added once per compile, at the first name the scene's own
        // table lacks, even if that name is then found. They keep their own file and place; only
        // the message gains this site.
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

// Returns false with `out` untouched when the value can't be read.
bool TemplateCompiler::Compiler::readField(const FieldInfo& f, element e, FieldValue& out) {
    switch (f.kind) {
        case ValueKind::Int: {
            std::int64_t v = 0;
            if (!readInt(e, f.min, f.max, v)) return false;
            out = v;
            return true;
        }
        case ValueKind::Float: {
            double v = 0;
            // Unlike the Int case, `f.min` and `f.max` play no part here; the limit is the range
            // of a float, so 1e39 is refused.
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
            // Checked before the lookup, so a malformed name is reported as such and not as a
            // missing file.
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
                    addError({u.file, u.where,
                              u.message + "; in the template named at " + out_.file() + " " + ptr_.str()});
            }
            // Set even when the template has errors, since those now count among this file's own.
            out = t;
            return true;
        }
        case ValueKind::Material: {
            std::shared_ptr<Material> m;
            if (!readMaterial(e, m)) return false;
            out = std::move(m);
            return true;
        }
        // bind() sends references to `pendingRefs_` and never brings them here.
        case ValueKind::Object:
        case ValueKind::Component:
            break;
    }
    return false;
}

}  // namespace tarmac
