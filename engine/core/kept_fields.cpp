/*
 * Carries whole-number fields from one launch to the next, between the launch state, which holds
 * them as text, and the store, which holds them as integers. `restore` copies store to state and
 * notes in `seen_` what each field then shows. `save` compares the fields with `seen_` and writes
 * only the differences, so `restore` has to run first; until then `seen_` is all zeros.
 */
#include "engine/core/kept_fields.hpp"

#include <charconv>

namespace tarmac {

namespace {

bool holds(const KeptField& field, std::int32_t value) {
    return value == 0 || (value >= field.min && value <= field.max);
}

/// The field's whole number as the launch record shows it, or 0 when it shows none.
std::int32_t current(const LaunchState& state, const KeptField& field) {
    const std::string text = state.read(field.name).value_or("");
    std::int32_t value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Both tests are needed: "12.5" parses as 12 but stops at the dot, and a number too big for 32
    // bits reports an error. Either counts as 0, as does empty text.
    return ec == std::errc{} && end == text.data() + text.size() ? value : 0;
}

}  // namespace

KeptFields::KeptFields(std::span<const KeptField> fields, PrefsStore& store, LaunchState& state,
                       Diagnostics& diagnostics)
    : fields_(fields), store_(store), state_(state), diagnostics_(diagnostics), seen_(fields.size(), 0) {}

std::string KeptFields::storeKey(std::string_view field) {
    return "kept." + std::string(field);
}

void KeptFields::restore() {
    for (std::size_t i = 0; i < fields_.size(); ++i) {
        const KeptField& field = fields_[i];
        const std::string key = storeKey(field.name);
        const std::int32_t saved = store_.getInt(key);
        if (!holds(field, saved)) {
            diagnostics_.warning("saved choice " + key + " is " + std::to_string(saved) +
                                 ", which it cannot be (0, or " + std::to_string(field.min) + " to " +
                                 std::to_string(field.max) + "); starting without it");
        } else if (saved != 0 && !state_.write(field.name, std::to_string(saved))) {
            diagnostics_.warning("saved choice " + key + ": the game has no such field");
        }
        // Read back rather than copied from `saved`, so it is what the field really shows. After a
        // rejected value the store keeps its old entry until the field changes.
        seen_[i] = current(state_, field);
    }
}

void KeptFields::save() {
    for (std::size_t i = 0; i < fields_.size(); ++i) {
        const std::int32_t value = current(state_, fields_[i]);
        if (value == seen_[i]) continue;
        seen_[i] = value;
        store_.setInt(storeKey(fields_[i].name), value);
    }
}

}  // namespace tarmac
