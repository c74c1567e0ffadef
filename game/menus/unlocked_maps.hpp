#pragma once
/// Shows which spawn-point buttons of the city-and-career map menu are unlocked, from the five saved unlock
/// levels. The scene data starts every locked button non-interactable under its lock mark; this only unlocks.
#include <array>
#include <span>

#include "host/component.hpp"
#include "host/reflect.hpp"
#include "host/ui.hpp"

namespace tarmac {

class UnlockedMaps final : public Behaviour {
public:
    static constexpr int kGroups = 5;
    /// The first button of a group has no lock: mark and button k of a group are elements k - 2.
    static constexpr int kFirstLocked = 2;
    template <std::size_t N>
    using Marks = std::array<Handle<SceneObject>, N>;
    template <std::size_t N>
    using Buttons = std::array<Handle<MenuButton>, N>;

    Marks<2> City1Locked;
    Marks<7> City2Locked;
    Marks<2> City3Locked;
    Marks<2> City4Locked;
    Marks<2> City5Locked;
    Buttons<2> City1Lockedbtn;
    Buttons<7> City2Lockedbtn;
    Buttons<2> City3Lockedbtn;
    Buttons<2> City4Lockedbtn;
    Buttons<2> City5Lockedbtn;
    /// The unlock levels read at scene start, group 1 first.
    std::array<int, kGroups> CityUnlocked{};

    void start() override;

    static void describe(ClassBuilder<UnlockedMaps>& c);

private:
    /// Level L unlocks buttons 2 .. L + 1 of the group.
    static void unlock(int level, std::span<Handle<SceneObject>> marks,
                       std::span<Handle<MenuButton>> buttons);
};

}  // namespace tarmac
