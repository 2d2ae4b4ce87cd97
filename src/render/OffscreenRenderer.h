#pragma once
// Drawing without a window: a hidden SDL window on the `offscreen` video driver (OpenGL
// through EGL, Mesa's software renderer when there is no GPU) and a framebuffer of fixed
// size that frames are drawn into and read back from. Screenshots of headless runs and the
// render tests and benchmark use it.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "render/Renderer.h"

namespace fg {

class Engine;

class OffscreenRenderer {
public:
    /// A framebuffer of `width` x `height`; with `samples` > 1 edges are smoothed by
    /// multisampling where that is cheap: not on a renderer that draws on the CPU, nor
    /// where the driver cannot.
    explicit OffscreenRenderer(int width = 1280, int height = 720, int samples = 4);
    ~OffscreenRenderer();
    OffscreenRenderer(const OffscreenRenderer&) = delete;
    OffscreenRenderer& operator=(const OffscreenRenderer&) = delete;

    /// Makes the context and the framebuffer; false with the reason in `err`. When SDL's
    /// video is not yet running it is started on the `offscreen` driver (even where there
    /// is a display). Once started, SDL's video and the OpenGL driver stay loaded until the
    /// process ends.
    bool init(std::string* err);
    bool ready() const { return ready_; }
    int width() const { return width_; }
    int height() const { return height_; }
    /// Samples per pixel in use (1: no multisampling).
    int samples() const { return samples_; }
    Renderer& renderer() { return renderer_; }

    /// Draws the engine's scenes and UI as they are now into the framebuffer.
    bool draw(Engine& engine, std::string* err);
    /// The framebuffer's pixels, RGBA8, rows from the top.
    std::vector<uint8_t> readPixels();
    /// Draws and writes a PNG of the frame.
    bool capture(Engine& engine, const std::string& file, std::string* err);

private:
    void release();
    bool makeTargets(int samples, std::string* err);
    void freeTargets();

    int width_;
    int height_;
    bool ready_ = false;
    void* window_ = nullptr;   // SDL_Window
    void* context_ = nullptr;  // SDL_GLContext
    int samples_;
    // Drawn into `drawFbo_`; with multisampling it is resolved into `readFbo_`.
    unsigned drawFbo_ = 0;
    unsigned readFbo_ = 0;
    unsigned drawColour_ = 0;
    unsigned drawDepth_ = 0;
    unsigned readColour_ = 0;
    Renderer renderer_;
};

}  // namespace fg
