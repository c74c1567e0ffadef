/*
 * Ties each part colour class to its index in the cross-scene record and keeps a part's material
 * in step with it. Start resolves the index to a pointer that show reads every frame, so a number
 * written by a slot controller or NextColor appears without either touching the renderer.
 * FrontLightTrans2Color counts on each object instead.
 */
#include "game/customise/part_colours.hpp"

#include <utility>

namespace tarmac {

namespace {
template <auto Member>
int& colourIndex(CrossSceneState& s) {
    return (s.*Member).x;
}
}  // namespace

// Rows must stand in the order of PartColourRow, whose values index this table; a swapped pair
// would make a slot controller recolour the wrong part.
const std::array<PartColourClass, kPartColourClasses> kPartColours{{
    {"BodyColor", [](CrossSceneState& s) -> int& { return s.BodyColor.BDcolor; }},
    {"WindowColor", colourIndex<&CrossSceneState::WindowColor>},
    {"TyreColor", colourIndex<&CrossSceneState::TyreColor>},
    {"TyreRimColor", colourIndex<&CrossSceneState::TyreRimColor>},
    {"RoughBlackColor", colourIndex<&CrossSceneState::RoughBlackColor>},
    {"SteelGrillColor", colourIndex<&CrossSceneState::SteelGrillColor>},
    {"FrontLightInside1Color", colourIndex<&CrossSceneState::FrontLightInside1Color>},
    {"FrontLightInside2Color", colourIndex<&CrossSceneState::FrontLightInside2Color>},
    {"FrontLightTrans1Color", colourIndex<&CrossSceneState::FrontLightTrans1Color>},
    {"FrontLightTrans2Color", nullptr},
    {"BackLightInside1Color", colourIndex<&CrossSceneState::BackLightInside1Color>},
    {"BackLightInside2Color", colourIndex<&CrossSceneState::BackLightInside2Color>},
    {"BackLightTrans1Color", colourIndex<&CrossSceneState::BackLightTrans1Color>},
    {"BackLightTrans2Color", colourIndex<&CrossSceneState::BackLightTrans2Color>},
}};

void PartColourBehaviour::start() {
    if (classIndex_) {
        index_ = &classIndex_(crossState(host()));
    } else {
        x = 0;
        index_ = &x;
    }
    rend = object().get<Renderer>();
    if (!rend) throw FaultyBinding("no renderer on the part's own object");
    // Whatever the scene data said: a part colour is always drawn.
    rend->setEnabled(true);
    show();
}

void PartColourBehaviour::NextColor() {
    // Looks the field up anew instead of using index_, which points at x until start has run.
    int& i = classIndex_ ? classIndex_(crossState(host())) : x;
    i = i < 2 ? i + 1 : 0;
}

void registerPartColours(ClassRegistry& registry) {
    [&]<std::size_t... Row>(std::index_sequence<Row...>) {
        (registry.add<PartColour<Row>>(kPartColours[Row].name), ...);
    }
    (std::make_index_sequence<kPartColourClasses>{});
    // A controller's target needs a class-level index, since select calls that function directly;
    // kFrontLightTrans2Color has none.
    [&]<std::size_t... Row>(std::index_sequence<Row...>) {
        (registry.add<SlotController<Row>>(kSlotControllers[Row].name), ...);
    }
    (std::make_index_sequence<kSlotControllers.size()>{});
}

}  // namespace tarmac
