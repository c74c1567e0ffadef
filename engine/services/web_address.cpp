/*
 * Decides whether an address may go to a browser and words the line that reports a refusal. The
 * check stops at the first reason it finds and returns nothing when the address passes.
 */
#include "engine/services/web_address.hpp"

#include <strings.h>

#include "engine/services/diagnostics.hpp"

namespace tarmac {
namespace {

bool startsWithNoCase(std::string_view text, std::string_view prefix) {
    // The size test comes first because a view need not end in a null, so comparing a shorter text
    // could read past its end.
    return text.size() >= prefix.size() && strncasecmp(text.data(), prefix.data(), prefix.size()) == 0;
}

}  // namespace

std::optional<std::string> webAddressRefusal(std::string_view url) {
    // Spaces and control characters first: a leading space also hides the scheme.
    for (const char c : url) {
        // Where char is signed, a UTF-8 byte such as 0xC3 would be negative and pass for a control
        // character.
        const auto byte = static_cast<unsigned char>(c);
        if (byte == ' ') return "it holds a space";
        if (byte < 0x20 || byte == 0x7f) return "it holds a control character";
    }
    std::string_view rest;
    if (startsWithNoCase(url, "https://")) {
        rest = url.substr(8);
    } else if (startsWithNoCase(url, "http://")) {
        rest = url.substr(7);
    } else {
        return "only http and https addresses are opened";
    }
    if (rest.empty()) return "there is nothing after the scheme";
    return std::nullopt;
}

std::string refusedAddressLine(std::string_view url, std::string_view why) {
    return "browser: refused to open \"" + printable(url) + "\": " + std::string(why);
}

}  // namespace tarmac
