#include "game/customise/register_customise.hpp"

#include "game/customise/body_color_selection.hpp"
#include "game/customise/car_texts.hpp"
#include "game/customise/line_ups.hpp"
#include "game/customise/mat_script.hpp"
#include "game/customise/part_colours.hpp"

namespace tarmac {

namespace {
template <class T>
void add(ClassRegistry& r, const char* name) {
    r.add<T>(name, [](ClassBuilder<T>& c) { T::describe(c); });
}
}  // namespace

void registerCustomise(ClassRegistry& registry) {
    registerPartColours(registry);
    add<BodyColorSelection>(registry, "BodyColorSelection");
    add<MatScript>(registry, "MatScript");
    registerLineUps(registry);
    registerCarTexts(registry);
}

}  // namespace tarmac
