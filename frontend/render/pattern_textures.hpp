#pragma once
/// The ground and wall prints in one texture array, a layer per `Pattern` after None, mipmapped (and, where
/// the driver can afford it, filtered anisotropically) so that asphalt and lane-side grass stay calm towards
/// the horizon.
#include "frontend/gl.hpp"

namespace tarmac::frontend {

/// Layers in the array: every `Pattern` but None, in its order.
constexpr int kPatternLayers = 5;

/// Makes the texture, filtered with up to `anisotropy` (1 for none), trilinearly when `blendMipLevels`,
/// else bilinearly within the nearest mip level; 0 when the driver refuses.
GLuint makePatternTextures(float anisotropy, bool blendMipLevels);

}  // namespace tarmac::frontend
