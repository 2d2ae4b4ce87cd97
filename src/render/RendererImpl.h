#pragma once
// Inside of the renderer, shared by its set-up (Renderer.cpp), the world pass
// (WorldPass.cpp: the cameras' views of the scene) and the UI pass (UiRenderer.cpp:
// canvases, the gui pass and the ads).

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/graphics/Camera.h"
#include "platform/graphics/Texture.h"
#include "platform/ui/Ui.h"
#include "render/AdOverlay.h"
#include "render/Font.h"
#include "render/GpuCache.h"
#include "render/LitShaders.h"
#include "render/RenderTarget.h"
#include "render/Renderer.h"
#include "render/SceneBatches.h"
#include "render/Shader.h"
#include "render/ShadowMap.h"
#include "render/SpriteBatch.h"
#include "render/UiBatcher.h"

namespace fg {

class Engine;
class Input;
class Light;
class RenderSettings;
class Material;
class Mesh;
class UiSystem;

/// The lights of a frame, as the lit programs take them.
struct FrameLights {
    Color ambient;
    Color groundAmbient;  // bounced up from the ground
    int directional = 0;  // besides the shadowing sun, which has its own terms
    bool sunShadows = false;
    float sunDirection[3] = {};
    float sunColor[3] = {};
    const Light* dirLight[LitShaders::kMaxLights] = {};  // which light each directional is
    int spots = 0;
    float dirDirection[LitShaders::kMaxLights * 3] = {};
    float dirColor[LitShaders::kMaxLights * 3] = {};
    float spotPosition[LitShaders::kMaxLights * 3] = {};
    float spotDirection[LitShaders::kMaxLights * 3] = {};
    float spotColor[LitShaders::kMaxLights * 3] = {};
    float spotCone[LitShaders::kMaxLights * 3] = {};
};

/// One draw call of a camera's pass: a batch, or instances of one mesh range.
struct WorldDraw {
    float order = 0;  // opaque: nearer first; see-through: farther first
    const SceneBatches::Chunk* chunk = nullptr;
    const Mesh* mesh = nullptr;
    SubMesh range;
    const Material* material = nullptr;
    bool mirrored = false;
    uint32_t firstInstance = 0;  // in the pass's instance matrices
    uint32_t instances = 1;
    bool receiveShadows = true;
};

/// A soft dark patch on the ground under something that throws the sun's shadow: its
/// shadow where no shadow map is drawn (the low quality).
struct BlobShadow {
    Vec3 centre;  // on the ground under it
    Vec3 across;  // half its width and half its length, along the ground
    Vec3 along;
    Bounds bounds;  // round what throws it, for the cameras' culling
    int layer = 0;
    float darkness = 0;  // at its middle
};

/// The picture of a camera drawn at a lower resolution or rate, kept between frames.
struct CameraPicture {
    RenderTarget target;
    uint64_t drawnAt = 0;  // frame
    uint64_t lastUsed = 0;
};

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
    Impl() = default;
    ~Impl();
    Impl(const Impl&) = delete;
    Impl& operator=(const Impl&) = delete;

