/*
 * Gathers the customisation classes into one registration call, through a helper where a family is
 * a template over table rows and directly for the two single classes.
 */
#include "game/customise/register_customise.hpp"

#include "game/customise/body_color_selection.hpp"
#include "game/customise/car_texts.hpp"
#include "game/customise/line_ups.hpp"
#include "game/customise/mat_script.hpp"
#include "game/customise/part_colours.hpp"

namespace tarmac {

void registerCustomise(ClassRegistry& registry) {
    registerPartColours(registry);
    registry.add<BodyColorSelection>("BodyColorSelection");
    registry.add<MatScript>("MatScript");
    registerLineUps(registry);
    registerCarTexts(registry);
}

}  // namespace tarmac
