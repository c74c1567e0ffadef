#pragma once
/// Marks a label or a button of the highway menu as the daily run's board: the engine writes the day and its
/// best into the label's text or the button's hint whenever the scene loads.
#include "host/component.hpp"

namespace tarmac {

class DailyBoard final : public Part {
public:
    static constexpr const char* kKind = "dailyBoard";
    const char* kind() const override { return kKind; }
};

}  // namespace tarmac
