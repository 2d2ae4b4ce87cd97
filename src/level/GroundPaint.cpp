#include "level/GroundPaint.h"

#include <algorithm>
#include <cmath>

#include "platform/Texture.h"

namespace fg::paint {

uint8_t darkened(uint8_t value, bool alpha) {
    const Color old = toColor(Color32{value, value, value, value});
    const float target = alpha ? 1.0f : 0.0f;
    const float v = old.r + (target - old.r) * 0.33f;
    return toColor32(Color{v, v, v, v}).r;
}

void darkenLevel(Texture2D& texture, int level) {
    const int w = texture.mipWidth(level);
    const int h = texture.mipHeight(level);
    if (w <= 0 || h <= 0) {
        return;
    }
    uint8_t rgb[256];
    uint8_t a[256];
    for (int v = 0; v < 256; ++v) {
        rgb[v] = darkened(static_cast<uint8_t>(v), false);
        a[v] = darkened(static_cast<uint8_t>(v), true);
    }
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            Color32 c = texture.getPixel32(x, y, level);
            texture.setPixel32(x, y, {rgb[c.r], rgb[c.g], rgb[c.b], a[c.a]}, level);
        }
    }
}

void texelAt(const Texture2D& texture, Vec2 uv, int& x, int& y) {
    x = static_cast<int>(uv.x * static_cast<float>(texture.width()));
    y = static_cast<int>(uv.y * static_cast<float>(texture.height()));
}

void paintFrame(Texture2D& texture, Vec2 uv, int mipmapCount) {
    const int levels = std::min({mipmapCount, kDarkenLevels, texture.mipmapCount()});
    for (int m = 0; m < levels; ++m) {
        darkenLevel(texture, m);
    }
    int x = 0;
    int y = 0;
    texelAt(texture, uv, x, y);
    // Outside coordinates follow the wrap mode, so the write stays on the texture.
    texture.setPixel32(x, y, {0, 0, 0, 255});
    texture.apply(true);
}

}  // namespace fg::paint
