#pragma once
/// Writing a behaviour's field from the words of a scenario line, as the scene loader would from JSON.
#include <optional>
#include <span>
#include <string>

#include "host/reflect.hpp"

namespace tarmac {

/// Writes `words` into the field: one number, flag or text, three numbers for a vector, four for a colour.
/// Gives why it cannot when the words do not fit, or the field holds references or a list.
std::optional<std::string> writeField(Behaviour& behaviour, const FieldInfo& field,
                                      std::span<const int> numbers, std::span<const std::string> words);

}  // namespace tarmac