    bool ready = false;
    bool es = false;
    std::string warning;
    GpuCache gpu;
    SpriteBatch batch;
    ShadowMap shadow;
    RenderQuality quality = RenderQuality::High;
    // This frame's sun and whether the shadow map holds its shadows.
    const Light* sun = nullptr;
    bool shadowsDrawn = false;
    GLuint emptyVao = 0;  // the sky's triangle needs no vertices
    UiBatcher uiBatch;    // the 2D pass's triangles, reordered into few calls
    LitShaders shaders;
    SceneBatches batches;
    std::vector<FrameObject> objects;  // this frame's drawn renderers
    FrameLights lights;
    // Model matrices of the instances of one camera's pass, streamed to the device.
    GLuint instanceBuffer = 0;
    std::vector<float> instanceData;
    uint64_t instanceBytes = 0;  // streamed this frame
    uint64_t pass = 0;           // camera passes so far, for the programs' view and lights
    Vec3 passEye;                // the camera of the pass, for the haze
    const RenderSettings* passSettings = nullptr;  // the haze of the pass, if any
    GLuint framebuffer = 0;                        // what the cameras' views are drawn into
    float askedScale = Renderer::kAutoRenderScale;
    bool cpuRenderer = false;  // the device draws on the processor
    /// The world at the render scale, stretched over the framebuffer before the UI.
    RenderTarget world;
    float worldScale = 1;       // of this frame: the world's sides over the framebuffer's
    bool worldRefused = false;  // the driver could not make `world`: drawn at full size
    /// Where this frame's cameras draw: the framebuffer itself, or `world` at a lower
    /// resolution; `width` and `height` become the size drawn at.
    GLuint beginWorld(GLuint target, int& width, int& height);
    /// The world drawn into `world`, stretched over all of `target`.
    void stretchWorld(GLuint target, int width, int height);
    std::map<std::pair<uint32_t, uint32_t>, CameraPicture> pictures;  // by camera id
    std::shared_ptr<Texture2D> puff;  // soft disc the particles are drawn with
    std::shared_ptr<Texture2D> blob;  // the patch of a shadow without the shadow map
    // The UI's rounded shapes: a sharp disc (its quarters are the corners of a rounded
    // rectangle) and a ring a quarter of its radius wide (the focus ring).
    std::shared_ptr<Texture2D> disc;
    std::shared_ptr<Texture2D> ring;
    Font font;
    GLuint glyphTexture = 0;  // the font's atlas on the device, one channel
    /// Sends the font's atlas (the context is current).
    void uploadGlyphs();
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

    // --- the world pass (WorldPass.cpp) ---------------------------------------------------
    /// The frame's renderers and lights; bakes the batches of a scene seen for the first time.
    void gatherWorld(const Engine& engine);
    /// Once the sun's shadows are in the map: its light leaves the directional terms worked
    /// out at the vertices for its own, dimmed per pixel where the map says.
    void separateSun();
    void drawCamera(const Engine& engine, const Camera& cam, int width, int height);
    /// The sun's shadows into the shadow map, for the main camera; false when there are none.
    bool drawShadows(const Engine& engine, int width, int height, GLuint framebuffer);
    void drawSky(const Engine& engine, const Camera& cam, const Mat4& viewProj);
    /// Without the shadow map: one soft patch under each group of shadow throwers that
    /// stand together (a tractor and its wheels, a walker, a tree), while the sun shines.
    void gatherBlobs(const Engine& engine);
    void drawBlobs(const Camera& cam, const Frustum& frustum, const Mat4& viewProj);
    std::vector<BlobShadow> blobs;  // this frame's
    /// A camera's view into the viewport that is set (`pixelHeight` high), cleared as the
    /// camera says.
    void drawView(const Engine& engine, const Camera& cam, float aspect, int pixelHeight);
    /// A camera drawn at its own resolution and rate into a kept picture, then shown; false
    /// when the driver cannot make the picture.
    bool drawPicture(const Engine& engine, const Camera& cam, PixelRect r, int width, int height);
    /// A picture's texture over rectangle `r` of `target` (`width` x `height`), unblended.
    void showPicture(GLuint texture, GLuint target, PixelRect r, int width, int height);
    void drawWorld(const WorldDraw& d, const Mat4& viewProj);
    void drawParticles(const Engine& engine, const Camera& cam, const Mat4& viewProj);
    void freePictures(bool all);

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
    /// `soft`: the texture is not opaque inside its corners (the puff, the ring), so it is
    /// drawn all over; otherwise only the corners need it and the rest is a flat colour.
    /// `hollow`: the middle is left out, as something opaque covers it.
    void roundedRect(const Rect& r, float radius, Color top, Color bottom, GLuint texture,
                     const UiTurns& turns, bool soft = false, bool hollow = false);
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
};

}  // namespace fg
