/*
 * Builds the table that turns names in scene data into parts, and looks rows up in it. Each row
 * pairs a part's name with a function that adds it to an object and with setters that each write
 * one value into it. The table is built in full on the first call of partKinds and stays constant,
 * so the pointers the lookups hand out stay valid until the program shuts down. The setters cast
 * and store without checking bounds, so a caller has to hold a value to the property's kind and
 * limits before applying it.
 */
#include "engine/content/part_kinds.hpp"

#include "engine/content/daily_board.hpp"
#include "engine/content/part_kind_rows.hpp"

#include "engine/core/world.hpp"
#include "host/render.hpp"
#include "host/scene_parts.hpp"
#include "host/ui.hpp"

namespace tarmac {

namespace {
using namespace part_rows;

// Lookup goes by name, so rows may stand in any order; partKindList prints them in this one.
std::vector<PartKind> buildTable() {
    std::vector<PartKind> table;

    // The position of a name in a choice is the number cast to the enum: "grid" is third, so it
    // stores 2. A name added or moved here must keep step with the enumerators of the member it
    // sets.
    table.push_back(kind<UiLayout>({
        choice("arrange", {"column", "row", "grid", "flow", "free"}, &UiLayout::arrange),
        choice("align", {"start", "center", "end"}, &UiLayout::align),
        property<UiLayout, Vec2>("from", [](UiLayout& p, Vec2 v) { p.from = v; }),
        property<UiLayout, Vec2>("to", [](UiLayout& p, Vec2 v) { p.to = v; }),
        property<UiLayout, Vec2>("size", [](UiLayout& p, Vec2 v) { p.size = v; }),
        property<UiLayout, Vec2>("offset", [](UiLayout& p, Vec2 v) { p.offset = v; }),
        property<UiLayout, Vec2>("item", [](UiLayout& p, Vec2 v) { p.item = v; }),
        property<UiLayout, float>(
            "gap", [](UiLayout& p, float v) { p.gap = v; }, 0, 1000),
    }));

    // The text goes through setText, while the other values are written straight to their fields.
    std::vector<PartProperty> label{
        property<TextLabel, std::string>("text",
                                         [](TextLabel& p, std::string v) { p.setText(std::move(v)); }),
        property<TextLabel, float>(
            "fontSize", [](TextLabel& p, float v) { p.fontSize = v; }, 1, 1000),
        property<TextLabel, std::string>("caption",
                                         [](TextLabel& p, std::string v) { p.caption = std::move(v); }),
        choice("format", {"plain", "ordinal"}, &TextLabel::format),
    };
    // Appends anchor, offset and size, so it has to run before the list is moved into the row.
    addRect<TextLabel>(label);
    table.push_back(kind<TextLabel>(std::move(label)));

    std::vector<PartProperty> button{
        property<MenuButton, std::string>("caption",
                                          [](MenuButton& p, std::string v) { p.caption = std::move(v); }),
        property<MenuButton, bool>("interactable", [](MenuButton& p, bool v) { p.setInteractable(v); }),
        property<MenuButton, std::shared_ptr<Material>>(
            "swatch", [](MenuButton& p, std::shared_ptr<Material> m) { p.swatch = std::move(m); }),
        property<MenuButton, bool>("highlight", [](MenuButton& p, bool v) { p.highlight = v; }),
        property<MenuButton, std::string>("hint",
                                          [](MenuButton& p, std::string v) { p.hint = std::move(v); }),
        property<MenuButton, std::string>("lockedHint",
                                          [](MenuButton& p, std::string v) { p.lockedHint = std::move(v); }),
    };
    addRect<MenuButton>(button);
    table.push_back(kind<MenuButton>(std::move(button)));
    // Has to follow the push of its own row at once, because back() is whichever row was added
    // last. The cast is unchecked: the part handed in must be one that this row's create made.
    // Only the two pointers are stored, so the behaviour and the operation have to outlive their
    // use by the button.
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
            "maxLength", [](TextInput& p, int v) { p.setMaxLength(v); }, 0, 100000),
    };
    addRect<TextInput>(input);
    table.push_back(kind<TextInput>(std::move(input)));
    // Same rule as for the button, but the operation lands in onSubmit.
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
        property<SceneText, float>(
            "maxWidth", [](SceneText& p, float v) { p.maxWidth = v; }, 0, 1e6),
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

    // A mark on a label, with nothing to set: the engine fills the label (see daily_board.hpp).
    table.push_back(kind<DailyBoard>({}));

    addRenderRows(table);
    addPhysicsRows(table);
    return table;
}

// Works on anything whose items have a name, so kinds and properties share it. The separator goes
// in front of each later item, which leaves none at the end; no items give an empty string.
std::string joined(auto&& items) {
    std::string out;
    for (const auto& item : items) {
        if (!out.empty()) out += ", ";
        out += item.name;
    }
    return out;
}

}  // namespace

// Compares names exactly, case included, and returns null for an unknown key. The pointer leads
// into this kind's own vector, so it lasts only as long as the kind does.
const PartProperty* PartKind::property(std::string_view key) const {
    for (const PartProperty& p : properties)
        if (p.name == key) return &p;
    return nullptr;
}

std::string PartKind::propertyList() const {
    return joined(properties);
}

std::span<const PartKind> partKinds() {
    // A local static is initialised once, even when several threads make the first call together.
    static const std::vector<PartKind> table = buildTable();
    return table;
}

// Null means that no row has this name; callers have to test for it before using the kind.
const PartKind* findPartKind(std::string_view name) {
    for (const PartKind& k : partKinds())
        if (k.name == name) return &k;
    return nullptr;
}

std::string partKindList() {
    return joined(partKinds());
}

}  // namespace tarmac
