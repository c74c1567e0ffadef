#include "game/race/register_race.hpp"

#include "game/race/check_post.hpp"
#include "game/race/drift_scoring.hpp"
#include "game/race/finishes.hpp"
#include "game/race/pickups.hpp"
#include "game/race/positions.hpp"
#include "game/race/race_clocks.hpp"

namespace tarmac {

namespace {
template <class T>
void add(ClassRegistry& r, const char* name) {
    r.add<T>(name, [](ClassBuilder<T>& c) { T::describe(c); });
}
}  // namespace

void registerRace(ClassRegistry& registry) {
    add<Car1Time>(registry, "Car1Time");
    add<CarTimer>(registry, "CarTimer");
    add<TimeControl>(registry, "TimeControl");
    add<TimedRunWin>(registry, "TimedRunWin");
    add<PosTest>(registry, "PosTest");
    add<PositionManager>(registry, "PositionManager");
    add<Car1Race>(registry, "Car1Race");
    add<Car2Race>(registry, "Car2Race");
    add<PositionUpdate>(registry, "PositionUpdate");
    add<CheckPost1>(registry, "CheckPost1");
    add<CheckPost2>(registry, "CheckPost2");
    add<RaceFinish>(registry, "RaceFinish");
    add<FinalRaceFinish>(registry, "FinalRaceFinish");
    add<TrialWin>(registry, "TrialWin");
    add<DriftPointScript>(registry, "DriftPointScript");
    add<DravoDrift>(registry, "DravoDrift");
    add<DriftLost>(registry, "DriftLost");
    add<CoinCollect>(registry, "CoinCollect");
    add<OnDamage>(registry, "OnDamage");
    add<OnCollider>(registry, "OnCollider");
    add<FallOffMap>(registry, "FallOffMap");
}

}  // namespace tarmac
