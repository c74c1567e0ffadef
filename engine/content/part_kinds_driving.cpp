// Parts of drivable cars and walking characters. The physics adaptor gives them their bodies.
#include "engine/content/part_kind_rows.hpp"
#include "host/character_mover.hpp"
#include "host/vehicle.hpp"

namespace tarmac {

void addDrivingRows(std::vector<PartKind>& table) {
    using namespace part_rows;
    table.push_back(kind<CarRig>({}));
    table.push_back(kind<CharacterMover>({}));
}

}  // namespace tarmac
