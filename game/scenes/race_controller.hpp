#pragma once
/// The race levels of the city-and-career set: the common scene start, which records the running level, and
/// the next-level button.
#include <array>

#include "game/scenes/scene_controller.hpp"

namespace tarmac {

class RaceController final : public WithCarHorn<SceneController<RaceController, 13>> {
public:
    static constexpr SceneSet kSet = SceneSet::CityCareer;
    static const StartInsertions<RaceController> kInsertions;
    static auto& record(CrossSceneState& state) { return state.RaceController; }

    /// The build index of the running level, recorded when the scene starts.
    int CurrentScene = 0;
    /// The build index `NextLevel` loads.
    int NextScene = 0;

    /// Offers the interstitial, writes the next level's preset, puts the race car back to car 1 after the
    /// levels that the table names, and loads the next index.
    void NextLevel();

    static void describe(ClassBuilder<RaceController>& c);

private:
    static const std::array<Step, 1> kAfterAds;
    void recordScene();
};

}  // namespace tarmac
