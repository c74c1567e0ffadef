/*
 * Letters an object's scene text from the cross-scene string its table row selects, and registers
 * one class per row; a garage row and its in-game row share one string.
 */
#include "game/customise/car_texts.hpp"

#include <utility>

#include "host/scene_parts.hpp"

namespace tarmac {

template <std::size_t Row>
void CarText<Row>::letter() {
    SceneText* lettering = object().template get<SceneText>();
    if (!lettering) throw FaultyBinding("no scene text on the lettering's own object");
    lettering->setText(kCarTexts[Row].text(crossState(host())));
}

void registerCarTexts(ClassRegistry& registry) {
    [&]<std::size_t... Row>(std::index_sequence<Row...>) {
        (registry.add<CarText<Row>>(kCarTexts[Row].name), ...);
    }
    (std::make_index_sequence<kCarTexts.size()>{});
}

}  // namespace tarmac
