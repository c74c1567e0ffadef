#pragma once
/// Readable names for the cases of parameterised tests, which gtest takes in letters, digits and '_' only.
#include <cctype>
#include <string>
#include <string_view>

namespace tarmac::test {

/// `text` with every run of other characters turned into one '_', none at either end: `press "Canvas/Drive
/// Button"` reads press_Canvas_Drive_Button.
inline std::string paramName(std::string_view text) {
    std::string out;
    bool gap = false;
    for (unsigned char c : text) {
        if (!std::isalnum(c)) {
            gap = true;
            continue;
        }
        if (gap && !out.empty()) out += '_';
        out += static_cast<char>(c);
        gap = false;
    }
    return out.empty() ? "empty" : out;
}

}  // namespace tarmac::test
