#pragma once
/// The part kinds that scene files can put on an object, and the properties each one reads.
///
/// This is the one table of parts: a new part (a renderer, a collider...) is one more row in part_kinds.cpp,
/// with the function that adds it to an object and its properties.
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "host/component.hpp"
#include "host/math.hpp"

namespace tarmac {

class World;
struct OperationInfo;

/// A property value read from a scene file. Choices are stored as their index.
using PartValue = std::variant<std::int64_t, double, bool, std::string, Vec2, Vec3, Color>;

enum class PropertyKind { Int, Float, Bool, Text, Vec2, Vec3, Color, Choice };

struct PartProperty {
    std::string name;
    PropertyKind kind = PropertyKind::Float;
    /// Inclusive bounds of Int and Float values, and of each number of a Vec3.
    double min = -1e30, max = 1e30;
    /// The names a Choice accepts, in the order of their index.
    std::vector<std::string> choices;
    std::function<void(Part&, const PartValue&)> apply;
};

struct PartKind {
    /// The key in a scene file's "parts" object.
    std::string name;
    std::function<Part&(World&, SceneObject&)> create;
    std::vector<PartProperty> properties;
    /// Set for parts that call an operation ("target", "class" and "op" in the file): stores the behaviour
    /// and the operation in the part.
    std::function<void(Part&, Behaviour*, const OperationInfo*)> wire;

    const PartProperty* property(std::string_view key) const;
    /// The property names, comma-separated, for messages.
    std::string propertyList() const;
};

std::span<const PartKind> partKinds();
const PartKind* findPartKind(std::string_view name);
/// The kind names, comma-separated, for messages.
std::string partKindList();

}  // namespace tarmac
