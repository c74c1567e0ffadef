#pragma once
/// How many samples a pixel the scene's edges get, from the `render.antialias` setting and the OpenGL driver.
/// Four samples cost a graphics card next to nothing, but a software rasteriser pays for each, more than a
/// whole frame's budget at 720p, so "auto" (or unset) keeps them to hardware drivers.
#include <string>
#include <string_view>

namespace tarmac::frontend {

constexpr int kEdgeSamples = 4;

/// "on", "off" or "auto"; `driver` is the GL_RENDERER string. Any other setting gives a message in `error`
/// and is taken as "auto".
int edgeSamples(std::string_view setting, std::string_view driver, std::string& error);

}  // namespace tarmac::frontend
