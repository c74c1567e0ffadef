/*
 * Builds the prints' array texture in order: storage for the full-size level, each layer's pixels,
 * the smaller levels made from them, then the filtering. It needs a current OpenGL context, leaves
 * the array target unbound and hands the texture to the caller to delete.
 */
#include "frontend/render/pattern_textures.hpp"

#include <algorithm>

#include "frontend/render/ground_patterns.hpp"

namespace tarmac::frontend {

GLuint makePatternTextures(float anisotropy, bool blendMipLevels) {
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D_ARRAY, texture);
    glTexImage3D(GL_TEXTURE_2D_ARRAY, 0, GL_RGBA8, kPatternSize, kPatternSize, kPatternLayers, 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, nullptr);
    for (int layer = 0; layer < kPatternLayers; ++layer) {
        // None has no layer, so layer 0 holds the pattern numbered 1; the shaders undo the shift
        // by sampling at pattern - 1.
        auto pixels = patternPixels(static_cast<Pattern>(layer + 1));
        glTexSubImage3D(GL_TEXTURE_2D_ARRAY, 0, 0, 0, layer, kPatternSize, kPatternSize, 1, GL_RGBA,
                        GL_UNSIGNED_BYTE, pixels.data());
    }
    glGenerateMipmap(GL_TEXTURE_2D_ARRAY);
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MIN_FILTER,
                    blendMipLevels ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR_MIPMAP_NEAREST);
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_WRAP_T, GL_REPEAT);
    // Ground seen at a glancing angle needs more samples along the view than across it.
    GLfloat most = 1;
    glGetFloatv(GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT, &most);
    // The request is capped at the driver's limit: asking for 4 where 2 is offered sets 2.
    if (glGetError() == GL_NO_ERROR && anisotropy > 1)
        glTexParameterf(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MAX_ANISOTROPY_EXT, std::min(most, anisotropy));
    // Errors are drained here so that later checks don't pick them up.
    while (glGetError() != GL_NO_ERROR) {
    }
    glBindTexture(GL_TEXTURE_2D_ARRAY, 0);
    return texture;
}

}  // namespace tarmac::frontend
