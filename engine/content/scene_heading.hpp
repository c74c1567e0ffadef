#pragma once
/// What a scene file says of the scene as a whole, beside its objects.
#include <string>

namespace tarmac {

struct SceneHeading {
    std::string name;
    /// The daily highway run: drawn from the date, with records of its own (engine/core/daily_run.hpp).
    bool daily = false;
};

}  // namespace tarmac
