/*
 * Gives the cross-scene fields a text interface: list the names, read a value as text, write a
 * value from text. All three operations walk one table that pairs each "Owner.Field" name with a
 * typed pointer into this record, and the pointer's type then selects how the value is formatted
 * or parsed. The table is rebuilt on each call and searched from the top, and an unknown name is
 * reported through the return value.
 */
#include "game/state/cross_scene_state.hpp"

#include <charconv>
#include <cstring>

#include "host/float_chars.hpp"
#include "host/reflect.hpp"

namespace tarmac {

// The pointers aim into this object, so the rows must not outlive it, and a write through one
// changes the live field. A field without a row here can't be listed, read or written by name. The
// kind of a row follows from the field's declared type: startTimer gives a float pointer,
// FinalRaceTime a string pointer. Row order is the order in which fieldNames returns the names.
std::vector<CrossSceneState::NamedField> CrossSceneState::table() {
    return {
        {"DravoController.CarSelect", &DravoController.CarSelect},
        {"DravoController.ShadowSelect", &DravoController.ShadowSelect},
        {"DravoController.CarSelected", &DravoController.CarSelected},
        {"RunnerController.CarSelect", &RunnerController.CarSelect},
        {"RunnerController.ShadowSelect", &RunnerController.ShadowSelect},
        {"CityController.CarSelect", &CityController.CarSelect},
        {"CityController.ShadowSelect", &CityController.ShadowSelect},
        {"RaceController.CarSelect", &RaceController.CarSelect},
        {"RaceController.ShadowSelect", &RaceController.ShadowSelect},
        {"MenuController.LastCarChoice", &MenuController.LastCarChoice},
        {"Map2PositionControl.PositionControl", &Map2PositionControl.PositionControl},
        {"MapPositionControl.PositionControl", &MapPositionControl.PositionControl},
        {"MapController.IsCity1", &MapController.IsCity1},
        {"MapController.IsCity3", &MapController.IsCity3},
        {"BeachCity.PositionControl", &BeachCity.PositionControl},
        {"JapanCity1.PositionControl", &JapanCity1.PositionControl},
        {"JapanCity2.PositionControl", &JapanCity2.PositionControl},
        {"QVRcity.PositionControl", &QVRcity.PositionControl},
        {"StuntCity.PositionControl", &StuntCity.PositionControl},
        {"TestGround.PositionControl", &TestGround.PositionControl},
        {"BodyColor.BDcolor", &BodyColor.BDcolor},
        {"WindowColor.x", &WindowColor.x},
        {"TyreColor.x", &TyreColor.x},
        {"TyreRimColor.x", &TyreRimColor.x},
        {"RoughBlackColor.x", &RoughBlackColor.x},
        {"SteelGrillColor.x", &SteelGrillColor.x},
        {"FrontLightInside1Color.x", &FrontLightInside1Color.x},
        {"FrontLightInside2Color.x", &FrontLightInside2Color.x},
        {"FrontLightTrans1Color.x", &FrontLightTrans1Color.x},
        {"BackLightInside1Color.x", &BackLightInside1Color.x},
        {"BackLightInside2Color.x", &BackLightInside2Color.x},
        {"BackLightTrans1Color.x", &BackLightTrans1Color.x},
        {"BackLightTrans2Color.x", &BackLightTrans2Color.x},
        {"LightController.HeadLight", &LightController.HeadLight},
        {"RaceLightController.HeadLight", &RaceLightController.HeadLight},
        {"Car3LightController.HeadLight", &Car3LightController.HeadLight},
        {"WheelControl.WheelSelect", &WheelControl.WheelSelect},
        {"RaceWheelControl.WheelSelect", &RaceWheelControl.WheelSelect},
        {"Car3WheelController.WheelSelect", &Car3WheelController.WheelSelect},
        {"NumberPlateTextMenu.NumberPlateText", &NumberPlateTextMenu.NumberPlateText},
        {"TextOnBackMenu.NameText", &TextOnBackMenu.NameText},
        {"PoliceLightRed.PoliceLightOn", &PoliceLightRed.PoliceLightOn},
        {"PoliceLightBlue.PoliceLightOn", &PoliceLightBlue.PoliceLightOn},
        {"CoinCollect.CoinsCollected", &CoinCollect.CoinsCollected},
        {"Car1Time.FinalRaceTime", &Car1Time.FinalRaceTime},
        {"CarTimer.startTimer", &CarTimer.startTimer},
        {"CarTimer.FinalRaceTime", &CarTimer.FinalRaceTime},
        {"PosTest.Player1Win", &PosTest.Player1Win},
        {"PositionManager.Player1Win", &PositionManager.Player1Win},
        {"DriftPointScript.DriftNow", &DriftPointScript.DriftNow},
        {"DriftPointScript.TotalPoints", &DriftPointScript.TotalPoints},
        {"DriftPointScript.Collide", &DriftPointScript.Collide},
        {"DravoDrift.DriftNow", &DravoDrift.DriftNow},
        {"DravoDrift.TotalPoints", &DravoDrift.TotalPoints},
        {"DravoDrift.Collide", &DravoDrift.Collide},
        {"Car1Race.Car1Point", &Car1Race.Car1Point},
        {"Car2Race.Car2Point", &Car2Race.Car2Point},
        {"TimeControl.RaceWon", &TimeControl.RaceWon},
        {"TrafficControl.NextTrafficTime", &TrafficControl.NextTrafficTime},
        {"TrafficControlMedium.NextTrafficTime", &TrafficControlMedium.NextTrafficTime},
        {"TrafficControlHard.NextTrafficTime", &TrafficControlHard.NextTrafficTime},
        {"OnCarDamage.ThisCarPos", &OnCarDamage.ThisCarPos},
        {"OnCollider.StopNumber4script", &OnCollider.StopNumber4script},
        {"PlayerController.instance", &PlayerController.instance},
    };
}

namespace {
template <class T>
bool parseNumber(std::string_view text, T& out) {
    auto [end, ec] = numberFromChars(text.data(), text.data() + text.size(), out);
    // The number has to span the whole text for a true result: "12" qualifies, while "12x" ends
    // the parse before the x and gives false.
    return ec == std::errc{} && end == text.data() + text.size();
}

std::string show(const CrossSceneState::FieldRef& ref) {
    // One overload for each alternative of FieldRef; std::visit doesn't compile if an alternative
    // is added without one.
    struct Visitor {
        std::string operator()(int* v) const { return detail::formatValue(std::int64_t{*v}); }
        std::string operator()(float* v) const { return detail::formatValue(double{*v}); }
        std::string operator()(bool* v) const { return detail::formatValue(*v); }
        // Text goes out bare, without quotes, so what is read can be written back unchanged.
        std::string operator()(std::string* v) const { return *v; }
        std::string operator()(Handle<CarRig>* v) const {
            // An empty reference is passed on as two null pointers, because object() can't be
            // called without a rig.
            CarRig* rig = v->get();
            return detail::formatValue(rig, rig ? &rig->object() : nullptr);
        }
        std::string operator()(Handle<Behaviour>* v) const {
            Behaviour* b = v->get();
            return detail::formatValue(b, b ? &b->object() : nullptr);
        }
    };
    return std::visit(Visitor{}, ref);
}

/// Writes text into a field; references can only be cleared ("null") from outside.
struct Assign {
    std::string_view text;
    bool operator()(int* v) const { return parseNumber(text, *v); }
    bool operator()(float* v) const { return parseNumber(text, *v); }
    bool operator()(bool* v) const {
        // The spelling is checked before the assignment, so a refused text such as "True" leaves
        // the flag as it was.
        if (text != "true" && text != "false" && text != "1" && text != "0") return false;
        *v = text == "true" || text == "1";
        return true;
    }
    // Takes any text, including an empty one, which puts the field back to its launch value.
    bool operator()(std::string* v) const {
        *v = std::string(text);
        return true;
    }
    // One template serves both kinds of reference, the car rig and the behaviour.
    template <class H>
    bool operator()(Handle<H>* v) const {
        if (text != "null") return false;
        *v = {};
        return true;
    }
};

bool assign(const CrossSceneState::FieldRef& ref, std::string_view text) {
    return std::visit(Assign{text}, ref);
}
}  // namespace

std::vector<std::string> CrossSceneState::fieldNames() const {
    std::vector<std::string> names;
    // table() is not const because it hands out writable pointers; the cast is sound here since
    // only the names are used.
    for (const auto& f : const_cast<CrossSceneState*>(this)->table())
        names.emplace_back(f.name);
    return names;
}

std::optional<std::string> CrossSceneState::read(std::string_view name) const {
    for (const auto& f : const_cast<CrossSceneState*>(this)->table())
        if (name == f.name) return show(f.ref);
    // Tells an unknown name apart from a text field that is still empty, which reads as an empty
    // string.
    return std::nullopt;
}

bool CrossSceneState::write(std::string_view name, std::string_view value) {
    // False covers both an unknown name and a text the field's type doesn't take. For example,
    // "RunnerController.ShadowSelect" with "1" finds an int pointer and stores 1, and the next
    // highway scene to start then shows its low graphics.
    for (const auto& f : table())
        if (name == f.name) return assign(f.ref, value);
    return false;
}

}  // namespace tarmac
