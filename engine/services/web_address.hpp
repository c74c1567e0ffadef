#pragma once
/// Which addresses the game may hand to a browser: the same rules for the real opener and for the recorder of
/// tests and scenarios.
#include <optional>
#include <string>
#include <string_view>

namespace tarmac {

/// Nothing for an http:// or https:// address (scheme in any case) with something after the scheme and no
/// spaces or control characters; else why it is refused, for the diagnostics line.
std::optional<std::string> webAddressRefusal(std::string_view url);

/// The one line that reports a refused address.
std::string refusedAddressLine(std::string_view url, std::string_view why);

}  // namespace tarmac
