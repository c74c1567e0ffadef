#pragma once
/// What the scene's filtering may cost on the OpenGL driver: samples a pixel for the edges, from the
/// `render.antialias` setting, and the anisotropy of the ground's prints. Four samples and 4x anisotropy cost
/// a graphics card next to nothing, but a software rasteriser pays for each sample and each anisotropic tap
/// on every pixel: either alone takes more than a whole frame's budget at 720p there.
#include <string>
#include <string_view>

namespace tarmac::frontend {

constexpr int kEdgeSamples = 4;
/// The most anisotropy the prints ask for where the driver offers it.
constexpr float kPrintAnisotropy = 4;

/// Whether `driver` (the GL_RENDERER string) rasterises on the processor.
bool softwareRasteriser(std::string_view driver);

/// "on", "off" or "auto"; "auto" (or unset) keeps the samples to hardware drivers. Any other setting gives
/// a message in `error` and is taken as "auto".
int edgeSamples(std::string_view setting, std::string_view driver, std::string& error);

/// The anisotropy the prints are filtered with: `kPrintAnisotropy` in hardware, 1 (plain trilinear
/// filtering, which still keeps lane lines from shimmering) on a software rasteriser.
float printAnisotropy(std::string_view driver);

}  // namespace tarmac::frontend
