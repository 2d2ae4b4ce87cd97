#pragma once
// A picture drawn off the screen: a colour texture with a depth buffer of its own, that a
// pass draws into and a later pass shows (the world drawn at a lower resolution and
// stretched over the screen, a minimap kept between its refreshes). It needs a current
// OpenGL context while it holds device objects; release() lets them go.

#include <string>

#include "render/Gl.h"

namespace fg {

class RenderTarget {
public:
    RenderTarget() = default;
    ~RenderTarget();
    RenderTarget(const RenderTarget&) = delete;
    RenderTarget& operator=(const RenderTarget&) = delete;

    /// Makes the target `width` x `height` (kept when it already is), read back `smooth`ly
    /// (linear filtering, for a picture stretched over more pixels) or texel for pixel.
    /// False, with the reason in `err`, when the sides are not positive or the driver
    /// cannot draw into it; the target then holds nothing.
    bool resize(int width, int height, bool smooth, std::string* err);
    /// Frees the device objects (the context is current).
    void release();

    bool ready() const { return framebuffer_ != 0; }
    GLuint framebuffer() const { return framebuffer_; }
    /// The colour texture.
    GLuint colour() const { return colour_; }
    int width() const { return width_; }
    int height() const { return height_; }

private:
    GLuint framebuffer_ = 0;
    GLuint colour_ = 0;
    GLuint depth_ = 0;  // renderbuffer
    int width_ = 0;
    int height_ = 0;
    bool smooth_ = true;
};

}  // namespace fg
