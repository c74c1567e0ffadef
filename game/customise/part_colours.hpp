#pragma once
/// Part colours: each paintable part of a car shows the entry of its material list that its class's colour
/// index selects, and the garage's slot controllers write those indices.
///
/// The fourteen part colour classes and the seven slot controllers differ only in data, so each family is one
/// template over a row of its table.
#include <array>
#include <cstddef>
#include <memory>
#include <string_view>
#include <vector>

#include "game/state/cross_scene_state.hpp"
#include "host/component.hpp"
#include "host/reflect.hpp"
#include "host/render.hpp"

namespace tarmac {

/// A class-level colour index in the cross-scene record.
using ColourIndexField = int& (*)(CrossSceneState&);

struct PartColourClass {
    std::string_view name;
    /// Null for the one class that keeps its index on each object (`x`), reset at every scene start.
    ColourIndexField index;
};

/// Rows of the part colour table, by the part they paint.
enum PartColourRow : std::size_t {
    kBodyColor,
    kWindowColor,
    kTyreColor,
    kTyreRimColor,
    kRoughBlackColor,
    kSteelGrillColor,
    kFrontLightInside1Color,
    kFrontLightInside2Color,
    kFrontLightTrans1Color,
    kFrontLightTrans2Color,
    kBackLightInside1Color,
    kBackLightInside2Color,
    kBackLightTrans1Color,
    kBackLightTrans2Color,
    kPartColourClasses
};

extern const std::array<PartColourClass, kPartColourClasses> kPartColours;

/// What every part colour class does; `PartColour<Row>` gives each its own type and name.
class PartColourBehaviour : public Behaviour {
public:
    /// Entry k is shown while the index is k.
    std::vector<std::shared_ptr<Material>> material;
    /// The index of the per-object class; the others keep theirs at class level.
    int x = 0;
    /// The renderer on this object, found at scene start. A plain pointer: a part lives as long as the
    /// behaviours on its object, so the per-frame step needs no liveness check.
    Renderer* rend = nullptr;

    void start() override;
    /// 0, 1, 2, 0...: below 2 it steps up, anything else (a slot button may have set 9) goes back to 0.
    void NextColor();

protected:
    explicit PartColourBehaviour(ColourIndexField index) : classIndex_(index) {}
    /// One list read and one assignment; an index outside the list leaves the material as it is. Without a
    /// renderer (faulty data, reported once at scene start) there is nothing to show.
    void show() {
        const int i = *index_;
        if (rend && i >= 0 && static_cast<std::size_t>(i) < material.size())
            rend->setSharedMaterial(material[i]);
    }

private:
    ColourIndexField classIndex_;
    /// The index in use, found once at scene start: the class-level field or `x`.
    int* index_ = &x;
};

template <std::size_t Row>
class PartColour final : public PartColourBehaviour {
public:
    PartColour() : PartColourBehaviour(kPartColours[Row].index) {}
    void update() { show(); }

    static void describe(ClassBuilder<PartColour>& c) {
        c.template list<std::shared_ptr<Material>>("material", &PartColour::material);
        if constexpr (Row == kFrontLightTrans2Color) c.template field<int>("x", &PartColour::x);
        c.operation("NextColor", &PartColour::NextColor);
    }
};

struct SlotControllerClass {
    std::string_view name;
    /// Buttons `c1`..`c<buttons>`; `cK` writes K - 1.
    int buttons;
    PartColourRow target;
};

inline constexpr std::array<SlotControllerClass, 7> kSlotControllers{{
    {"ColorController", 12, kBodyColor},
    {"WindowController", 9, kWindowColor},
    {"TyreRimController", 10, kTyreRimColor},
    {"FrontLightTransController", 10, kFrontLightTrans1Color},
    {"BackLightTrans1Controller", 5, kBackLightTrans1Color},
    {"SteelGrillControl", 10, kSteelGrillColor},
    {"DarkGrillControl", 28, kRoughBlackColor},
}};

/// A garage colour panel's buttons; nothing at scene start or per frame.
template <std::size_t Row>
class SlotController final : public Behaviour {
public:
    void select(int button) {
        kPartColours[kSlotControllers[Row].target].index(crossState(host())) = button - 1;
    }

    static void describe(ClassBuilder<SlotController>& c) {
        c.operations("c{n}", 1, kSlotControllers[Row].buttons, &SlotController::select);
    }
};

void registerPartColours(ClassRegistry& registry);

}  // namespace tarmac
