/*
 * Each arrow operation hands a pair of neighbouring colours to step, which writes the new index to
 * the cross-scene state and swaps the display objects.
 */
#include "game/customise/body_color_selection.hpp"

#include "game/state/cross_scene_state.hpp"

namespace tarmac {

void BodyColorSelection::describe(ClassBuilder<BodyColorSelection>& c) {
    c.family("Color{n}Data", &BodyColorSelection::ColorData, 1);
    c.operations("ForwardToColor{n}", 1, kColours, &BodyColorSelection::forwardTo);
    c.operations("BackToColor{n}", 1, kColours, &BodyColorSelection::backTo);
}

void BodyColorSelection::forwardTo(int k) {
    step(k == 1 ? kColours : k - 1, k);
}

void BodyColorSelection::backTo(int k) {
    step(k == kColours ? 1 : k + 1, k);
}

void BodyColorSelection::step(int from, int to) {
    crossState(host()).BodyColor.BDcolor = to - 1;
    // Only `from` is hidden, so it must be the colour now shown, or that one stays active beside
    // `to`.
    ColorData[from - 1]->setActive(false);
    ColorData[to - 1]->setActive(true);
}

}  // namespace tarmac
