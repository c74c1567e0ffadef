#pragma once
/// The off-screen picture the scene is drawn into when its edges are multisampled or it is drawn below the
/// window's size, and its hand-over to the window: resolved, then stretched with linear filtering.
#include "frontend/gl.hpp"

namespace tarmac::frontend {

class FrameTarget {
public:
    FrameTarget() = default;
    FrameTarget(const FrameTarget&) = delete;
    FrameTarget& operator=(const FrameTarget&) = delete;
    ~FrameTarget() { release(); }

    /// Binds a picture of this size and sample count (0 for one sample a pixel), made or remade when either
    /// changed; false when the driver cannot make it, with the window's framebuffer bound instead.
    bool bind(int width, int height, int samples);
    /// Puts the picture on the window's framebuffer at the window's size and leaves that bound.
    void present(int windowWidth, int windowHeight);

private:
    struct Buffers {
        GLuint fbo = 0, color = 0, depth = 0;
    };
    void release();

    /// What the scene is drawn into; with samples, `resolved` takes its one-sample copy before stretching.
    Buffers drawn_, resolved_;
    int width_ = 0, height_ = 0, samples_ = -1;
};

}  // namespace tarmac::frontend
