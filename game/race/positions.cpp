/*
 * Ranks the player's car against its opponents and writes the place to a label. PosTest and
 * PositionManager compare z coordinates on every update and publish a win flag of 1 or 0 in the
 * cross-scene record. The trigger-based classes work by counting instead: Car1Race and Car2Race
 * increment counters in that same record, and PositionUpdate compares the two counters and clears
 * them. The counters are the only link between those three, so they must keep using the same two
 * fields.
 */
#include "game/race/positions.hpp"

#include <algorithm>
#include <string>

#include "game/state/cross_scene_state.hpp"
#include "game/text/clock_text.hpp"

namespace tarmac {

namespace {
/// Build indices whose track runs towards smaller z, for the two-car tracker only.
constexpr SceneIndex kReversedTracks[] = {5, 21};

/// The label of each place, by the number of opponents behind the player (0 .. 3).
constexpr const char* kPlaceByBehind[] = {"4", "3", "2", "1"};
}  // namespace

void PosTest::describe(ClassBuilder<PosTest>& c) {
    c.field("Car1", &PosTest::Car1);
    c.field("Car2", &PosTest::Car2);
    c.field("PlayerPos", &PosTest::PlayerPos);
    c.field("CurrentScene", &PosTest::CurrentScene);
}

void PosTest::start() {
    // The record outlives the scene, so a win flag from an earlier race is cleared before the
    // first update.
    crossState(host()).PosTest.Player1Win = 0;
    CurrentScene = host().buildIndex();
}

void PosTest::update() {
    const float player = Car1->position().z, opponent = Car2->position().z;
    // Build indices 5 and 21 flip the comparison. With the player at z 10 and the opponent at z
    // 12, the player leads on index 5 but trails on index 4.
    const bool reversed = std::find(std::begin(kReversedTracks), std::end(kReversedTracks), CurrentScene) !=
                          std::end(kReversedTracks);
    // Equal positions count against the player.
    const bool leads = reversed ? player < opponent : player > opponent;
    PlayerPos->setText(leads ? "1" : "2");
    crossState(host()).PosTest.Player1Win = leads ? 1 : 0;
}

void PositionManager::describe(ClassBuilder<PositionManager>& c) {
    c.field("PlayerCar", &PositionManager::PlayerCar);
    c.family("AIcar{n}", &PositionManager::AIcar, 1);
    c.field("PlayerPos", &PositionManager::PlayerPos);
}

void PositionManager::start() {
    crossState(host()).PositionManager.Player1Win = 0;
}

void PositionManager::update() {
    const float player = PlayerCar->position().z;
    // The strict comparison leaves an opponent level with the player out of the count, so a tie
    // costs the player a place. The result lies between 0 and kOpponents, which keeps it inside
    // the four entries of kPlaceByBehind; raising kOpponents means extending that table too.
    const auto behind =
        std::count_if(std::begin(AIcar), std::end(AIcar),
                      [player](const Handle<SceneObject>& car) { return car->position().z < player; });
    // With the player at z 50 and opponents at 40, 45 and 60, two are behind and the label reads
    // "2".
    PlayerPos->setText(kPlaceByBehind[behind]);
    crossState(host()).PositionManager.Player1Win = behind == kOpponents ? 1 : 0;
}

void Car1Race::describe(ClassBuilder<Car1Race>& c) {
    c.field("startTime", &Car1Race::startTime);
    c.field("timerText", &Car1Race::timerText);
}

void Car1Race::start() {
    startTime = host().time();
}

void Car1Race::update() {
    timerText->setText(clockText(host().time() - startTime).withLeadingZero());
}

void Car1Race::onTriggerEnter(SceneObject&) {
    ++crossState(host()).Car1Race.Car1Point;
}

void Car2Race::describe(ClassBuilder<Car2Race>&) {}

void Car2Race::onTriggerEnter(SceneObject&) {
    // Takes the value after the increment, so the first entry logs 1.
    const int count = ++crossState(host()).Car2Race.Car2Point;
    host().log(std::to_string(count));
    host().log("Car 2 Passed");
}

void PositionUpdate::describe(ClassBuilder<PositionUpdate>& c) {
    c.field("PlayerPos", &PositionUpdate::PlayerPos);
    c.field("PlayerPosInt", &PositionUpdate::PlayerPosInt);
    c.field("ThisCheckPoint", &PositionUpdate::ThisCheckPoint);
}

void PositionUpdate::onTriggerEnter(SceneObject&) {
    auto& state = crossState(host());
    // Both are references into the shared record, so the zeroes written below reach the counters
    // that Car1Race and Car2Race increment.
    int& player = state.Car1Race.Car1Point;
    int& opponent = state.Car2Race.Car2Point;
    // With equal counts the label keeps the last standing.
    if (opponent < player) PlayerPosInt = 1;
    // Counts of 4 for the player and 3 for the opponent give position 1; 3 and 4 give position 2.
    if (player < opponent) PlayerPosInt = 2;
    if (player != opponent) PlayerPos->setText(std::to_string(PlayerPosInt));
    // Clearing comes after the comparison and makes the next one cover new entries only. Should
    // this handler run again before either car counts another entry, it finds 0 and 0, a tie that
    // leaves the label alone.
    player = 0;
    opponent = 0;
    ThisCheckPoint->setActive(false);
}

}  // namespace tarmac
