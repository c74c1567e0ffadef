#include "app/physics_wiring.hpp"

namespace tarmac {

// The physics adaptor arrives with the drivable cars; until then scenes run with injected contacts only.
void attachPhysics(Launch&) {}

}  // namespace tarmac
