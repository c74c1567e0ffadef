#pragma once
/// The options shared by tarmac's commands.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tarmac {

struct CommandLine {
    std::filesystem::path contentRoot;
    std::optional<std::string> prefs;
    std::optional<std::uint64_t> seed;
    std::optional<double> delta;
    std::vector<std::pair<std::string, std::string>> settings;
    std::vector<std::string> files;
    /// `tarmac play --script FILE`: a scenario played in the window.
    std::optional<std::string> script;
    /// `tarmac play --screenshot PATH[@FRAME]`, as given.
    std::vector<std::string> screenshots;
    /// `tarmac play --ghosts FOLDER`: where ghosts are kept and shown from, for a script too (which otherwise
    /// keeps none), so that a scripted second attempt can be looked at beside the first.
    std::optional<std::filesystem::path> ghosts;
    /// `tarmac play --window WxH`: the window's size in pixels, else 1280x720.
    std::optional<std::pair<int, int>> window;
    /// `tarmac replay --export PATH` / `--import PATH`: share a recording.
    std::optional<std::filesystem::path> exportTo, importFrom;
    bool demo = false;
    bool dump = false;
    bool hash = false;
    bool unbound = false;
};

/// Reads the options; on a bad one returns false with a message.
bool parseCommandLine(const std::vector<std::string>& args, CommandLine& out, std::string& error);

/// The content folder: --content, else $TARMAC_CONTENT, else the installed game's (found from the running
/// program's own place), else the one this build was made from.
std::filesystem::path defaultContentRoot();

}  // namespace tarmac
