#include "render/OffscreenRenderer.h"

#include <SDL.h>

#include "platform/Engine.h"
#include "render/Gl.h"
#include "render/ImageFile.h"

namespace fg {

OffscreenRenderer::OffscreenRenderer(int width, int height)
    : width_(width > 0 ? width : 1), height_(height > 0 ? height : 1) {}

OffscreenRenderer::~OffscreenRenderer() { release(); }

void OffscreenRenderer::release() {
    if (context_) {
        SDL_GL_MakeCurrent(static_cast<SDL_Window*>(window_), static_cast<SDL_GLContext>(context_));
        if (gl::loaded()) {
            gl::DeleteFramebuffers(1, &fbo_);
            gl::DeleteRenderbuffers(1, &colour_);
            gl::DeleteRenderbuffers(1, &depth_);
        }
        renderer_.shutdown();
        SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
        context_ = nullptr;
    }
    if (window_) {
        SDL_DestroyWindow(static_cast<SDL_Window*>(window_));
        window_ = nullptr;
    }
    if (ownsVideo_) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        ownsVideo_ = false;
    }
    fbo_ = colour_ = depth_ = 0;
    ready_ = false;
}

bool OffscreenRenderer::init(std::string* err) {
    if (ready_) {
        return true;
    }
    auto fail = [&](const std::string& why) {
        if (err) {
            *err = why;
        }
        release();
        return false;
    };
    if (!SDL_WasInit(SDL_INIT_VIDEO)) {
        // No display is needed: the offscreen driver draws through EGL.
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            return fail(std::string("cannot start SDL video offscreen: ") + SDL_GetError());
        }
        ownsVideo_ = true;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_Window* w = SDL_CreateWindow("farmgame offscreen", 0, 0, 16, 16,
                                     SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!w) {
        return fail(std::string("cannot make an offscreen window: ") + SDL_GetError());
    }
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
    gl::GenFramebuffers(1, &fbo_);
    gl::GenRenderbuffers(1, &colour_);
    gl::GenRenderbuffers(1, &depth_);
    gl::BindRenderbuffer(GL_RENDERBUFFER, colour_);
    gl::RenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width_, height_);
    gl::BindRenderbuffer(GL_RENDERBUFFER, depth_);
    gl::RenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width_, height_);
    gl::BindFramebuffer(GL_FRAMEBUFFER, fbo_);
    gl::FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour_);
    gl::FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                                depth_);
    if (gl::CheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        return fail("the offscreen framebuffer is incomplete");
    }
    gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
    ready_ = true;
    return true;
}

bool OffscreenRenderer::draw(Engine& engine, std::string* err) {
    if (!ready_) {
        if (err) {
            *err = "the offscreen renderer is not set up";
        }
        return false;
    }
    SDL_GL_MakeCurrent(static_cast<SDL_Window*>(window_), static_cast<SDL_GLContext>(context_));
    renderer_.setUi(&engine.ui(), &engine.input());
    renderer_.render(engine, width_, height_, fbo_);
    return true;
}

std::vector<uint8_t> OffscreenRenderer::readPixels() {
    std::vector<uint8_t> px;
    if (!ready_) {
        return px;
    }
    px.resize(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4);
    gl::BindFramebuffer(GL_FRAMEBUFFER, fbo_);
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
