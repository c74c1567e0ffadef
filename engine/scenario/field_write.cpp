/*
 * Turns the words of a scenario line into one typed value and hands it to a field's setter.
 * writeField first refuses lists, fields without a setter and kinds it has no text form for; parse
 * then builds the value by kind. The setter is called only once the whole value has been read, so
 * words that do not fit leave the behaviour as it was. A returned text is the reason for a
 * refusal, and nullopt means the setter ran without a FieldError.
 */
#include "engine/scenario/field_write.hpp"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <vector>

#include "host/float_chars.hpp"

namespace tarmac {
namespace {

// The whole word has to be one finite number: `1.5x` and `inf` both give nothing.
std::optional<double> number(const std::string& word) {
    double value = 0;
    auto [end, ec] = floatFromChars(word.data(), word.data() + word.size(), value);
    if (ec != std::errc{} || end != word.data() + word.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

/// The words as `count` numbers, or nothing.
std::optional<std::vector<float>> numbers(std::span<const std::string> words, std::size_t count) {
    if (words.size() != count) return std::nullopt;
    std::vector<float> out;
    for (const std::string& word : words) {
        auto value = number(word);
        if (!value) return std::nullopt;
        out.push_back(static_cast<float>(*value));
    }
    return out;
}

std::optional<FieldValue> parse(const FieldInfo& field, std::span<const std::string> words) {
    const bool one = words.size() == 1;
    switch (field.kind) {
        case ValueKind::Int: {
            std::int64_t value = 0;
            const std::string& word = words.front();
            auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
            // The word must be used up, so `2.0` is refused for an Int because reading stops at
            // the dot. The field's min and max are themselves allowed.
            if (!one || ec != std::errc{} || end != word.data() + word.size() || value < field.min ||
                value > field.max)
                return std::nullopt;
            return value;
        }
        case ValueKind::Float:
            if (auto value = number(words.front()); one && value) return *value;
            return std::nullopt;
        case ValueKind::Bool:
            if (!one || (words[0] != "true" && words[0] != "false")) return std::nullopt;
            return words[0] == "true";
        case ValueKind::Text:
            if (!one) return std::nullopt;
            return words[0];
        case ValueKind::Vec3:
            if (auto v = numbers(words, 3)) return Vec3{(*v)[0], (*v)[1], (*v)[2]};
            return std::nullopt;
        case ValueKind::Color:
            if (auto v = numbers(words, 4)) return Color{(*v)[0], (*v)[1], (*v)[2], (*v)[3]};
            return std::nullopt;
        default:
            return std::nullopt;
    }
}

}  // namespace

std::optional<std::string> writeField(Behaviour& behaviour, const FieldInfo& field,
                                      std::span<const int> numbers, std::span<const std::string> words) {
    const bool plain = field.kind == ValueKind::Int || field.kind == ValueKind::Float ||
                       field.kind == ValueKind::Bool || field.kind == ValueKind::Text ||
                       field.kind == ValueKind::Vec3 || field.kind == ValueKind::Color;
    if (field.list || !plain || !field.set)
        return "a scenario writes only numbers, flags, texts, vectors and colours";
    auto value = parse(field, words);
    if (!value) return "the value does not fit the field";
    try {
        // The setter takes a span of values, so the single value goes in as a span of length one.
        field.set(behaviour, numbers, std::span<const FieldValue>(&*value, 1));
    } catch (const FieldError& e) {
        return e.what();
    }
    return std::nullopt;
}

}  // namespace tarmac
