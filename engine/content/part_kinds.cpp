#include "engine/content/part_kinds.hpp"

#include "engine/core/world.hpp"
#include "host/scene_parts.hpp"
#include "host/ui.hpp"

namespace tarmac {

namespace {

template <class T>
constexpr PropertyKind kindOf() {
    if constexpr (std::is_same_v<T, int>)
        return PropertyKind::Int;
    else if constexpr (std::is_same_v<T, float>)
        return PropertyKind::Float;
    else if constexpr (std::is_same_v<T, bool>)
        return PropertyKind::Bool;
    else if constexpr (std::is_same_v<T, std::string>)
        return PropertyKind::Text;
    else if constexpr (std::is_same_v<T, Vec2>)
        return PropertyKind::Vec2;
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

std::vector<PartKind> buildTable() {
    std::vector<PartKind> table;

    std::vector<PartProperty> label{
        property<TextLabel, std::string>("text",
                                         [](TextLabel& p, std::string v) { p.setText(std::move(v)); }),
        property<TextLabel, float>(
            "fontSize", [](TextLabel& p, float v) { p.fontSize = v; }, 1, 1000),
    };
    addRect<TextLabel>(label);
    table.push_back(kind<TextLabel>(std::move(label)));

    std::vector<PartProperty> button{
        property<MenuButton, std::string>("caption",
                                          [](MenuButton& p, std::string v) { p.caption = std::move(v); }),
        property<MenuButton, bool>("interactable", [](MenuButton& p, bool v) { p.setInteractable(v); }),
    };
    addRect<MenuButton>(button);
    table.push_back(kind<MenuButton>(std::move(button)));
    table.back().wire = [](Part& part, Behaviour* target, const OperationInfo* op) {
        auto& b = static_cast<MenuButton&>(part);
        b.target = target;
        b.operation = op;
    };

    std::vector<PartProperty> input{
        property<TextInput, std::string>("text",
                                         [](TextInput& p, std::string v) { p.setText(std::move(v)); }),
        property<TextInput, std::string>("placeholder",
                                         [](TextInput& p, std::string v) { p.placeholder = std::move(v); }),
        property<TextInput, int>(
            "maxLength", [](TextInput& p, int v) { p.maxLength = v; }, 0, 100000),
    };
    addRect<TextInput>(input);
    table.push_back(kind<TextInput>(std::move(input)));
    table.back().wire = [](Part& part, Behaviour* target, const OperationInfo* op) {
        auto& t = static_cast<TextInput&>(part);
        t.target = target;
        t.onSubmit = op;
    };

    table.push_back(kind<SoundSource>({
        property<SoundSource, std::string>("clip",
                                           [](SoundSource& p, std::string v) { p.clip = std::move(v); }),
        property<SoundSource, bool>("loop", [](SoundSource& p, bool v) { p.loop = v; }),
        property<SoundSource, float>(
            "volume", [](SoundSource& p, float v) { p.volume = v; }, 0, 1),
    }));

    table.push_back(kind<SceneText>({
        property<SceneText, std::string>("text",
                                         [](SceneText& p, std::string v) { p.setText(std::move(v)); }),
        property<SceneText, Color>("color", [](SceneText& p, Color v) { p.color = v; }),
        property<SceneText, float>(
            "size", [](SceneText& p, float v) { p.size = v; }, 0, 1e6),
    }));

    table.push_back(kind<Light>({
        choice("type", {"point", "spot", "sun"}, &Light::type),
        property<Light, float>(
            "intensity", [](Light& p, float v) { p.intensity = v; }, 0, 1e6),
        property<Light, float>(
            "range", [](Light& p, float v) { p.range = v; }, 0, 1e6),
        property<Light, Color>("color", [](Light& p, Color v) { p.color = v; }),
    }));

    table.push_back(kind<Camera>({
        property<Camera, float>(
            "fieldOfView", [](Camera& p, float v) { p.fieldOfView = v; }, 1, 179),
    }));

    return table;
}

std::string joined(auto&& items) {
    std::string out;
    for (const auto& item : items) {
        if (!out.empty()) out += ", ";
        out += item.name;
    }
    return out;
}

}  // namespace

const PartProperty* PartKind::property(std::string_view key) const {
    for (const PartProperty& p : properties)
        if (p.name == key) return &p;
    return nullptr;
}

std::string PartKind::propertyList() const {
    return joined(properties);
}

std::span<const PartKind> partKinds() {
    static const std::vector<PartKind> table = buildTable();
    return table;
}

const PartKind* findPartKind(std::string_view name) {
    for (const PartKind& k : partKinds())
        if (k.name == name) return &k;
    return nullptr;
}

std::string partKindList() {
    return joined(partKinds());
}

}  // namespace tarmac
