#pragma once
/// The name of what draws the frames, for the renderer to suit its costs to it (a software rasteriser or a
/// graphics card).
#include <string>

namespace tarmac::frontend {

/// The OpenGL driver's GL_RENDERER. A browser answers that with a name of its own ("WebKit WebGL") and tells
/// the real one only through WEBGL_debug_renderer_info, which the web build asks where it is offered: in
/// software (Chromium's SwiftShader) a page must draw as the desktop game draws on llvmpipe. Empty when no
/// name is given.
std::string rendererName();

}  // namespace tarmac::frontend
