#pragma once
/// `tarmac replay`: plays a recording back, headless with --hash or in the window, and shares recordings
/// (--export, --import) through the player's replays folder.
#include <filesystem>
#include <ostream>

#include "app/command_line.hpp"
#include "engine/core/launch.hpp"

namespace tarmac {

int runReplay(const CommandLine& line, const GameDefinition& game, std::ostream& out);

/// The folder beside the saved store where recordings are kept.
std::filesystem::path replaysFolder();
/// "tarmac VERSION (COMPILER)": a recording from another build plays, but says so.
std::string buildName();

}  // namespace tarmac
