/*
 * Sets up a hidden OpenGL context and draws frames of the engine into a framebuffer object, from
 * which they are read back or written as PNG. init() must succeed before anything else works;
 * draw() renders and, with multisampling, resolves into a second framebuffer, and readPixels()
 * reads that one, so it returns the frame drawn last. capture() chains the three steps of drawing,
 * reading and writing. Without multisampling the read names equal the draw names, and freeing and
 * drawing both rely on that equality.
 */
#include "render/OffscreenRenderer.h"

#include <SDL.h>

#include "platform/engine/Engine.h"
#include "render/Gl.h"
#include "render/ImageFile.h"

namespace fg {

// Sides below 1 become 1, so the storage is never asked for an empty size. `samples` is only a
// wish until init() settles it.
OffscreenRenderer::OffscreenRenderer(int width, int height, int samples)
    : width_(width > 0 ? width : 1), height_(height > 0 ? height : 1), samples_(samples) {}

OffscreenRenderer::~OffscreenRenderer() {
    release();
}

// Works from any half-finished state, as init() calls it on failure. The order matters: device
// objects go first, while their context is current, then the context, then its window.
void OffscreenRenderer::release() {
    if (context_) {
        SDL_GL_MakeCurrent(static_cast<SDL_Window*>(window_), static_cast<SDL_GLContext>(context_));
        // When loading the GL functions failed there are no targets, and no functions to free them
        // with.
        if (gl::loaded()) {
            freeTargets();
        }
        renderer_.shutdown();
        SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
        context_ = nullptr;
    }
    if (window_) {
        SDL_DestroyWindow(static_cast<SDL_Window*>(window_));
        window_ = nullptr;
    }
    ready_ = false;
}

bool OffscreenRenderer::init(std::string* err) {
    if (ready_) {
        return true;
    }
    // The message is built before release() runs, so the SDL calls made there cannot overwrite the
    // text from SDL_GetError().
    auto fail = [&](const std::string& why) {
        if (err) {
            *err = why;
        }
        release();
        return false;
    };
    if (!SDL_WasInit(SDL_INIT_VIDEO)) {
        // No display is needed, whatever SDL would pick by itself: the offscreen driver
        // draws through EGL. The choice is taken back at once so that it binds no later
        // start of SDL's video in this process.
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
        // The result is kept until the hint is reset, so the hint is taken back on failure too.
        int started = SDL_InitSubSystem(SDL_INIT_VIDEO);
        SDL_ResetHint(SDL_HINT_VIDEODRIVER);
        if (started != 0) {
            return fail(std::string("cannot start SDL video offscreen: ") + SDL_GetError());
        }
    }
    // Video and the OpenGL driver stay loaded for the rest of the process: starting the
    // driver again is slow, and unloading it loses memory inside the driver.
    static const bool driverHeld = SDL_GL_LoadLibrary(nullptr) == 0;
    (void)driverHeld;
    // SDL reads these attributes when it makes the window and the context, so they are set before
    // both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    // The window's 16 x 16 pixels do not limit the picture: frames go to a framebuffer object of
    // the asked size.
    SDL_Window* w =
        SDL_CreateWindow("farmgame offscreen", 0, 0, 16, 16, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!w) {
        return fail(std::string("cannot make an offscreen window: ") + SDL_GetError());
    }
    // Stored at once, so that fail() can destroy it if the context cannot be made.
    window_ = w;
    SDL_GLContext ctx = SDL_GL_CreateContext(w);
    if (!ctx) {
        return fail(std::string("cannot make an OpenGL 3.3 core context: ") + SDL_GetError());
    }
    context_ = ctx;
    std::string why;
    if (!renderer_.init(&SDL_GL_GetProcAddress, &why)) {
        return fail(why);
    }
    if (gl::drawsOnCpu(reinterpret_cast<const char*>(gl::GetString(GL_RENDERER)))) {
        samples_ = 1;  // multisampled edges would cost more than the rest of the frame
    }
    if (samples_ > 1 && !makeTargets(samples_, &why)) {
        samples_ = 1;  // this driver cannot multisample offscreen
    }
    // Also the second try after a refusal: with 4 samples refused, the call above has freed its
    // objects and `samples_` is 1, so plain targets are made here.
    if (samples_ <= 1 && !makeTargets(1, &why)) {
        return fail(why);
    }
    ready_ = true;
    return true;
}

void OffscreenRenderer::freeTargets() {
    gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
    unsigned fbos[2] = {drawFbo_, readFbo_};
    unsigned rbs[3] = {drawColour_, drawDepth_, readColour_};
    // With shared names the counts stop short of the duplicates: 1 and 2 objects without
    // multisampling, 2 and 3 with it. Names still 0 are ignored by GL.
    gl::DeleteFramebuffers(readFbo_ == drawFbo_ ? 1 : 2, fbos);
    gl::DeleteRenderbuffers(readColour_ == drawColour_ ? 2 : 3, rbs);
    drawFbo_ = readFbo_ = drawColour_ = drawDepth_ = readColour_ = 0;
}

bool OffscreenRenderer::makeTargets(int samples, std::string* err) {
    auto storage = [&](GLenum format, bool multi) {
        if (multi) {
            gl::RenderbufferStorageMultisample(GL_RENDERBUFFER, samples, format, width_, height_);
        } else {
            gl::RenderbufferStorage(GL_RENDERBUFFER, format, width_, height_);
        }
    };
    const bool multi = samples > 1;
    gl::GenFramebuffers(1, &drawFbo_);
    gl::GenRenderbuffers(1, &drawColour_);
    gl::GenRenderbuffers(1, &drawDepth_);
    gl::BindRenderbuffer(GL_RENDERBUFFER, drawColour_);
    storage(GL_RGBA8, multi);
    gl::BindRenderbuffer(GL_RENDERBUFFER, drawDepth_);
    // Depth needs the same sample count as colour, or the framebuffer is incomplete.
    storage(GL_DEPTH24_STENCIL8, multi);
    gl::BindFramebuffer(GL_FRAMEBUFFER, drawFbo_);
    gl::FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, drawColour_);
    gl::FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                                drawDepth_);
    bool ok = gl::CheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    // Set before the multisampling branch, so freeTargets() sees matching names if the draw
    // framebuffer already fails.
    readFbo_ = drawFbo_;
    readColour_ = drawColour_;
    if (ok && multi) {
        // glReadPixels cannot read a multisampled framebuffer, so a plain one takes the resolved
        // colour. It needs no depth.
        gl::GenFramebuffers(1, &readFbo_);
        gl::GenRenderbuffers(1, &readColour_);
        gl::BindRenderbuffer(GL_RENDERBUFFER, readColour_);
        storage(GL_RGBA8, false);
        gl::BindFramebuffer(GL_FRAMEBUFFER, readFbo_);
        gl::FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                                    readColour_);
        ok = gl::CheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    }
    gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
    while (gl::GetError() != GL_NO_ERROR) {
        ok = false;  // a refused sample count shows up here
    }
    if (!ok) {
        freeTargets();
        if (err) {
            *err = "the offscreen framebuffer is incomplete";
        }
        return false;
    }
    samples_ = multi ? samples : 1;
    return true;
}

