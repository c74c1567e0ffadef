#pragma once
/// The player's car choice, kept across launches: the garage shows the car chosen last time, and each set of
/// driving scenes drives the car its record held.
#include <span>

#include "engine/core/kept_fields.hpp"

namespace tarmac {

std::span<const KeptField> keptCarChoice();

}  // namespace tarmac
