#include "frontend/render/renderer_name.hpp"

#include "frontend/gl.hpp"

#if defined(__EMSCRIPTEN__)
#include <emscripten.h>

namespace {
// Writes the browser's name for its renderer into `out` (`size` bytes), or nothing when it keeps it to
// itself.
EM_JS(void, unmaskedRendererName, (char* out, int size), {
    var info = GLctx.getExtension('WEBGL_debug_renderer_info');
    var name = info ? GLctx.getParameter(info.UNMASKED_RENDERER_WEBGL) : null;
    if (name) stringToUTF8(name, out, size);
});
}  // namespace
#endif

namespace tarmac::frontend {

std::string rendererName() {
#if defined(__EMSCRIPTEN__)
    char unmasked[256] = {};
    unmaskedRendererName(unmasked, sizeof unmasked);
    if (unmasked[0]) return unmasked;
#endif
    const auto* named = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    return named ? named : "";
}

}  // namespace tarmac::frontend
