#pragma once
/// What the scene's filtering may cost on the OpenGL driver: samples a pixel for the edges, from the
/// `render.antialias` setting, the anisotropy of the ground's prints and the shadow map's taps. Four samples
/// and 4x anisotropy cost a graphics card next to nothing, but a software rasteriser pays for each sample and
/// each anisotropic tap on every pixel: either alone takes more than a whole frame's budget at 720p there.
#include <array>
#include <string>
#include <string_view>

namespace tarmac::frontend {

constexpr int kEdgeSamples = 4;
/// The most anisotropy the prints ask for where the driver offers it.
constexpr float kPrintAnisotropy = 4;

/// The player's anti-aliasing choices (Off, On, Auto) in the words `edgeSamples` takes.
inline constexpr std::array<std::string_view, 3> kAntialiasWords{"off", "on", "auto"};
/// What the scene's edges are drawn with: the launch's `render.antialias` where one was given (a script's,
/// the command line's), else the player's choice, an index into `kAntialiasWords`.
std::string_view antialiasSetting(std::string_view launch, int playerChoice);

/// Whether `driver` (the name `rendererName` gives) rasterises on the processor.
bool softwareRasteriser(std::string_view driver);

/// "on", "off" or "auto"; "auto" (or unset) keeps the samples to hardware drivers. Any other setting gives
/// a message in `error` and is taken as "auto".
int edgeSamples(std::string_view setting, std::string_view driver, std::string& error);

/// The anisotropy the prints are filtered with: `kPrintAnisotropy` in hardware, 1 (plain mipmapped
/// filtering, which still keeps lane lines from shimmering) on a software rasteriser.
float printAnisotropy(std::string_view driver);

/// Whether the prints blend the two mip levels nearest a pixel's footprint (trilinear filtering), as in
/// hardware; a software rasteriser filters within the nearer level alone, half the texels a pixel reads,
/// and the levels' own filtering still keeps lane-side prints calm.
bool printsBlendMipLevels(std::string_view driver);

/// The filtered shadow-map compares a lit pixel takes: four a texel apart (sixteen texels) in hardware, one
/// (the four texels about the point, still an edge without steps) on a software rasteriser, where the taps
/// are paid on every pixel the sun reaches.
int shadowTaps(std::string_view driver);

/// The shadow map's side in texels: 1024 in hardware; 512 on a software rasteriser, where the map's depth
/// is drawn again every frame at a pixel's cost each, and the filtered compare keeps its edge soft.
int shadowMapSize(std::string_view driver);

}  // namespace tarmac::frontend
