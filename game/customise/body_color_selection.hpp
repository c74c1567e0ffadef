#pragma once
/// The garage's body colour stepper: arrows step around a ring of twelve colours, each showing its display
/// object and writing its index into the body colour index that every body part shows.
#include <array>

#include "host/component.hpp"
#include "host/reflect.hpp"

namespace tarmac {

class BodyColorSelection final : public Behaviour {
public:
    static constexpr int kColours = 12;

    /// `Color<K>Data` shows body colour K, which is index K - 1. Which one is shown is the stepper's only
    /// record of where it stands.
    std::array<Handle<SceneObject>, kColours> ColorData;

    /// `ForwardToColor<K>`: from colour K - 1 (12 for K = 1) to K.
    void forwardTo(int k);
    /// `BackToColor<K>`: from colour K + 1 (1 for K = 12) to K.
    void backTo(int k);

    static void describe(ClassBuilder<BodyColorSelection>& c);

private:
    void step(int from, int to);
};

}  // namespace tarmac
