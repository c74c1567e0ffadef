#pragma once
/// Short messages for actions that would otherwise say nothing: a purchase refused or made, a map unlocked, a
/// web page that could not be opened. They are read from what the game did (its saved-key writes, the
/// presses the window made, the engine's notices), never told by the rules.
#include <deque>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/trace.hpp"
#include "host/ui.hpp"

namespace tarmac::frontend {

class Toasts {
public:
    /// Real seconds each message stays.
    static constexpr double kSeconds = 2.5;

    void show(std::string text);
    /// A shop button was pressed: unless the frame's writes show the purchase, the player lacked the points,
    /// and the price is the last number of the button's hint, or of its caption.
    void pressed(const MenuButton& button);
    /// Reads one entry of the trace that the last frame added.
    void traced(const TraceEntry& entry);
    /// Ages the messages by one frame, after the frame's trace has been read.
    void frame(double realSeconds);
    /// The message on screen now, if any.
    const std::string* current() const { return shown_.empty() ? nullptr : &shown_.front().text; }

private:
    struct Shown {
        std::string text;
        double left;
    };
    std::deque<Shown> shown_;
    /// A shop press waiting for the writes of the frame that delivers it (`framesLeft` counts `frame` calls).
    struct Purchase {
        std::string boughtWrite;
        std::string refused;
        int framesLeft;
        bool bought;
    };
    std::optional<Purchase> purchase_;
};

/// The message a saved-key write earns ("car3bought 1": "Car bought"), if any.
std::optional<std::string> messageForWrite(std::string_view entry);

}  // namespace tarmac::frontend
