// Plain values of a scene file: strings with the vars put in, integers and numbers in range, number
// arrays and colours.
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdint>

#include "engine/content/compiler/compiler.hpp"
#include "host/float_chars.hpp"

namespace tarmac {

// The phrases complete messages that end in "found ...", so each carries its own article.
const char* TemplateCompiler::Compiler::typeName(element e) {
    switch (e.type()) {
        case element_type::ARRAY:
            return "an array";
        case element_type::OBJECT:
            return "an object";
        case element_type::INT64:
        case element_type::UINT64:
            return "an integer";
        case element_type::DOUBLE:
            return "a number with a fraction";
        case element_type::STRING:
            return "a string";
        case element_type::BOOL:
            return "true or false";
        case element_type::NULL_VALUE:
            return "null";
    }
    return "a value";
}

// The text is used in messages only. A conversion that fails, for instance because 32 characters
// are too few, gives "?" instead of stopping the report.
std::string TemplateCompiler::Compiler::numberText(double v) {
    char buf[32];
    auto [end, ec] = floatToChars(buf, buf + sizeof buf, v);
    return ec == std::errc{} ? std::string(buf, end) : std::string("?");
}

// The raw string goes through text() before it reaches the caller. On a value that is not a
// string, out keeps its old content and the error is recorded here, so callers need not report it
// again.
bool TemplateCompiler::Compiler::readText(element e, std::string& out) {
    std::string_view raw;
    if (e.get_string().get(raw) != simdjson::SUCCESS) {
        error("expected a string, found " + std::string(typeName(e)));
        return false;
    }
    out = text(raw);
    return true;
}

// Gives a number both as d and as i, and isInteger tells whether i may be used. No error is
// recorded here: readInt and readNumber word their own. A string counts as a number only if text()
// changed it. For a changed text of "1.5" the integer parse stops at the point, so the whole text
// is parsed again as a fraction and i is left meaningless.
bool TemplateCompiler::Compiler::numberSource(element e, double& d, std::int64_t& i, bool& isInteger) {
    switch (e.type()) {
        case element_type::INT64:
            i = e.get_int64().value_unsafe();
            d = static_cast<double>(i);
            isInteger = true;
            return true;
        case element_type::UINT64:
            d = static_cast<double>(e.get_uint64().value_unsafe());
            // simdjson reports UINT64 only for values above INT64_MAX, so i cannot hold them and
            // is capped. d still has the approximate value, which is enough for readNumber.
            i = INT64_MAX;
            isInteger = true;
            return true;
        case element_type::DOUBLE:
            d = e.get_double().value_unsafe();
            isInteger = false;
            return true;
        case element_type::STRING: {
            bool changed = false;
            std::string s = text(e.get_string().value_unsafe(), &changed);
            if (!changed || s.empty()) return false;
            const char* end = s.data() + s.size();
            if (auto r = std::from_chars(s.data(), end, i); r.ec == std::errc{} && r.ptr == end) {
                d = static_cast<double>(i);
                isInteger = true;
                return true;
            }
            if (auto r = floatFromChars(s.data(), end, d); r.ec == std::errc{} && r.ptr == end) {
                isInteger = false;
                // A text that reads as infinity or not-a-number parses in full, but no range check
                // could treat it sensibly.
                return std::isfinite(d);
            }
            return false;
        }
        default:
            return false;
    }
}

bool TemplateCompiler::Compiler::readInt(element e, std::int64_t min, std::int64_t max, std::int64_t& out) {
    double d = 0;
    std::int64_t i = 0;
    bool isInteger = false;
    auto range = [&] { return "from " + std::to_string(min) + " to " + std::to_string(max); };
    if (!numberSource(e, d, i, isInteger) || !isInteger) {
        // A whole number written with an exponent (1e10) reads as a double: say what is wrong with it.
        const bool whole = e.type() == element_type::DOUBLE && std::isfinite(d) && std::floor(d) == d;
        // With a range of 0 to 100, 1e10 equals its own floor and lies above 100, so the message
        // speaks of the range. 2.5 differs from its floor 2 and gets the message about the type.
        if (whole && (d < static_cast<double>(min) || d > static_cast<double>(max)))
            error("the integer is out of range: expected " + range());
        else
            error("expected an integer " + range() + ", found " + typeName(e));
        return false;
    }
    // The type is tested as well because i was capped: with max at INT64_MAX, the comparison alone
    // would let a larger number through as INT64_MAX.
    if (e.type() == element_type::UINT64 || i < min || i > max) {
        error("the integer is out of range: expected " + range());
        return false;
    }
    out = i;
    return true;
}

bool TemplateCompiler::Compiler::readNumber(element e, double min, double max, double& out) {
    double d = 0;
    std::int64_t i = 0;
    bool isInteger = false;
    if (!numberSource(e, d, i, isInteger)) {
        error("expected a number, found " + std::string(typeName(e)));
        return false;
    }
    // Both ends belong to the range, and out is written only after this test has passed.
    if (d < min || d > max) {
        error("the number " + numberText(d) + " is out of range: expected " + numberText(min) + " to " +
              numberText(max));
        return false;
    }
    out = d;
    return true;
}

bool TemplateCompiler::Compiler::readBool(element e, bool& out) {
    if (e.get_bool().get(out) != simdjson::SUCCESS) {
        error("expected true or false, found " + std::string(typeName(e)));
        return false;
    }
    return true;
}

// The array must have exactly n items, and out must have room for n floats. A bad item doesn't end
// the loop, so one pass reports each of them; after a false result out may be partly written.
bool TemplateCompiler::Compiler::readFloats(element e, std::size_t n, float* out, double min, double max) {
    array a;
    if (e.get_array().get(a) != simdjson::SUCCESS || a.size() != n) {
        error("expected an array of " + std::to_string(n) + " numbers, found " + typeName(e));
        return false;
    }
    bool ok = true;
    std::size_t i = 0;
    for (element item : a) {
        double d = 0;
        // Plain numbers in range need no pointer; anything else is read again for its message.
        if (item.get_double().get(d) == simdjson::SUCCESS && d >= min && d <= max) {
            // Integers also take this path, since simdjson's get_double converts them.
            out[i++] = static_cast<float>(d);
            continue;
        }
        // This has to stay alive until readNumber returns, so that an error names the item and not
        // just the array.
        auto at = ptr_.index(i);
        if (readNumber(item, min, max, d))
            out[i] = static_cast<float>(d);
        else
            ok = false;
        ++i;
    }
    return ok;
}

bool TemplateCompiler::Compiler::readColor(element e, Color& out) {
    array a;
    if (e.get_array().get(a) != simdjson::SUCCESS || (a.size() != 3 && a.size() != 4)) {
        error("expected a colour [r, g, b] or [r, g, b, a], found " + std::string(typeName(e)));
        return false;
    }
    // Three items leave c[3] at 1, so a colour without alpha is opaque. The size was checked
    // above, so readFloats cannot write past the four floats.
    float c[4] = {1, 1, 1, 1};
    if (!readFloats(e, a.size(), c, 0, 1)) return false;
    out = {c[0], c[1], c[2], c[3]};
    return true;
}

}  // namespace tarmac
