/*
 * Turns a label's raw text into the words to draw, adding an English place suffix when the label's
 * format asks for one and passing the text through otherwise.
 */
#include "frontend/ui/label_text.hpp"

#include <algorithm>
#include <cctype>

namespace tarmac::frontend {

std::string ordinal(std::string_view number) {
    bool digits = !number.empty() && std::all_of(number.begin(), number.end(), [](char c) {
        // The cast is needed because `isdigit` is undefined for negative values, which bytes
        // outside ASCII can have as plain chars.
        return std::isdigit(static_cast<unsigned char>(c)) != 0;
    });
    if (!digits) return std::string(number);
    int last = number.back() - '0';
    int tens = number.size() > 1 ? number[number.size() - 2] - '0' : 0;
    // 11th, 12th and 13th break the rule of their last digit.
    const char* suffix = tens == 1 ? "th" : last == 1 ? "st" : last == 2 ? "nd" : last == 3 ? "rd" : "th";
    return std::string(number) + suffix;
}

std::string shownText(const TextLabel& label) {
    return label.format == TextLabel::Format::Ordinal ? ordinal(label.text()) : label.text();
}

}  // namespace tarmac::frontend
