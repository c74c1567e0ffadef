#pragma once
/// The OpenGL entry points: OpenGL 3.3 core from the system's GL library, or WebGL 2 (OpenGL ES 3.0) in the
/// web build. The renderer keeps to what both have; the shader header and the multisample resolve differ.
#if defined(__EMSCRIPTEN__)
#include <GLES3/gl3.h>
// The extensions (anisotropic filtering) need the core types first.
#include <GLES2/gl2ext.h>
#else
#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>
#endif

namespace tarmac::frontend {

#if defined(__EMSCRIPTEN__)
/// The context asked for: OpenGL ES 3.0, which the browser gives as WebGL 2.
inline constexpr int kContextMajor = 3, kContextMinor = 0;
inline constexpr bool kContextEs = true;
/// What starts every shader: the GLSL version, and the precisions that ES wants said.
inline constexpr const char* kShaderHeader =
    "#version 300 es\nprecision highp float;\nprecision highp int;\nprecision highp sampler2DShadow;\n"
    "precision highp sampler2DArray;\n";
/// The version line the interface's own shaders are built with.
inline constexpr const char* kInterfaceShaderVersion = "#version 300 es";
/// WebGL 2 resolves a multisampled picture only into a framebuffer of the same size and colour format, which
/// the page's canvas need not be: the picture goes through a one-sample copy of its own first.
inline constexpr bool kResolveBeforePresent = true;
#else
inline constexpr int kContextMajor = 3, kContextMinor = 3;
inline constexpr bool kContextEs = false;
inline constexpr const char* kShaderHeader = "#version 330 core\n";
inline constexpr const char* kInterfaceShaderVersion = "#version 330 core";
inline constexpr bool kResolveBeforePresent = false;
#endif

}  // namespace tarmac::frontend
