#pragma once
/// `--screenshot PATH[@FRAME]`: PNG files of the window, at a given frame or at the end of the run.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tarmac::frontend {

struct ScreenshotRequest {
    std::filesystem::path path;
    /// The window frame to save, counted from 1; none for the last frame drawn.
    std::optional<std::uint64_t> frame;
    bool saved = false;
    /// Why it could not be saved.
    std::string error;
};

/// Reads PATH or PATH@FRAME (only digits after the last '@' make a frame); false with a message when bad.
bool parseScreenshot(std::string_view text, ScreenshotRequest& out, std::string& error);

/// Writes RGBA pixels, rows from the top, as a PNG; false with a message naming the file.
bool writePng(const std::filesystem::path& path, int width, int height,
              const std::vector<unsigned char>& rgba, std::string& error);

}  // namespace tarmac::frontend
