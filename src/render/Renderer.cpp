#include "render/Renderer.h"

#include <cmath>
#include <cstring>

#include "platform/engine/Engine.h"
#include "platform/graphics/Camera.h"
#include "render/RendererImpl.h"

namespace fg {

namespace {

/// The size of the sun's shadow map by quality.
constexpr int kShadowMapLow = 1024;
constexpr int kShadowMapHigh = 2048;

}  // namespace

Renderer::Renderer() : impl_(std::make_unique<Impl>()) {}

Renderer::Impl::~Impl() {
    freePictures(true);
    if (gl::loaded()) {
        if (instanceBuffer) {
            gl::DeleteBuffers(1, &instanceBuffer);
        }
        if (glyphTexture) {
            gl::DeleteTextures(1, &glyphTexture);
        }
        if (emptyVao) {
            gl::DeleteVertexArrays(1, &emptyVao);
        }
    }
}

Renderer::~Renderer() {
    shutdown();
}

bool Renderer::ready() const {
    return impl_ && impl_->ready;
}

const std::string& Renderer::warning() const {
    return impl_->warning;
}

bool Renderer::softwareDevice() const {
    return impl_->cpuRenderer;
}

void Renderer::setQuality(RenderQuality q) {
    Impl& d = *impl_;
    d.quality = q;
    if (d.ready && d.shadow.ready()) {
        std::string why;
        d.shadow.resize(q == RenderQuality::High ? kShadowMapHigh : kShadowMapLow, &why);
    }
}

RenderQuality Renderer::quality() const {
    return impl_->quality;
}

const RenderStats& Renderer::stats() const {
    return impl_->stats;
}

void Renderer::setUi(const UiSystem* ui, const Input* input) {
    impl_->ui = ui;
    impl_->input = input;
}

void Renderer::setAdOverlay(const AdOverlay* ads) {
    impl_->ads = ads;
}

void Renderer::setRenderScale(float scale) {
    Impl& d = *impl_;
    d.askedScale = scale > 0 ? clampf(scale, kMinRenderScale, 1) : kAutoRenderScale;
    d.worldRefused = false;
}

float Renderer::renderScale() const {
    const Impl& d = *impl_;
    if (d.askedScale > 0) {
        return d.askedScale;
    }
    return d.cpuRenderer ? kSoftwareRenderScale : 1.0f;
}

bool Renderer::init(gl::ProcLookup lookup, std::string* err) {
    Impl& d = *impl_;
    if (!gl::load(lookup, err)) {
        return false;
    }
    const char* version = reinterpret_cast<const char*>(gl::GetString(GL_VERSION));
    d.es = version && std::strstr(version, "OpenGL ES") != nullptr;
    d.cpuRenderer = gl::drawsOnCpu(reinterpret_cast<const char*>(gl::GetString(GL_RENDERER)));
    d.quality = d.cpuRenderer ? RenderQuality::Low : RenderQuality::High;
    d.shaders.setEs(d.es);
    // The program of a sunlit flat colour, built now so that a driver that cannot compile
    // the world's programs says so at once.
    if (!d.shaders.get({false, false, 1, 0}, err)) {
        return false;
    }
    gl::GenBuffers(1, &d.instanceBuffer);
    // Without a shadow map the world is drawn without shadows, not refused.
    std::string shadowWhy;
    if (!d.shadow.init(d.es, &shadowWhy) ||
        !d.shadow.resize(d.quality == RenderQuality::High ? kShadowMapHigh : kShadowMapLow,
                         &shadowWhy)) {
        d.warning += "no shadows: " + shadowWhy;
    }
    gl::GenVertexArrays(1, &d.emptyVao);
    if (!d.batch.init(d.es, err)) {
        return false;
    }
    // A soft round puff: particles read as dust and smoke rather than squares.
    const int puffSize = 32;
    d.puff = std::make_shared<Texture2D>(puffSize, puffSize);
    d.puff->wrapMode = WrapMode::Clamp;
    for (int y = 0; y < puffSize; ++y) {
        for (int x = 0; x < puffSize; ++x) {
            float dx = (static_cast<float>(x) + 0.5f) / puffSize * 2 - 1;
            float dy = (static_cast<float>(y) + 0.5f) / puffSize * 2 - 1;
            float k = clampf(1 - std::sqrt(dx * dx + dy * dy), 0, 1);
            d.puff->setPixel(x, y, {1, 1, 1, k * k * (3 - 2 * k)});
        }
    }
    d.puff->apply();
    // A shadow's patch: full over the middle three fifths, fading softly to its rim.
    d.blob = std::make_shared<Texture2D>(puffSize, puffSize);
    d.blob->wrapMode = WrapMode::Clamp;
    for (int y = 0; y < puffSize; ++y) {
        for (int x = 0; x < puffSize; ++x) {
            float dx = (static_cast<float>(x) + 0.5f) / puffSize * 2 - 1;
            float dy = (static_cast<float>(y) + 0.5f) / puffSize * 2 - 1;
            float k = clampf((1 - std::sqrt(dx * dx + dy * dy)) / 0.4f, 0, 1);
            d.blob->setPixel(x, y, {1, 1, 1, k * k * (3 - 2 * k)});
        }
    }
    d.blob->apply();
    // The UI's disc and ring, smoothed over about a texel at their edges.
    const int roundSize = 128;
    d.disc = std::make_shared<Texture2D>(roundSize, roundSize);
    // The ring is drawn a few pixels wide: no mip levels, which would blur it to half
    // strength at that size.
    d.ring = std::make_shared<Texture2D>(roundSize, roundSize, false);
    d.ring->filterMode = FilterMode::Bilinear;
    for (auto* t : {d.disc.get(), d.ring.get()}) {
        t->wrapMode = WrapMode::Clamp;
    }
    for (int y = 0; y < roundSize; ++y) {
        for (int x = 0; x < roundSize; ++x) {
            const float dx = static_cast<float>(x) + 0.5f - roundSize * 0.5f;
            const float dy = static_cast<float>(y) + 0.5f - roundSize * 0.5f;
            const float r = std::sqrt(dx * dx + dy * dy);
            const float outer = clampf(roundSize * 0.5f - r, 0, 1);
            const float inner = clampf(r - roundSize * 0.375f, 0, 1);
            d.disc->setPixel(x, y, {1, 1, 1, outer});
            d.ring->setPixel(x, y, {1, 1, 1, outer * inner});
        }
    }
    d.disc->apply();
    d.ring->apply();
    d.warning.clear();
    d.font.load(Font::kDefaultPath, &d.warning);
    d.uploadGlyphs();
    d.ready = true;
    return true;
}

void Renderer::Impl::uploadGlyphs() {
    const GlyphAtlas* atlas = font.atlas();
    if (!atlas) {
        return;
    }
    if (!glyphTexture) {
        gl::GenTextures(1, &glyphTexture);
    }
    // One byte a texel: a quarter of what the same atlas costs as colours.
    gl::BindTexture(GL_TEXTURE_2D, glyphTexture);
    gl::PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    const int levels = static_cast<int>(atlas->levels.size());
    for (int l = 0; l < levels; ++l) {
        gl::TexImage2D(GL_TEXTURE_2D, l, GL_R8, atlas->levelWidth(l), atlas->levelHeight(l), 0,
                       GL_RED, GL_UNSIGNED_BYTE, atlas->levels[static_cast<size_t>(l)].data());
    }
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, 0);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, levels - 1);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

