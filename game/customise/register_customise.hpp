#pragma once
/// The car customisation classes: part colours and their slot controllers, the body colour stepper and the
/// fader, headlight and wheel sets, and the plate and rear-window texts.
#include "host/reflect.hpp"

namespace tarmac {

void registerCustomise(ClassRegistry& registry);

}  // namespace tarmac
