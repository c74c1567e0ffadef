/*
 * Writes diagnostics lines to standard error. Text goes out byte for byte, so whoever quotes
 * outside input runs it through printable() first.
 */
#include "engine/services/diagnostics.hpp"

#include <cstdio>

namespace tarmac {
namespace {

void writeLine(const char* prefix, std::string_view line) {
    // A string_view need not end in a zero byte, so the precision bounds the read.
    std::fprintf(stderr, "%s%.*s\n", prefix, static_cast<int>(line.size()), line.data());
}

}  // namespace

std::string printable(std::string_view text, std::size_t maxShown) {
    std::string out;
    for (const char c : text.substr(0, maxShown)) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte < 0x7f) {
            out += c;
        } else {
            // Room for four characters, such as \x0a for a newline, and the terminator.
            char escaped[5];
            std::snprintf(escaped, sizeof escaped, "\\x%02x", byte);
            out += escaped;
        }
    }
    if (text.size() > maxShown) out += "...";
    return out;
}

void StderrDiagnostics::error(std::string_view line) {
    writeLine("error: ", line);
}

void StderrDiagnostics::warning(std::string_view line) {
    writeLine("warning: ", line);
}

}  // namespace tarmac