bool OffscreenRenderer::draw(Engine& engine, std::string* err) {
    if (!ready_) {
        if (err) {
            *err = "the offscreen renderer is not set up";
        }
        return false;
    }
    // Another context may have been made current since the last frame.
    SDL_GL_MakeCurrent(static_cast<SDL_Window*>(window_), static_cast<SDL_GLContext>(context_));
    renderer_.setUi(&engine.ui(), &engine.input());
    renderer_.render(engine, width_, height_, drawFbo_);
    if (readFbo_ != drawFbo_) {
        gl::BindFramebuffer(GL_READ_FRAMEBUFFER, drawFbo_);
        gl::BindFramebuffer(GL_DRAW_FRAMEBUFFER, readFbo_);
        // This blit averages the samples of each pixel; both rectangles must be the same size for
        // that.
        gl::BlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT,
                            GL_NEAREST);
        gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
    }
    return true;
}

std::vector<uint8_t> OffscreenRenderer::readPixels() {
    std::vector<uint8_t> px;
    if (!ready_) {
        return px;
    }
    // Widened before multiplying, so large sides do not overflow int. 1280 x 720 takes 3,686,400
    // bytes.
    px.resize(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4);
    gl::BindFramebuffer(GL_FRAMEBUFFER, readFbo_);
    // Rows must follow each other without padding to fit `px`; an alignment of 8 would stretch a
    // row of 3 pixels from 12 to 16 bytes.
    gl::PixelStorei(GL_PACK_ALIGNMENT, 1);
    gl::ReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
    flipRows(px, width_, height_);
    return px;
}

bool OffscreenRenderer::capture(Engine& engine, const std::string& file, std::string* err) {
    if (!draw(engine, err)) {
        return false;
    }
    return writePng(file, width_, height_, readPixels(), err);
}

}  // namespace fg
