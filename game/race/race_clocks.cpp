/*
 * Runs the level clocks and turns their limits into won or lost panels. Car1Time and CarTimer put
 * their elapsed time into the cross-scene record as text on each update, where code outside the
 * clock can read it. TimeControl first runs a start count on real time, then a race clock on game
 * time, until RaceWon in that record changes. TimedRunWin makes that change from its trigger, so
 * the two classes meet only through the record.
 */
#include "game/race/race_clocks.hpp"

#include <cmath>

#include "game/race/race_results.hpp"
#include "game/state/cross_scene_state.hpp"
#include "game/state/saved_keys.hpp"
#include "game/text/clock_text.hpp"
#include "game/text/number_format.hpp"

namespace tarmac {

namespace {
/// The time trial's allowance, in seconds.
constexpr float kTrialSeconds = 90;
/// The countdown gets a leading "0" at or below this many seconds ("09.50").
constexpr float kCountdownPadBelow = 9.9f;
/// Seconds of the start count: it reads -1 .. 3 before the race clock takes over.
constexpr float kStartCountSeconds = 3;
}  // namespace

void Car1Time::describe(ClassBuilder<Car1Time>& c) {
    c.field("startTime", &Car1Time::startTime);
    c.field("timerText", &Car1Time::timerText);
}

void Car1Time::start() {
    startTime = host().time();
}

void Car1Time::update() {
    std::string text = clockText(host().time() - startTime).withLeadingZero();
    // The label has to be set before the next statement moves the string away, since a moved-from
    // string no longer has a dependable value.
    timerText->setText(text);
    crossState(host()).Car1Time.FinalRaceTime = std::move(text);
}

void CarTimer::describe(ClassBuilder<CarTimer>& c) {
    c.field("CheckPosts", &CarTimer::CheckPosts);
    c.field("FinishLine", &CarTimer::FinishLine);
    c.field("Clock", &CarTimer::Clock);
    c.field("LostPanel", &CarTimer::LostPanel);
    c.field("timerText", &CarTimer::timerText);
    c.field("startTime", &CarTimer::startTime);
    c.field("LostFinishTime", &CarTimer::LostFinishTime);
    c.field("LostCoinsCollected", &CarTimer::LostCoinsCollected);
    c.field("LostTotalCoins", &CarTimer::LostTotalCoins);
    c.field("CoinPoints", &CarTimer::CoinPoints);
}

void CarTimer::start() {
    // The remaining time lives in the cross-scene record rather than in a member, so that
    // checkposts can extend it while this class counts it down.
    crossState(host()).CarTimer.startTimer = kTrialSeconds;
    startTime = host().time();
}

void CarTimer::update() {
    auto& state = crossState(host());
    // A reference, so the subtraction below changes the shared value, and time added elsewhere is
    // included from the next update on.
    float& left = state.CarTimer.startTimer;
    left -= host().deltaTime();

    // The elapsed time is stored before the limit is tested, because the lost branch passes this
    // text on to the result panel. The label gets it too, but while time remains the countdown
    // below replaces it in the same update.
    state.CarTimer.FinalRaceTime = clockText(host().time() - startTime).text();
    timerText->setText(state.CarTimer.FinalRaceTime);

    if (left <= 0) {
        // Out of time: the level stays lost, since the checkposts and the finish are gone.
        CheckPosts->setActive(false);
        FinishLine->setActive(false);
        LostPanel->setActive(true);
        // Read before showResult, which takes the saved total as an argument.
        CoinPoints = host().prefs().getInt(keys::Coins);
        showResult(*LostFinishTime, *LostCoinsCollected, *LostTotalCoins, state.CarTimer.FinalRaceTime,
                   state.CoinCollect.CoinsCollected, CoinPoints);
        Clock->stop();
    } else {
        std::string countdown = formatFixed(left, 2);
        timerText->setText(left > kCountdownPadBelow ? countdown : "0" + countdown);
    }
}

void TimeControl::describe(ClassBuilder<TimeControl>& c) {
    c.field("timerText", &TimeControl::timerText);
    c.field("StartRaceTime", &TimeControl::StartRaceTime);
    c.field("FinishTime", &TimeControl::FinishTime);
    c.field("TotalCoinsCollected", &TimeControl::TotalCoinsCollected);
    c.field("timerTextobj", &TimeControl::timerTextobj);
    c.field("StartRaceTimeobj", &TimeControl::StartRaceTimeobj);
    c.field("startTime", &TimeControl::startTime);
    c.field("startTime2", &TimeControl::startTime2);
    c.field("StopTimer", &TimeControl::StopTimer);
    c.field("RaceWonPanel", &TimeControl::RaceWonPanel);
    c.field("RaceLostPanel", &TimeControl::RaceLostPanel);
    c.field("RaceWinCube", &TimeControl::RaceWinCube);
    c.field("PoliceCar", &TimeControl::PoliceCar);
    c.field("CarUIbtn", &TimeControl::CarUIbtn);
    c.field("seconds1", &TimeControl::seconds1);
    c.field("minutes1", &TimeControl::minutes1);
    c.field("t3", &TimeControl::t3);
}

void TimeControl::start() {
    RaceWinCube->setActive(true);
    // The two clocks are sampled separately: startTime2 on game time drives the race clock and the
    // limit, startTime on real time drives the start count. Swapping them would tie the count to
    // the game's time scale.
    startTime2 = host().time();
    startTime = host().realTime();
    timerTextobj->setActive(false);
    StartRaceTimeobj->setActive(true);
    CarUIbtn->setActive(false);
    PoliceCar->setActive(false);
    // Must be cleared here, since a win left over from an earlier run would send the first update
    // straight to showWin.
    crossState(host()).TimeControl.RaceWon = 0;
}

void TimeControl::update() {
    // Once RaceWon is set, runFrame is no longer called, which freezes t3, minutes1 and seconds1
    // at the last frame before the win was seen.
    if (crossState(host()).TimeControl.RaceWon == 0)
        runFrame();
    else
        showWin();
}

void TimeControl::runFrame() {
    // The extra second makes the count begin at -1: 1.5 real seconds after the start it is 0.5,
    // and it reaches 3 after 4 seconds.
    const float count = host().realTime() - startTime - 1;
    if (count < kStartCountSeconds) {
        StartRaceTime->setText(formatFixed(std::fmod(count, 60.0f), 0));
        // Leaving here keeps the race clock, the driving interface and the police car hidden, and
        // the limit untested, until the count is over.
        return;
    }
    timerTextobj->setActive(true);
    CarUIbtn->setActive(true);
    PoliceCar->setActive(true);
    StartRaceTimeobj->setActive(false);

    // Measured from the scene start, so the start count uses up part of the limit. At normal time
    // scale and without a pause, a StopTimer of 60 leaves about 56 seconds of driving.
    const float elapsed = host().time() - startTime2;
    t3 = elapsed;
    const ClockText clock = clockText(elapsed);
    // The parts are kept as members because showWin builds the finish time from them after this
    // method has stopped running.
    minutes1 = clock.minutes;
    seconds1 = clock.seconds;
    timerText->setText(clock.withLeadingZero());

    // Strictly greater, so a clock exactly on StopTimer has not lost yet.
    if (elapsed > static_cast<float>(StopTimer)) {
        // Shown above and hidden again here in the same frame, so the clock holder stays hidden.
        timerTextobj->setActive(false);
        RaceLostPanel->setActive(true);
        RaceWinCube->setActive(false);
    }
}

void TimeControl::showWin() {
    timerTextobj->setActive(false);
    RaceWonPanel->setActive(true);
    TotalCoinsCollected->setText(std::to_string(crossState(host()).CoinCollect.CoinsCollected));
    // Minutes and seconds come from the last runFrame; clockText is called again only for its
    // separator, which is not stored.
    FinishTime->setText("0" + minutes1 + clockText(t3).separator + seconds1);
}

void TimedRunWin::onTriggerEnter(SceneObject&) {
    crossState(host()).TimeControl.RaceWon = 1;
}

}  // namespace tarmac
