#pragma once
/// `tarmac run FILE...`: scenario files, headless.
#include <iosfwd>

#include "app/command_line.hpp"
#include "engine/core/launch.hpp"

namespace tarmac {

int runScenarios(const CommandLine& line, const GameDefinition& game, std::ostream& out);

}  // namespace tarmac
