#include "game/customise/car_texts.hpp"

#include <utility>

#include "host/scene_parts.hpp"

namespace tarmac {

template <std::size_t Row>
void CarText<Row>::letter() {
    SceneText* lettering = object().get<SceneText>();
    if (!lettering) throw FaultyBinding("no scene text on the lettering's own object");
    lettering->setText(kCarTexts[Row].text(crossState(host())));
}

namespace {
template <class T>
void add(ClassRegistry& r, std::string_view name) {
    r.add<T>(std::string(name), [](ClassBuilder<T>& c) { T::describe(c); });
}
}  // namespace

void registerCarTexts(ClassRegistry& registry) {
    [&]<std::size_t... Row>(std::index_sequence<Row...>) {
        (add<CarText<Row>>(registry, kCarTexts[Row].name), ...);
    }
    (std::make_index_sequence<kCarTexts.size()>{});
}

}  // namespace tarmac
