#include "host/ui.hpp"

#include <algorithm>

namespace tarmac {

namespace {

/// The byte length of the first `characters` UTF-8 code points of `text`: a cut never splits a character.
std::size_t prefixBytes(const std::string& text, int characters) {
    std::size_t at = 0;
    for (int n = 0; n < characters && at < text.size(); ++n) {
        ++at;
        // Continuation bytes are 10xxxxxx.
        while (at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80)
            ++at;
    }
    return at;
}

}  // namespace

void TextInput::setText(std::string text) {
    if (maxLength_ > 0) text.resize(prefixBytes(text, maxLength_));
    text_ = std::move(text);
}

void TextInput::setMaxLength(int characters) {
    maxLength_ = std::max(0, characters);
    setText(std::move(text_));
}

}  // namespace tarmac
