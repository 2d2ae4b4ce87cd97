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
#include "render/SpriteBatch.h"

namespace fg {

class Engine;
class Input;
class UiSystem;

/// Turns of a UI element and its ancestors, each about its own pivot, applied innermost
/// first to points of the unturned layout.
struct UiTurns {
    struct Turn {
        Vec2 pivot;
        float cosA = 1, sinA = 0;
    };
    std::vector<Turn> turns;
    Vec2 apply(Vec2 p) const;
};

struct Renderer::Impl {
    bool ready = false;
    bool es = false;
    std::string warning;
    GpuCache gpu;
    SpriteBatch batch;
    ShaderProgram lit;
    struct {
        GLint model, normalMatrix, viewProj, color, tex, uvTransform, ambient, lightCount, lightDir,
            lightColor, lightPos, lightCone, unlit;
    } litLoc{};
    std::shared_ptr<Texture2D> white;
    std::shared_ptr<Texture2D> puff;  // soft disc the particles are drawn with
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
    void drawParticles(const Engine& engine, const Camera& cam, const Mat4& viewProj);

    /// Everything 2D, in screen pixels of the UI's screen mapped over the framebuffer.
    void drawOverlay(const Engine& engine, int width, int height);
    void drawUi(float screenW, float screenH);
    UiTurns turnsOf(const UiElement& e) const;
    void drawImage(const Rect& rect, const Image& im, Color tint, const UiTurns& turns);
    /// A slider's fill over its track and its handle while it can be dragged.
    void drawSlider(const Rect& rect, const Slider& slider, const UiTurns& turns);
    void drawText(const Rect& rect, std::string_view text, float pixelSize, Color color,
                  TextAlignment align, const UiTurns& turns);
    /// A rectangle with texture coordinates, turned as `turns` says.
    void quad(const Rect& r, float u0, float v0, float u1, float v1, Color c, const UiTurns& turns);
    /// The ring round the element that has the keyboard focus: the one place it is drawn.
    void drawFocus(const Rect& element, float scale);
    void drawAds(int width, int height);
    void outline(const Rect& r, float thickness, Color c, const UiTurns& turns);
    GLuint spriteTexture(const Sprite& s);
    GLuint whiteTexture() { return gpu.texture(*white); }
};

}  // namespace fg
