/*
 * Makes and frees a framebuffer with a colour texture and a depth renderbuffer. resize() keeps a
 * target of the right size and otherwise rebuilds it from nothing, so the old picture is lost;
 * every failure passes through release(), which leaves names and sides at 0.
 */
#include "render/RenderTarget.h"

namespace fg {

RenderTarget::~RenderTarget() {
    release();
}

void RenderTarget::release() {
    if (gl::loaded() && framebuffer_) {
        gl::DeleteFramebuffers(1, &framebuffer_);
        gl::DeleteTextures(1, &colour_);
        gl::DeleteRenderbuffers(1, &depth_);
    }
    // Cleared even when nothing could be deleted, so a second release() does nothing.
    framebuffer_ = colour_ = depth_ = 0;
    width_ = height_ = 0;
}

bool RenderTarget::resize(int width, int height, bool smooth, std::string* err) {
    if (framebuffer_ && width == width_ && height == height_) {
        // Only the filter differs, so the picture is kept and the texture parameter changed.
        if (smooth != smooth_) {
            gl::BindTexture(GL_TEXTURE_2D, colour_);
            gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER,
                              smooth ? GL_LINEAR : GL_NEAREST);
            smooth_ = smooth;
        }
        return true;
    }
    release();
    auto fail = [&](const char* why) {
        release();
        if (err) {
            *err = why;
        }
        return false;
    };
    if (width <= 0 || height <= 0) {
        return fail("an offscreen picture needs sides of at least one pixel");
    }
    while (gl::GetError() != GL_NO_ERROR) {
        // errors of earlier calls are not this target's
    }
    gl::GenFramebuffers(1, &framebuffer_);
    gl::GenTextures(1, &colour_);
    gl::GenRenderbuffers(1, &depth_);
    gl::BindTexture(GL_TEXTURE_2D, colour_);
    // No pixels are supplied: the contents are undefined until something is drawn or cleared.
    gl::TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                   nullptr);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, smooth ? GL_LINEAR : GL_NEAREST);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // There is only level 0, and the limit tells GL not to expect smaller ones.
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    gl::BindRenderbuffer(GL_RENDERBUFFER, depth_);
    gl::RenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    gl::BindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    gl::FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colour_, 0);
    gl::FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
    const bool complete = gl::CheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    bool refused = false;
    while (gl::GetError() != GL_NO_ERROR) {
        refused = true;  // a size beyond the driver's limits shows up here
    }
    // Leaves the default framebuffer bound, whatever was bound before, so a caller in the middle
    // of a pass must bind its own again.
    gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!complete || refused) {
        return fail("the driver cannot draw into an offscreen picture of that size");
    }
    // Recorded only on success, as the early return above trusts these sides.
    width_ = width;
    height_ = height;
    smooth_ = smooth;
    return true;
}

}  // namespace fg
