/*
 * Keeps one off-screen framebuffer to draw into and, when that is multisampled, a second
 * one-sample framebuffer to resolve into. bind comes before drawing and remakes the buffers only
 * when the size or sample count differs from the stored ones; present then copies the colour to
 * the window, relying on those stored values. The GL context that made the buffers must be current
 * for each call, the destructor's release included.
 */
#include "frontend/render/frame_target.hpp"

namespace tarmac::frontend {

namespace {

void releaseBuffers(GLuint& fbo, GLuint& color, GLuint& depth) {
    if (fbo) glDeleteFramebuffers(1, &fbo);
    if (color) glDeleteRenderbuffers(1, &color);
    if (depth) glDeleteRenderbuffers(1, &depth);
    // Zeroed names make a second release do nothing, and a zero drawn_.fbo tells bind that there
    // is no picture to reuse.
    fbo = color = depth = 0;
}

/// A framebuffer of a colour and, when `withDepth`, a depth renderbuffer of `samples` samples.
bool makeBuffers(GLuint& fbo, GLuint& color, GLuint& depth, int width, int height, int samples,
                 bool withDepth) {
    glGenRenderbuffers(1, &color);
    glBindRenderbuffer(GL_RENDERBUFFER, color);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, width, height);
    if (withDepth) {
        glGenRenderbuffers(1, &depth);
        glBindRenderbuffer(GL_RENDERBUFFER, depth);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, width, height);
    }
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color);
    if (withDepth) glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
    // On failure the names made so far stay set, and the caller releases them.
    return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
}

}  // namespace

void FrameTarget::release() {
    releaseBuffers(drawn_.fbo, drawn_.color, drawn_.depth);
    releaseBuffers(resolved_.fbo, resolved_.color, resolved_.depth);
    width_ = height_ = 0;
    samples_ = -1;
}

bool FrameTarget::bind(int width, int height, int samples) {
    if (drawn_.fbo && width == width_ && height == height_ && samples == samples_) {
        glBindFramebuffer(GL_FRAMEBUFFER, drawn_.fbo);
        return true;
    }
    release();
    bool ok = makeBuffers(drawn_.fbo, drawn_.color, drawn_.depth, width, height, samples, true);
    // The resolve copy needs no depth, since present copies colour only.
    if (ok && samples > 0)
        ok = makeBuffers(resolved_.fbo, resolved_.color, resolved_.depth, width, height, 0, false);
    if (!ok) {
        release();
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        return false;
    }
    width_ = width;
    height_ = height;
    samples_ = samples;
    // Making the resolve buffers left their framebuffer bound, so the one to draw into is bound
    // again.
    glBindFramebuffer(GL_FRAMEBUFFER, drawn_.fbo);
    return true;
}

void FrameTarget::present(int windowWidth, int windowHeight) {
    bool sameSize = windowWidth == width_ && windowHeight == height_;
    GLuint source = drawn_.fbo;
    // A multisampled picture resolves only into one of its own size (and, on WebGL, format).
    if (samples_ > 0 && (!sameSize || kResolveBeforePresent)) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, drawn_.fbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolved_.fbo);
        glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        source = resolved_.fbo;
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, source);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // For a 1280x720 picture with 4 samples and a 1920x1080 window, the block above resolves at
    // 1280x720, and this call stretches the one-sample copy by 1.5.
    glBlitFramebuffer(0, 0, width_, height_, 0, 0, windowWidth, windowHeight, GL_COLOR_BUFFER_BIT,
                      sameSize ? GL_NEAREST : GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

}  // namespace tarmac::frontend
