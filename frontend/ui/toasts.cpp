#include "frontend/ui/toasts.hpp"

#include <cctype>

#include "host/reflect.hpp"

namespace tarmac::frontend {

namespace {

/// "car3bought 1" splits into the name's prefix, its number, its suffix and the value.
struct KeyWrite {
    std::string_view prefix, number, suffix, value;
};

KeyWrite split(std::string_view entry) {
    KeyWrite w;
    std::size_t space = entry.find(' ');
    std::string_view key = entry.substr(0, space);
    w.value = space == std::string_view::npos ? "" : entry.substr(space + 1);
    std::size_t digit = key.find_first_of("0123456789");
    if (digit == std::string_view::npos) {
        w.prefix = key;
        return w;
    }
    std::size_t end = key.find_first_not_of("0123456789", digit);
    w.prefix = key.substr(0, digit);
    w.number = key.substr(digit, end == std::string_view::npos ? std::string_view::npos : end - digit);
    w.suffix = end == std::string_view::npos ? "" : key.substr(end);
    return w;
}

/// The saved keys whose writes earn a message: a shop car bought, and an unlock level raised (the game only
/// ever raises them).
constexpr struct {
    std::string_view prefix, suffix, value, message;
} kWriteMessages[] = {
    {"car", "bought", "1", "Car bought"},
    {"City", "locked", "", "Map unlocked: new places to drive"},
};

std::string_view trailingNumber(std::string_view caption) {
    std::size_t end = caption.find_last_of("0123456789");
    if (end == std::string_view::npos) return {};
    std::size_t start = caption.find_last_not_of("0123456789", end);
    start = start == std::string_view::npos ? 0 : start + 1;
    return caption.substr(start, end + 1 - start);
}

}  // namespace

std::optional<std::string> messageForWrite(std::string_view entry) {
    KeyWrite w = split(entry);
    if (w.number.empty()) return std::nullopt;
    for (const auto& m : kWriteMessages)
        if (w.prefix == m.prefix && w.suffix == m.suffix && (m.value.empty() || w.value == m.value))
            return std::string(m.message);
    return std::nullopt;
}

void Toasts::show(std::string text) {
    // The same message twice in a row stays once, for longer.
    if (!shown_.empty() && shown_.back().text == text) {
        shown_.back().left = kSeconds;
        return;
    }
    shown_.push_back({std::move(text), kSeconds});
}

void Toasts::pressed(const MenuButton& button) {
    if (!button.operation) return;
    KeyWrite op = split(button.operation->name);
    if (op.prefix != "BuyCar" || op.number.empty()) return;
    // The price is the last number of the hint under the caption ("15000 points"), else of the caption.
    std::string_view price = trailingNumber(button.hint.empty() ? button.caption : button.hint);
    // Pressed at the end of a frame, delivered in the next one, whose writes are read before the next
    // `frame`.
    purchase_ =
        Purchase{"car" + std::string(op.number) + "bought 1",
                 price.empty() ? std::string("Not enough points") : "Needs " + std::string(price) + " points",
                 1, false};
}

void Toasts::traced(const TraceEntry& entry) {
    if (entry.kind != TraceKind::Store) return;
    if (purchase_ && entry.text == purchase_->boughtWrite) purchase_->bought = true;
    if (auto message = messageForWrite(entry.text)) show(std::move(*message));
}

void Toasts::frame(double realSeconds) {
    if (purchase_ && (purchase_->bought || --purchase_->framesLeft == 0)) {
        if (!purchase_->bought) show(purchase_->refused);
        purchase_.reset();
    }
    if (shown_.empty()) return;
    shown_.front().left -= realSeconds;
    if (shown_.front().left <= 0) shown_.pop_front();
}

}  // namespace tarmac::frontend
