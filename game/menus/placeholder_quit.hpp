#pragma once
/// The Quit button of a stand-in driving scene, for the scenes whose controllers have not been built yet: it
/// leaves the way the scene controllers will, offering the set's interstitial and loading the garage of the
/// set. The scene controllers replace it scene by scene.
#include <optional>
#include <string>

#include "host/component.hpp"
#include "host/host.hpp"
#include "host/reflect.hpp"

namespace tarmac {

class PlaceholderQuit final : public Behaviour {
public:
    /// The scene list the stand-in sits in: "open-world", "city-career" or "highway".
    std::string Set;

    /// Rejects a `Set` that names no list, as faulty scene data.
    void awake() override;
    void Quit();

    static void describe(ClassBuilder<PlaceholderQuit>& c);

private:
    std::optional<SceneSet> set_;
};

}  // namespace tarmac
