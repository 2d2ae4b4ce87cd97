#include "level/GroundPaint.h"

#include <algorithm>
#include <cmath>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/graphics/Texture.h"

namespace fg::paint {

uint8_t darkened(uint8_t value, bool alpha) {
    const Color old = toColor(Color32{value, value, value, value});
    const float target = alpha ? 1.0f : 0.0f;
    const float v = old.r + (target - old.r) * 0.33f;
    return toColor32(Color{v, v, v, v}).r;
}

namespace {

// The darkening in 8-bit integers, equal to the float blend above for every byte value
// (the tests check all 256 of both kinds): out = (v x 171 + (v x 135 >> 8) + bias) >> 8,
// with a bias of 127 for colour and 21671 for alpha, which moves up towards 255. Every
// step fits 16 bits, so the compiler can work many bytes at once.
constexpr unsigned kColourBias = 127;
constexpr unsigned kAlphaBias = 21671;

inline uint8_t darkenByte(unsigned v, unsigned bias) {
    const unsigned t = v * 171u + ((v * 135u) >> 8) + bias;
    return static_cast<uint8_t>(t >> 8);
}

/// Blocks of 16 pixels; the bias of each byte repeats every four.
constexpr size_t kBlock = 64;

struct Biases {
    uint16_t b[kBlock];
    constexpr Biases() : b{} {
        for (size_t i = 0; i < kBlock; ++i) {
            b[i] = static_cast<uint16_t>(i % 4 == 3 ? kAlphaBias : kColourBias);
        }
    }
};
constexpr Biases kBiases;

void darkenBytes(uint8_t* __restrict bytes, size_t n) {
    size_t i = 0;
#if defined(__SSE2__)
    // The same blend as a 16-bit multiply-high: with the byte in the high half of a lane,
    // ((v << 8) x k) >> 16, then the bias and >> 8 (k 43911 for colour, 43909 for alpha).
    const __m128i zero = _mm_setzero_si128();
    const __m128i k =
        _mm_setr_epi16(-21625, -21625, -21625, -21627, -21625, -21625, -21625, -21627);
    const __m128i bias = _mm_setr_epi16(127, 127, 127, 21671, 127, 127, 127, 21671);
    for (; i + 16 <= n; i += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + i));
        const __m128i lo =
            _mm_srli_epi16(_mm_add_epi16(_mm_mulhi_epu16(_mm_unpacklo_epi8(zero, v), k), bias), 8);
        const __m128i hi =
            _mm_srli_epi16(_mm_add_epi16(_mm_mulhi_epu16(_mm_unpackhi_epi8(zero, v), k), bias), 8);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(bytes + i), _mm_packus_epi16(lo, hi));
    }
#endif
    for (; i + kBlock <= n; i += kBlock) {
        uint8_t* __restrict p = bytes + i;
        for (size_t j = 0; j < kBlock; ++j) {
            const uint16_t v = p[j];
            const uint16_t t = static_cast<uint16_t>(v * 171u + ((v * 135u) >> 8) + kBiases.b[j]);
            p[j] = static_cast<uint8_t>(t >> 8);
        }
    }
    for (; i < n; ++i) {
        bytes[i] = darkenByte(bytes[i], i % 4 == 3 ? kAlphaBias : kColourBias);
    }
}

}  // namespace

void darkenLevel(Texture2D& texture, int level) {
    uint8_t* bytes = texture.mutableData(level);
    if (!bytes) {
        return;
    }
    darkenBytes(bytes, static_cast<size_t>(texture.mipWidth(level)) *
                           static_cast<size_t>(texture.mipHeight(level)) * 4);
}

void texelAt(const Texture2D& texture, Vec2 uv, int& x, int& y) {
    x = static_cast<int>(uv.x * static_cast<float>(texture.width()));
    y = static_cast<int>(uv.y * static_cast<float>(texture.height()));
}

void paintFrame(Texture2D& texture, Vec2 uv, int mipmapCount) {
    const int levels = std::min({mipmapCount, kDarkenLevels, texture.mipmapCount()});
    // Levels 1 and 2 are rebuilt from the darkened level 0 when the texture is applied
    // below, so their own pass would be overwritten unseen: level 0 alone gives the same
    // texture.
    if (levels > 0) {
        darkenLevel(texture, 0);
    }
    int x = 0;
    int y = 0;
    texelAt(texture, uv, x, y);
    // Outside coordinates follow the wrap mode, so the write stays on the texture.
    texture.setPixel32(x, y, {0, 0, 0, 255});
    texture.apply(true);
}

}  // namespace fg::paint
