#pragma once
// Draws a frame of the game with OpenGL: for every enabled camera by depth, into its
// viewport, the visible mesh renderers (lit by the directional lights and the ambient
// colour) and the particles; then the UI canvases, the gui pass's full-screen pictures and
// the ad placeholders. It reads the scene and never changes it. The cameras' views may be
// drawn at a fraction of the framebuffer's size and stretched over it (a renderer that draws
// on the processor pays per pixel); the UI is always drawn at full size, crisp.

#include <memory>
#include <string>

#include "render/Gl.h"

namespace fg {

class AdOverlay;
class Engine;
class Input;
class UiSystem;

/// How much the renderer spends on looks: low suits a renderer that draws on the CPU (one
/// soft lookup of a smaller shadow map over a shorter distance, the ground's surfaces as
/// colours on one texture), high a real GPU (nine lookups, the surfaces' own textures).
enum class RenderQuality { Low, High };

struct RenderStats {
    int cameras = 0;
    int drawCalls = 0;
    int triangles = 0;
    int uiElements = 0;
    /// Shapes drawn into the sun's shadow map this frame (0: no shadows were drawn).
    int shadowCasters = 0;
    /// Of the draw calls, those of the UI and the ads.
    int uiDrawCalls = 0;
    /// Batches and objects a camera left out because they lie outside its view.
    int culled = 0;
    /// Cameras whose kept picture was shown again without drawing their view.
    int keptPictures = 0;
    /// Bytes sent to the device in this frame: textures, meshes, batches and the streamed
    /// vertices of the UI and particles.
    uint64_t uploadBytes = 0;
    /// Of those, the bytes of textures (none in a frame that changes no texture).
    uint64_t textureBytes = 0;
    /// Texture uploads since the renderer started (a re-sent painted field counts each time).
    uint64_t textureUploads = 0;
    /// The size the cameras' views were drawn at (the framebuffer's at a render scale of 1).
    int worldWidth = 0;
    int worldHeight = 0;
};

class Renderer {
public:
    Renderer();
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    /// Sets up programs and the font; needs a current OpenGL 3.3 core or ES 3.0 context.
    /// False with the reason in `err` when drawing is impossible. A missing font is not an
    /// error: warning() says so and text is drawn as boxes.
    bool init(gl::ProcLookup lookup, std::string* err);
    bool ready() const;
    const std::string& warning() const;

    /// Whether the device draws on the CPU (Mesa's llvmpipe or softpipe); known after init().
    bool softwareDevice() const;
    /// The quality of the frames from now on; after init() it is low on a software device
    /// and high on a GPU until set.
    void setQuality(RenderQuality q);
    RenderQuality quality() const;

    /// Where the UI comes from; without it no UI is drawn. `input` gives the screen size
    /// the UI is laid out for (it is stretched to the framebuffer).
    void setUi(const UiSystem* ui, const Input* input);
    void setAdOverlay(const AdOverlay* ads);

    /// Asks for the render scale suited to the device: kSoftwareRenderScale where frames are
    /// drawn on the processor, 1 on a GPU.
    static constexpr float kAutoRenderScale = 0;
    /// The world's share of the framebuffer's sides on a renderer that draws on the processor:
    /// about half the pixels to shade, and the heavy scenes within their frame time.
    static constexpr float kSoftwareRenderScale = 0.5f;
    static constexpr float kMinRenderScale = 0.5f;
    /// How large the cameras' views are drawn, as a share of the framebuffer's sides, before
    /// they are stretched over it with linear filtering. kAutoRenderScale (the default)
    /// chooses for the device once init() knows it; other values are held within
    /// kMinRenderScale to 1.
    void setRenderScale(float scale);
    /// The scale the next frame is drawn at.
    float renderScale() const;

    /// Draws the engine's active and persistent scenes into `framebuffer` (0: the window)
    /// of `width` x `height` pixels.
    void render(const Engine& engine, int width, int height, GLuint framebuffer = 0);
    const RenderStats& stats() const;

    /// Frees the device objects; call while the context is still current.
    void shutdown();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace fg
