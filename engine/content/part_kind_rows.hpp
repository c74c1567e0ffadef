#pragma once
/// Building blocks for rows of the part table: typed properties, named choices and the row itself. Each
/// family of parts (interface, scene, rendering, physics) adds its rows in a file of its own.
#include <cstdint>
#include <type_traits>
#include <vector>

#include "engine/content/part_kinds.hpp"
#include "engine/core/world.hpp"

namespace tarmac::part_rows {

template <class T>
constexpr PropertyKind kindOf() {
    if constexpr (std::is_same_v<T, int> || std::is_same_v<T, std::int64_t>)
        return PropertyKind::Int;
    else if constexpr (std::is_same_v<T, float>)
        return PropertyKind::Float;
    else if constexpr (std::is_same_v<T, bool>)
        return PropertyKind::Bool;
    else if constexpr (std::is_same_v<T, std::string>)
        return PropertyKind::Text;
    else if constexpr (std::is_same_v<T, Vec2>)
        return PropertyKind::Vec2;
    else if constexpr (std::is_same_v<T, Vec3>)
        return PropertyKind::Vec3;
    else if constexpr (std::is_same_v<T, std::shared_ptr<Material>>)
        return PropertyKind::Material;
    else
        return PropertyKind::Color;
}

/// How a value of type T sits in a PartValue.
template <class T>
using Stored = std::conditional_t<std::is_same_v<T, int>, std::int64_t,
                                  std::conditional_t<std::is_same_v<T, float>, double, T>>;

template <class P, class T, class Set>
PartProperty property(std::string name, Set set, double min = -1e30, double max = 1e30) {
    PartProperty p;
    p.name = std::move(name);
    p.kind = kindOf<T>();
    p.min = min;
    p.max = max;
    p.apply = [set](Part& part, const PartValue& v) {
        set(static_cast<P&>(part), static_cast<T>(std::get<Stored<T>>(v)));
    };
    return p;
}

/// An enum property read from one of its names.
template <class P, class E>
PartProperty choice(std::string name, std::vector<std::string> names, E P::*member) {
    PartProperty p;
    p.name = std::move(name);
    p.kind = PropertyKind::Choice;
    p.choices = std::move(names);
    p.apply = [member](Part& part, const PartValue& v) {
        static_cast<P&>(part).*member = static_cast<E>(std::get<std::int64_t>(v));
    };
    return p;
}

/// The placement of an on-screen element, shared by labels, buttons and inputs.
template <class P>
void addRect(std::vector<PartProperty>& props) {
    props.push_back(property<P, Vec2>("anchor", [](P& p, Vec2 v) { p.rect.anchor = v; }));
    props.push_back(property<P, Vec2>("offset", [](P& p, Vec2 v) { p.rect.offset = v; }));
    props.push_back(property<P, Vec2>("size", [](P& p, Vec2 v) { p.rect.size = v; }));
}

template <class P>
PartKind kind(std::vector<PartProperty> props) {
    PartKind k;
    k.name = P::kKind;
    k.create = [](World& world, SceneObject& object) -> Part& { return world.addPart<P>(object); };
    k.properties = std::move(props);
    return k;
}

/// Renderers: what draws an object, and with which material.
void addRenderRows(std::vector<PartKind>& table);
/// Colliders, the car rig and the character mover.
void addPhysicsRows(std::vector<PartKind>& table);

}  // namespace tarmac::part_rows
