#pragma once
/// The words a label shows for the text the rules gave it.
#include <string>
#include <string_view>

#include "host/ui.hpp"

namespace tarmac::frontend {

/// A whole number as a place: "1" reads "1st", "12" "12th", "23" "23rd". Any other text stays as it is.
std::string ordinal(std::string_view number);

/// The label's text in its format.
std::string shownText(const TextLabel& label);

}  // namespace tarmac::frontend
