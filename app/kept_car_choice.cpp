#include "app/kept_car_choice.hpp"

#include "game/menus/menu_controller.hpp"

namespace tarmac {

std::span<const KeptField> keptCarChoice() {
    // The numbers each record can hold: the garage writes cars 1 to 10 to the open-world and highway records,
    // 11 to 16 to the highway record alone, 17 to 37 to the city record.
    static constexpr KeptField fields[] = {
        {"DravoController.CarSelect", 1, 10},
        {"RunnerController.CarSelect", 1, 16},
        {"CityController.CarSelect", 17, MenuController::kCars},
        {"MenuController.LastCarChoice", 1, MenuController::kCars},
    };
    return fields;
}

}  // namespace tarmac
