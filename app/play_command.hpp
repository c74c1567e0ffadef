#pragma once
/// `tarmac play`: the game. With --demo, a headless tour of the garage.
#include <iosfwd>

#include "app/command_line.hpp"
#include "engine/core/launch.hpp"

namespace tarmac {

int runPlay(const CommandLine& line, const GameDefinition& game, std::ostream& out);

}  // namespace tarmac
