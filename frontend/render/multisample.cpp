/*
 * Maps a driver's name to filtering costs. The cost choices all rest on one substring search for
 * known software rasterisers, so adding a name there changes samples, anisotropy, mip blending and
 * shadows together. No state is kept between calls.
 */
#include "frontend/render/multisample.hpp"

#include <array>

namespace tarmac::frontend {

bool softwareRasteriser(std::string_view driver) {
    // Mesa's rasterisers, and Chromium's SwiftShader (which a browser without a usable graphics card draws
    // with).
    constexpr std::array<std::string_view, 5> kSoftware{"llvmpipe", "softpipe", "SWR", "Software",
                                                        "SwiftShader"};
    // A match anywhere counts, with case respected, so "llvmpipe (256 bits)" is software; an empty
    // name matches nothing and is treated as hardware.
    for (std::string_view name : kSoftware)
        if (driver.find(name) != std::string_view::npos) return true;
    return false;
}

std::string_view antialiasSetting(std::string_view launch, int playerChoice) {
    // Passed on unchecked, since edgeSamples reports unknown words; the view still points at the
    // caller's characters.
    if (!launch.empty()) return launch;
    if (playerChoice < 0 || playerChoice >= static_cast<int>(kAntialiasWords.size())) return "auto";
    return kAntialiasWords[static_cast<std::size_t>(playerChoice)];
}

int edgeSamples(std::string_view setting, std::string_view driver, std::string& error) {
    if (setting == "on") return kEdgeSamples;
    if (setting == "off") return 0;
    // The message does not stop the call, and `error` is left untouched for valid settings.
    if (!setting.empty() && setting != "auto")
        error = "render.antialias is '" + std::string(setting) + "': give \"on\", \"off\" or \"auto\"";
    return softwareRasteriser(driver) ? 0 : kEdgeSamples;
}

float printAnisotropy(std::string_view driver) {
    return softwareRasteriser(driver) ? 1.0f : kPrintAnisotropy;
}

bool printsBlendMipLevels(std::string_view driver) {
    return !softwareRasteriser(driver);
}

int shadowTaps(std::string_view driver) {
    return softwareRasteriser(driver) ? 1 : 4;
}

int shadowMapSize(std::string_view driver) {
    return softwareRasteriser(driver) ? 512 : 1024;
}

}  // namespace tarmac::frontend