void Renderer::shutdown() {
    if (!impl_ || !impl_->ready) {
        return;
    }
    // Every device object goes with the old inside, while the context is still current;
    // the new inside holds none, so destroying it later needs no context.
    auto fresh = std::make_unique<Impl>();
    fresh->quality = impl_->quality;
    fresh->ui = impl_->ui;
    fresh->input = impl_->input;
    fresh->ads = impl_->ads;
    fresh->askedScale = impl_->askedScale;
    impl_ = std::move(fresh);
}

void Renderer::render(const Engine& engine, int width, int height, GLuint framebuffer) {
    Impl& d = *impl_;
    if (!d.ready || width <= 0 || height <= 0) {
        return;
    }
    ++d.frame;
    d.gpu.beginFrame();
    d.stats.cameras = 0;
    d.stats.drawCalls = 0;
    d.stats.triangles = 0;
    d.stats.uiElements = 0;
    d.stats.shadowCasters = 0;
    d.stats.uiDrawCalls = 0;
    d.stats.keptPictures = 0;
    d.stats.culled = 0;
    d.batch.resetStats();
    const uint64_t texturesBefore = d.gpu.textureBytes();
    const uint64_t meshesBefore = d.gpu.meshBytes();
    const uint64_t batchesBefore = d.batches.bytesUploaded();
    d.instanceBytes = 0;

    d.gatherWorld(engine);
    // The cameras draw at the render scale (into the world's own picture below 1); the
    // picture is stretched over the framebuffer, and the UI drawn on it at full size.
    int worldW = width, worldH = height;
    d.framebuffer = d.beginWorld(framebuffer, worldW, worldH);
    d.stats.worldWidth = worldW;
    d.stats.worldHeight = worldH;
    gl::BindFramebuffer(GL_FRAMEBUFFER, d.framebuffer);
    gl::Viewport(0, 0, worldW, worldH);
    gl::Disable(GL_SCISSOR_TEST);
    gl::DepthMask(GL_TRUE);
    // What no camera covers stays black, as on a phone with no camera in the scene.
    gl::ClearColor(0, 0, 0, 1);
    gl::Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    // The sun's shadows first, for the cameras' views at the render scale.
    // At high the sun's shadow map; at low (a software renderer's default) its pass and
    // the lookups of every pixel of the world cost more than a third of the frame, and a
    // soft patch under each thing standing on the ground stands for it.
    d.blobs.clear();
    d.shadowsDrawn =
        d.quality == RenderQuality::High && d.drawShadows(engine, worldW, worldH, d.framebuffer);
    if (d.quality != RenderQuality::High) {
        d.gatherBlobs(engine);
    }
    if (d.shadowsDrawn) {
        d.separateSun();
    }
    gl::BindFramebuffer(GL_FRAMEBUFFER, d.framebuffer);
    gl::Viewport(0, 0, worldW, worldH);
    for (const Camera* cam : Camera::drawingOrder(engine)) {
        d.drawCamera(engine, *cam, worldW, worldH);
    }
    d.freePictures(false);
    d.stretchWorld(framebuffer, width, height);
    d.framebuffer = framebuffer;
    d.drawOverlay(engine, width, height);
    d.stats.drawCalls += d.batch.drawCalls();
    d.stats.textureUploads = d.gpu.textureUploads();
    d.stats.textureBytes = d.gpu.textureBytes() - texturesBefore;
    d.stats.uploadBytes = d.stats.textureBytes + (d.gpu.meshBytes() - meshesBefore) +
                          (d.batches.bytesUploaded() - batchesBefore) + d.batch.bytesStreamed() +
                          d.instanceBytes;
    gl::BindVertexArray(0);
    gl::UseProgram(0);
}

}  // namespace fg
