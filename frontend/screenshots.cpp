/*
 * Parses the screenshot option and saves pixels as a PNG. Both functions report failure as false
 * with a message in `error`.
 */
#include "frontend/screenshots.hpp"

#include <stb_image_write.h>

#include <charconv>

namespace tarmac::frontend {

bool parseScreenshot(std::string_view text, ScreenshotRequest& out, std::string& error) {
    out = {};
    std::string_view path = text;
    if (auto at = text.rfind('@'); at != std::string_view::npos && at + 1 < text.size()) {
        std::string_view digits = text.substr(at + 1);
        std::uint64_t frame = 0;
        auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), frame);
        if (ec == std::errc{} && end == digits.data() + digits.size()) {
            if (frame == 0)
                return error = "--screenshot frames count from 1, not '" + std::string(text) + "'", false;
            out.frame = frame;
            path = text.substr(0, at);
        }
    }
    if (path.empty()) return error = "--screenshot needs a file name, not '" + std::string(text) + "'", false;
    out.path = std::filesystem::path(std::string(path));
    return true;
}

bool writePng(const std::filesystem::path& path, int width, int height,
              const std::vector<unsigned char>& rgba, std::string& error) {
    std::error_code ec;
    // The error code is not read: a folder that could not be made shows up as a failed write
    // below.
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
    // The last argument is the row stride, so rows must be packed without padding.
    if (!stbi_write_png(path.string().c_str(), width, height, 4, rgba.data(), width * 4)) {
        error = "could not write the screenshot " + path.string();
        return false;
    }
    return true;
}

}  // namespace tarmac::frontend
