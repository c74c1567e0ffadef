/*
 * Reads five saved unlock levels at scene start and opens the matching map buttons. `start` lines
 * up each group's lock marks and buttons as spans, so `unlock` can treat groups of different sizes
 * alike.
 */
#include "game/menus/unlocked_maps.hpp"

#include "game/state/saved_keys.hpp"
#include "host/host.hpp"

namespace tarmac {

void UnlockedMaps::describe(ClassBuilder<UnlockedMaps>& c) {
    using U = UnlockedMaps;
    // Numbering starts at `kFirstLocked`, so "City1Locked2" binds to element 0.
    c.family("City1Locked{n}", &U::City1Locked, kFirstLocked);
    c.family("City2Locked{n}", &U::City2Locked, kFirstLocked);
    c.family("City3Locked{n}", &U::City3Locked, kFirstLocked);
    c.family("City4Locked{n}", &U::City4Locked, kFirstLocked);
    c.family("City5Locked{n}", &U::City5Locked, kFirstLocked);
    c.family("City1Locked{n}btn", &U::City1Lockedbtn, kFirstLocked);
    c.family("City2Locked{n}btn", &U::City2Lockedbtn, kFirstLocked);
    c.family("City3Locked{n}btn", &U::City3Lockedbtn, kFirstLocked);
    c.family("City4Locked{n}btn", &U::City4Lockedbtn, kFirstLocked);
    c.family("City5Locked{n}btn", &U::City5Lockedbtn, kFirstLocked);
    c.family("City{n}Unlocked", &U::CityUnlocked, 1);
}

void UnlockedMaps::start() {
    const std::array<std::span<Handle<SceneObject>>, kGroups> marks{City1Locked, City2Locked, City3Locked,
                                                                    City4Locked, City5Locked};
    const std::array<std::span<Handle<MenuButton>>, kGroups> buttons{
        City1Lockedbtn, City2Lockedbtn, City3Lockedbtn, City4Lockedbtn, City5Lockedbtn};
    for (int g = 0; g < kGroups; ++g) {
        CityUnlocked[g] = host().prefs().getInt(keys::cityLocked(g + 1));
        unlock(CityUnlocked[g], marks[g], buttons[g]);
    }
}

void UnlockedMaps::unlock(int level, std::span<Handle<SceneObject>> marks,
                          std::span<Handle<MenuButton>> buttons) {
    // `marks.size()` also bounds the access to `buttons`, so both spans must have the same length.
    for (std::size_t i = 0; i < marks.size(); ++i) {
        const int k = static_cast<int>(i) + kFirstLocked;
        // Buttons unlock in order, so the first locked one ends the loop. Level 3 passes k = 2, 3
        // and 4 and stops at 5, since 3 <= 3; level 0 stops at once.
        if (level <= k - 2) return;
        marks[i]->setActive(false);
        buttons[i]->setInteractable(true);
    }
}

}  // namespace tarmac
