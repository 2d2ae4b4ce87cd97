#include "scenes/TractorPaint.h"

#include <cmath>
#include <string>

#include "platform/graphics/Texture.h"

namespace fg::scenes {

Color hsv(float h, float s, float v) {
    h = h - std::floor(h);
    const float c = v * s;
    const float hp = h * 6;
    const float x = c * (1 - std::fabs(std::fmod(hp, 2.0f) - 1));
    float r = 0, g = 0, b = 0;
    switch (static_cast<int>(hp) % 6) {
        case 0:
            r = c, g = x;
            break;
        case 1:
            r = x, g = c;
            break;
        case 2:
            g = c, b = x;
            break;
        case 3:
            g = x, b = c;
            break;
        case 4:
            r = x, b = c;
            break;
        default:
            r = c, b = x;
            break;
    }
    const float m = v - c;
    return {r + m, g + m, b + m, 1};
}

/// Tractor k's paint: its own hue (odd tractors darker, so neighbours differ twice over),
/// a little grain, and a light stripe along the flank.
std::shared_ptr<Texture2D> bodyTexture(int k) {
    const float hue = static_cast<float>(k) / static_cast<float>(20);
    const Color paint = hsv(hue, 0.8f, k % 2 == 0 ? 0.9f : 0.6f);
    const Color stripe = hsv(hue, 0.25f, 1.0f);
    // Painted when first drawn or read: most of the twenty are never on screen.
    auto tex = Texture2D::painted(64, 64, [paint, stripe, k](Texture2D& t) {
        t.paintNoise(paint, 0.12f, 1000u + static_cast<uint32_t>(k));
        for (int y = 38; y < 44; ++y) {
            for (int x = 0; x < t.width(); ++x) {
                t.setPixel(x, y, stripe);
            }
        }
    });
    tex->name = "tractor body " + std::to_string(k);
    return tex;
}

std::vector<std::shared_ptr<Texture2D>> tractorTextures() {
    std::vector<std::shared_ptr<Texture2D>> out;
    for (int k = 0; k < 20; ++k) {
        out.push_back(bodyTexture(k));
    }
    return out;
}

}  // namespace fg::scenes
