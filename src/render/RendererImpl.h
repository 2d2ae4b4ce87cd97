#pragma once
// Inside of the renderer, shared by its 3D part (Renderer.cpp) and its 2D part
// (UiRenderer.cpp).

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/graphics/Camera.h"
#include "platform/graphics/Texture.h"
#include "platform/ui/Ui.h"
#include "render/AdOverlay.h"
#include "render/Font.h"
#include "render/GpuCache.h"
#include "render/Renderer.h"
#include "render/Shader.h"
#include "render/ShadowMap.h"
#include "render/SpriteBatch.h"
#include "render/WorldShaders.h"

namespace fg {

class Engine;
class Input;
class Light;
class UiSystem;

/// Turns of a UI element and its ancestors, each about its own pivot, applied innermost
/// first to points of the unturned layout; then the zoom of its canvas groups and the nudge
/// of a pressed button.
struct UiTurns {
    struct Turn {
        Vec2 pivot;
        float cosA = 1, sinA = 0;
    };
    std::vector<Turn> turns;
    float zoom = 1;
    Vec2 offset;
    Vec2 apply(Vec2 p) const;
    /// No turn: a rectangle stays a rectangle.
    bool straight() const { return turns.empty(); }
};

/// How a text is drawn beyond its colour.
struct TextLook {
    Color outline = Color::clear();
    float outlineWidth = 0;  // pixels
    Color shadow = Color::clear();
    Vec2 shadowOffset;  // pixels
};

struct Renderer::Impl {
    bool ready = false;
    bool es = false;
    std::string warning;
    GpuCache gpu;
    SpriteBatch batch;
    WorldShaders world;
    ShadowMap shadow;
    RenderQuality quality = RenderQuality::High;
    bool software = false;
    // This frame's sun and whether the shadow map holds its shadows.
    const Light* sun = nullptr;
    bool shadowsDrawn = false;
    GLuint emptyVao = 0;        // the sky's triangle needs no vertices
    GLuint instanceBuffer = 0;  // the matrices of the copies an instanced renderer draws
    std::vector<float> instanceData;
    std::shared_ptr<Texture2D> white;
    std::shared_ptr<Texture2D> puff;  // soft disc the particles are drawn with
    // The UI's rounded shapes: a sharp disc (its quarters are the corners of a rounded
    // rectangle) and a ring a quarter of its radius wide (the focus ring).
    std::shared_ptr<Texture2D> disc;
    std::shared_ptr<Texture2D> ring;
    Font font;
    const UiSystem* ui = nullptr;
    const Input* input = nullptr;
    const AdOverlay* ads = nullptr;
    RenderStats stats;
    uint64_t frame = 0;

    // Textures made from UI sprites' pixels, kept while the sprite's pixels live.
    struct SpriteTexture {
        std::weak_ptr<const Sprite::Pixels> pixels;
        std::shared_ptr<Texture2D> texture;
        uint64_t lastUsed = 0;
    };
    std::unordered_map<const Sprite::Pixels*, SpriteTexture> spriteTextures;

    void drawCamera(const Engine& engine, const Camera& cam, int width, int height);
    /// The sun's shadows into the shadow map, for the main camera; false when there are none.
    bool drawShadows(const Engine& engine, int width, int height, GLuint framebuffer);
    void drawSky(const Engine& engine, const Camera& cam, const Mat4& viewProj);
    void drawParticles(const Engine& engine, const Camera& cam, const Mat4& viewProj);

    /// Everything 2D, in screen pixels of the UI's screen mapped over the framebuffer.
    void drawOverlay(const Engine& engine, int width, int height);
    void drawUi(float screenW, float screenH);
    UiTurns turnsOf(const UiElement& e) const;
    void drawImage(const Rect& rect, const Image& im, Color tint, const UiTurns& turns);
    /// A slider's fill over its track and its handle while it can be dragged.
    void drawSlider(const Rect& rect, const Slider& slider, const UiTurns& turns);
    void drawText(const Rect& rect, std::string_view text, float pixelSize, Color color,
                  TextAlignment align, const UiTurns& turns, const TextLook& look = {});
    /// A rounded rectangle of corner `radius` (pixels) shaded from `bottom` to `top`, drawn
    /// with `texture` cut in nine (the disc, the ring or the soft puff).
    void roundedRect(const Rect& r, float radius, Color top, Color bottom, GLuint texture,
                     const UiTurns& turns);
    /// An image without pixels of its own in its style: shadow, rim, rounded fill, light.
    void drawPlainImage(const Rect& rect, const Image& im, Color tint, float scale, bool pressed,
                        const UiTurns& turns);
    /// A rectangle with texture coordinates, turned as `turns` says.
    void quad(const Rect& r, float u0, float v0, float u1, float v1, Color c, const UiTurns& turns);
    /// The ring round the element that has the keyboard focus: the one place it is drawn.
    void drawFocus(const Rect& element, float radius, float scale);
    void drawAds(int width, int height);
    void outline(const Rect& r, float thickness, Color c, const UiTurns& turns);
    GLuint spriteTexture(const Sprite& s);
    GLuint whiteTexture() { return gpu.texture(*white); }
};

}  // namespace fg
