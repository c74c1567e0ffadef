/*
 * Adds the race and challenge classes to the game registry, pairing each C++ type with the name it
 * is registered under. The game registry calls it once while it is being built, between the
 * effects and the customise classes.
 */
#include "game/race/register_race.hpp"

#include "game/race/check_post.hpp"
#include "game/race/drift_scoring.hpp"
#include "game/race/finishes.hpp"
#include "game/race/pickups.hpp"
#include "game/race/positions.hpp"
#include "game/race/race_clocks.hpp"

namespace tarmac {

void registerRace(ClassRegistry& registry) {
    // The sequence is meaningful, because classes update in the order they are added: Car1Time and
    // the other clocks come before the position trackers. Moving a line changes that order.
    registry.add<Car1Time>("Car1Time");
    registry.add<CarTimer>("CarTimer");
    registry.add<TimeControl>("TimeControl");
    registry.add<TimedRunWin>("TimedRunWin");
    registry.add<PosTest>("PosTest");
    registry.add<PositionManager>("PositionManager");
    registry.add<Car1Race>("Car1Race");
    registry.add<Car2Race>("Car2Race");
    registry.add<PositionUpdate>("PositionUpdate");
    registry.add<CheckPost1>("CheckPost1");
    registry.add<CheckPost2>("CheckPost2");
    registry.add<RaceFinish>("RaceFinish");
    registry.add<FinalRaceFinish>("FinalRaceFinish");
    registry.add<TrialWin>("TrialWin");
    registry.add<DriftPointScript>("DriftPointScript");
    registry.add<DravoDrift>("DravoDrift");
    registry.add<DriftLost>("DriftLost");
    registry.add<CoinCollect>("CoinCollect");
    registry.add<OnDamage>("OnDamage");
    registry.add<OnCollider>("OnCollider");
    registry.add<FallOffMap>("FallOffMap");
}

}  // namespace tarmac
