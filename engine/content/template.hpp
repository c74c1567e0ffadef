#pragma once
/// The compiled form of an object tree: a template file, or the objects of a scene file.
///
/// Compiling resolves every class, field, part property, reference and button target once. Building the tree
/// again (every scene load, every run-time instantiate) is then plain object creation: no JSON, no name
/// lookups.
#include <array>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/content/load_report.hpp"
#include "engine/content/part_kinds.hpp"
#include "host/reflect.hpp"

namespace tarmac {

/// Where a value was written: a file and a JSON pointer into it.
struct Origin {
    const std::string* file = nullptr;
    std::string pointer;

    std::string text() const { return *file + " " + pointer; }
};

struct PartAssignment {
    const PartProperty* property;
    PartValue value;
};

struct PartDesc {
    const PartKind* kind;
    /// Applied in order, so a later assignment (an override) wins.
    std::vector<PartAssignment> values;
};

/// Plain values written into one field, or one element of a numbered family.
struct FieldDesc {
    const FieldInfo* field;
    std::array<int, 2> numbers{};
    /// One value, or the items of a list field.
    std::vector<FieldValue> values;
    const Origin* origin;
};

struct BehaviourDesc {
    const ClassInfo* cls;
    std::vector<FieldDesc> fields;
    const Origin* origin;
};

struct ObjectDesc {
    std::string name;
    /// Index of the parent in the same template, or -1 for a root. Parents come before their children.
    std::int32_t parent = -1;
    bool active = true;
    Vec3 position;
    /// Euler angles in degrees.
    Vec3 rotation;
    std::vector<PartDesc> parts;
    std::vector<BehaviourDesc> behaviours;
};

/// What a reference points at: an object of the same template, or, for a "/..." path written in a template,
/// the path from the scene's top level, found when the template is placed in a scene.
struct ReferenceTarget {
    std::int32_t object = -1;
    std::string scenePath;
};

/// A field of a behaviour that holds objects, parts or behaviours.
struct ReferenceDesc {
    std::int32_t owner;
    /// Index among the owner's behaviours.
    std::int32_t behaviour;
    const FieldInfo* field;
    std::array<int, 2> numbers{};
    /// One target, or the items of a list field.
    std::vector<ReferenceTarget> targets;
    const Origin* origin;
};

/// A button or text input that calls an operation of a behaviour on another object.
struct WireDesc {
    std::int32_t owner;
    /// Index among the owner's parts.
    std::int32_t part;
    ReferenceTarget target;
    const ClassInfo* cls;
    const OperationInfo* operation;
    const Origin* origin;
};

/// Materials by name. Each is one shared object: every renderer and list that names it holds the same one.
using MaterialTable = std::map<std::string, std::shared_ptr<Material>, std::less<>>;

/// The materials of content/materials.json, which every scene file and template can name.
struct SharedMaterials {
    MaterialTable table;
    /// Errors of the file itself; a file that names a material reports them too.
    std::vector<LoadError> errors;
};

/// "Car{n}" with its numbers put in ("Car5"), for messages about one element of a family.
std::string fieldElementName(const FieldInfo& field, std::array<int, 2> numbers);

class Template {
public:
    Template(std::string name, std::string file) : name_(std::move(name)), file_(std::move(file)) {}
    Template(const Template&) = delete;
    Template& operator=(const Template&) = delete;

    /// "cars/sedan" for content/templates/cars/sedan.json; the file name for a scene.
    const std::string& name() const { return name_; }
    /// The file as messages name it, relative to the content root.
    const std::string& file() const { return file_; }
    /// A template with errors is never built.
    bool ok() const { return errors_.empty(); }
    const std::vector<LoadError>& errors() const { return errors_; }
    /// True when the file does not exist.
    bool missing() const { return missing_; }

    const std::vector<ObjectDesc>& objects() const { return objects_; }
    const std::vector<ReferenceDesc>& references() const { return references_; }
    const std::vector<WireDesc>& wires() const { return wires_; }
    /// Instances whose template a var picks that this template leaves unfilled: errors of every scene that
    /// places this template without filling the var.
    const std::vector<LoadError>& unfilled() const { return unfilled_; }

private:
    friend class TemplateCompiler;
    friend class ContentLibrary;

    std::string name_;
    std::string file_;
    std::vector<LoadError> errors_;
    bool missing_ = false;
    /// Still being compiled; a template met again in this state includes itself.
    bool compiling_ = false;
    std::vector<ObjectDesc> objects_;
    std::vector<ReferenceDesc> references_;
    std::vector<WireDesc> wires_;
    std::vector<LoadError> unfilled_;
    /// Stable addresses: blueprints point at their origins, and copies of this template's blueprints in other
    /// templates do too.
    std::deque<Origin> origins_;
};

}  // namespace tarmac
