// Parses arbitrary bytes as a scenario file. Parsing must neither crash nor hang, and what it gives must hold
// together: line numbers inside the file, errors with a message, and expected values that the comparison can
// take.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <variant>

#include "engine/scenario/scenario.hpp"
#include "engine/scenario/value_match.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    int lines = 1;
    for (char c : text)
        lines += c == '\n';

    auto result = tarmac::parseScenario(text, "fuzz.scenario");
    if (auto* error = std::get_if<tarmac::SyntaxError>(&result)) {
        if (error->line < 1 || error->line > lines || error->message.empty()) std::abort();
        return 0;
    }
    const auto& scenario = std::get<tarmac::Scenario>(result);
    int previous = 0;
    for (const tarmac::Command& c : scenario.commands) {
        if (c.line <= previous || c.line > lines) std::abort();
        previous = c.line;
        for (const tarmac::TraceStep& step : c.trace)
            if (step.line <= c.line || step.line > lines) std::abort();
        if (c.verb != tarmac::Verb::Expect) continue;
        // An ordered comparison ("< 0.5") is a bound, not a value: it must only take any reading calmly.
        if (c.expected.comparison == tarmac::Comparison::Ordered) {
            tarmac::valueMatches(c.expected, "0");
            continue;
        }
        // Whatever else the comparison, an expected value matches itself.
        if (!tarmac::valueMatches(c.expected, c.expected.text)) std::abort();
    }
    return 0;
}
