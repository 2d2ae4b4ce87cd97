/*
 * Stores RGBA8 pixels per mip level and tracks which of them changed. Access to the pixels first
 * goes through makePixels(), which runs a waiting painter, so levels_ may be empty until then.
 * Writes to level 0 grow a dirty rectangle and writes to other levels set a flag; generateMips()
 * uses both to decide what to rebuild and then clears them. apply() does that rebuild if asked and
 * raises the version.
 */
#include "platform/graphics/Texture.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace fg {

namespace {

// Counts from 1, so 0 is not handed out first. The atomic increment gives textures created on
// different threads different numbers.
uint64_t nextUid() {
    static std::atomic<uint64_t> counter{1};
    return counter.fetch_add(1);
}

// Rounds to nearest rather than cutting off: 0.5 becomes 127.5 and is stored as 128.
uint8_t toByte(float v) {
    return static_cast<uint8_t>(std::lround(clampf(v, 0.0f, 1.0f) * 255.0f));
}

/// Texels [x0, x1) of a row of the next level from two rows (r0, r1) of the level above,
/// each a whole 2 x 2 block: the rounded average per channel.
void halveRow(const uint8_t* __restrict r0, const uint8_t* __restrict r1, uint8_t* __restrict out,
              int x0, int x1) {
    int x = x0;
#if defined(__SSE2__)
    // Four texels at a time: vertical sums of the eight above them as 16-bit lanes, then
    // the two of each pair added by swapping the halves of each register.
    const __m128i zero = _mm_setzero_si128();
    const __m128i two = _mm_set1_epi16(2);
    // x counts texels of the smaller level. Each one covers two source texels of 4 bytes, hence x
    // * 8 for reading and x * 4 for writing; one pass reads 32 bytes from each row.
    for (; x + 4 <= x1; x += 4) {
        const uint8_t* p0 = r0 + static_cast<size_t>(x) * 8;
        const uint8_t* p1 = r1 + static_cast<size_t>(x) * 8;
        const __m128i a0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p0));
        const __m128i a1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p0 + 16));
        const __m128i b0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p1));
        const __m128i b1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p1 + 16));
        auto pairs = [zero](__m128i a, __m128i b, bool high) {
            const __m128i s =
                high ? _mm_add_epi16(_mm_unpackhi_epi8(a, zero), _mm_unpackhi_epi8(b, zero))
                     : _mm_add_epi16(_mm_unpacklo_epi8(a, zero), _mm_unpacklo_epi8(b, zero));
            // Swapping the 64-bit halves puts the right texel's sums over the left one's, so the
            // low half of the result holds the full 2 x 2 sum for the four channels. The high half
            // repeats it and is dropped by the unpack below.
            return _mm_add_epi16(s, _mm_shuffle_epi32(s, _MM_SHUFFLE(1, 0, 3, 2)));
        };
        // Adding 2 before the shift by 2 rounds exactly as the scalar loop does. The largest value
        // is 4 * 255 + 2 = 1022, which fits a 16-bit lane, and after the shift it is at most 255,
        // so the pack loses nothing.
        const __m128i q0 = _mm_srli_epi16(
            _mm_add_epi16(_mm_unpacklo_epi64(pairs(a0, b0, false), pairs(a0, b0, true)), two), 2);
        const __m128i q1 = _mm_srli_epi16(
            _mm_add_epi16(_mm_unpacklo_epi64(pairs(a1, b1, false), pairs(a1, b1, true)), two), 2);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + static_cast<size_t>(x) * 4),
                         _mm_packus_epi16(q0, q1));
    }
#endif
    // Takes the texels left over from the groups of four, or the whole range without SSE2. Values
    // 10, 20, 30 and 41 sum to 101, and (101 + 2) / 4 gives 25.
    for (; x < x1; ++x) {
        const size_t a = static_cast<size_t>(x) * 8;
        uint8_t* __restrict o = out + static_cast<size_t>(x) * 4;
        for (size_t ch = 0; ch < 4; ++ch) {
            const unsigned sum =
                static_cast<unsigned>(r0[a + ch]) + r0[a + 4 + ch] + r1[a + ch] + r1[a + 4 + ch];
            o[ch] = static_cast<uint8_t>((sum + 2) / 4);
        }
    }
}

int wrapCoord(int v, int size, WrapMode mode) {
    if (mode == WrapMode::Clamp) {
        return std::clamp(v, 0, size - 1);
    }
    // The remainder in C++ keeps the sign of v, so negative results are moved up by one size: with
    // size 8, -1 gives -1 and then 7.
    int r = v % size;
    return r < 0 ? r + size : r;
}

// A hash of a lattice point, for value noise that repeats with the texture.
float latticeValue(int x, int y, uint32_t seed) {
    // Unsigned arithmetic, so the products wrap around by definition instead of overflowing a
    // signed int.
    uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u +
                 seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    // The low 24 bits fit a float exactly, and dividing by their maximum gives a value from 0 to
    // 1, both ends included.
    return static_cast<float>(h & 0xffffff) / static_cast<float>(0xffffff);
}

float smoothNoise(float x, float y, int period, uint32_t seed) {
    int x0 = static_cast<int>(std::floor(x));
    int y0 = static_cast<int>(std::floor(y));
    float fx = x - static_cast<float>(x0);
    float fy = y - static_cast<float>(y0);
    // Lattice coordinates wrap at the period, so the last cell blends back into the first: with
    // period 8, the right neighbour of column 7 is column 0.
    auto at = [&](int ix, int iy) {
        return latticeValue(((ix % period) + period) % period, ((iy % period) + period) % period,
                            seed);
    };
    // Eases the blend weight so that its slope is zero at the lattice points, which hides the cell
    // borders. A fraction of 0.25 becomes 0.0625 * 2.5 = 0.15625.
    float sx = fx * fx * (3 - 2 * fx);
    float sy = fy * fy * (3 - 2 * fy);
    float a = at(x0, y0) + (at(x0 + 1, y0) - at(x0, y0)) * sx;
    float b = at(x0, y0 + 1) + (at(x0 + 1, y0 + 1) - at(x0, y0 + 1)) * sx;
    return a + (b - a) * sy;
}

}  // namespace

Color32 toColor32(Color c) {
    return {toByte(c.r), toByte(c.g), toByte(c.b), toByte(c.a)};
}

Color toColor(Color32 c) {
    return {static_cast<float>(c.r) / 255.0f, static_cast<float>(c.g) / 255.0f,
            static_cast<float>(c.b) / 255.0f, static_cast<float>(c.a) / 255.0f};
}

namespace {

// Counts halvings of the longer side until it reaches 1, plus level 0: 8 x 2 goes 8, 4, 2, 1 and
// has 4 levels. The division rounds down, so 5 goes 5, 2, 1 and has 3.
int mipLevels(int width, int height, bool mipChain) {
    int count = 1;
    if (mipChain) {
        int largest = std::max(width, height);
        while (largest > 1) {
            largest /= 2;
            ++count;
        }
    }
    return count;
}

}  // namespace

// The sizes are raised to at least 1 before mipCount_ is worked out from them; this relies on the
// members being declared in that order. All levels start out opaque black and so agree with each
// other, which is why nothing is marked dirty.
Texture2D::Texture2D(int width, int height, bool mipChain)
    : width_(std::max(1, width)),
      height_(std::max(1, height)),
      mipCount_(mipLevels(width_, height_, mipChain)),
      uid_(nextUid()) {
    allocate();
}

// Sets the sizes and the mip count but allocates no pixels, so width(), height() and the mip sizes
// can be asked without running the painter.
Texture2D::Texture2D(Deferred, int width, int height, std::function<void(Texture2D&)> paint)
    : width_(std::max(1, width)),
      height_(std::max(1, height)),
      mipCount_(mipLevels(width_, height_, true)),
      paint_(std::make_shared<const std::function<void(Texture2D&)>>(std::move(paint))),
      uid_(nextUid()) {}

// A copy is a new texture to the renderer, with its own uid and the version back at 1. An
// unfinished state comes along: the dirty area still waits for its mip rebuild, and a painter that
// has not run yet will run separately for each copy.
Texture2D::Texture2D(const Texture2D& other)
    : name(other.name),
      wrapMode(other.wrapMode),
      filterMode(other.filterMode),
      width_(other.width_),
      height_(other.height_),
      mipCount_(other.mipCount_),
      levels_(other.levels_),
      paint_(other.paint_),
      version_(1),
      uid_(nextUid()),
      dirtyX0_(other.dirtyX0_),
      dirtyY0_(other.dirtyY0_),
      dirtyX1_(other.dirtyX1_),
      dirtyY1_(other.dirtyY1_),
      mipsTouched_(other.mipsTouched_) {}

// Unlike the copy constructor, this keeps the uid and raises the version, because the same texture
// now has other contents to upload. Assigning a texture to itself changes nothing, the version
// included.
Texture2D& Texture2D::operator=(const Texture2D& other) {
    if (this != &other) {
        name = other.name;
        wrapMode = other.wrapMode;
        filterMode = other.filterMode;
        width_ = other.width_;
        height_ = other.height_;
        mipCount_ = other.mipCount_;
        levels_ = other.levels_;
        dirtyX0_ = other.dirtyX0_;
        dirtyY0_ = other.dirtyY0_;
        dirtyX1_ = other.dirtyX1_;
        dirtyY1_ = other.dirtyY1_;
        mipsTouched_ = other.mipsTouched_;
        paint_ = other.paint_;
        ++version_;
    }
    return *this;
}

void Texture2D::allocate() const {
    levels_.resize(static_cast<size_t>(mipCount_));
    for (int l = 0; l < mipCount_; ++l) {
        auto& level = levels_[static_cast<size_t>(l)];
        level.assign(static_cast<size_t>(mipWidth(l)) * static_cast<size_t>(mipHeight(l)) * 4, 0);
        // Every fourth byte starting at 3 is alpha, so this turns the zeroed pixels opaque.
        for (size_t i = 3; i < level.size(); i += 4) {
            level[i] = 255;
        }
    }
}

void Texture2D::paintNow() const {
    // Taken first: the painter reads and writes pixels through the usual calls.
    auto paint = std::move(paint_);
    // With paint_ null, makePixels() does nothing, so the painter's own pixel calls do not start
    // the painting again.
    paint_.reset();
    allocate();
    auto& self = const_cast<Texture2D&>(*this);
    (*paint)(self);
    // Rebuilds the mips from the area the painter marked. It calls generateMips() rather than
    // apply(), so making the pixels does not raise the version by itself.
    self.generateMips();
}

int Texture2D::mipWidth(int level) const {
    if (level < 0 || level >= mipmapCount()) {
        return 0;
    }
    // The shorter side reaches zero first and is held at 1: the levels of an 8 x 2 texture are 8 x
    // 2, 4 x 1, 2 x 1 and 1 x 1.
    return std::max(1, width_ >> level);
}

int Texture2D::mipHeight(int level) const {
    if (level < 0 || level >= mipmapCount()) {
        return 0;
    }
    return std::max(1, height_ >> level);
}

// Byte offset of a texel after wrapping. The level has to exist, since a missing one has size 0
// and nothing to wrap into; callers check that first. In a level 8 wide, (3, 2) is texel 19 and
// byte 76.
size_t Texture2D::index(int x, int y, int level) const {
    int w = mipWidth(level);
    int h = mipHeight(level);
    x = wrapCoord(x, w, wrapMode);
    y = wrapCoord(y, h, wrapMode);
    return (static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4;
}

Color32 Texture2D::getPixel32(int x, int y, int level) const {
    // Comes before the lookup because levels_ has no entries while a painter is still waiting.
    makePixels();
    if (level < 0 || level >= mipmapCount()) {
        return {0, 0, 0, 255};
    }
    const uint8_t* p = &levels_[static_cast<size_t>(level)][index(x, y, level)];
    return {p[0], p[1], p[2], p[3]};
}

// Grows the dirty rectangle to take in one texel of level 0; x and y must already be wrapped.
// Writing (3, 5) and then (10, 2) gives [3, 11) x [2, 6), which also covers texels between them
// that did not change.
void Texture2D::touch(int level, int x, int y) {
    if (level > 0) {
        mipsTouched_ = true;
        return;
    }
    // An empty rectangle is replaced rather than extended, otherwise its zeros would pull the area
    // to the origin.
    if (dirtyX1_ <= dirtyX0_ || dirtyY1_ <= dirtyY0_) {
        dirtyX0_ = x;
        dirtyY0_ = y;
        dirtyX1_ = x + 1;
        dirtyY1_ = y + 1;
        return;
    }
    dirtyX0_ = std::min(dirtyX0_, x);
    dirtyY0_ = std::min(dirtyY0_, y);
    dirtyX1_ = std::max(dirtyX1_, x + 1);
    dirtyY1_ = std::max(dirtyY1_, y + 1);
}

void Texture2D::touchAll(int level) {
    if (level > 0) {
        mipsTouched_ = true;
        return;
    }
    dirtyX0_ = 0;
    dirtyY0_ = 0;
    dirtyX1_ = width_;
    dirtyY1_ = height_;
}

void Texture2D::setPixel32(int x, int y, Color32 c, int level) {
    makePixels();
    if (level < 0 || level >= mipmapCount()) {
        return;
    }
    const size_t at = index(x, y, level);
    const int w = mipWidth(level);
    // Recovers the wrapped coordinates from the byte offset, as the caller's x and y may lie
    // outside the level. At a width of 8, offset 76 is texel 19, which is column 3 of row 2.
    touch(level, static_cast<int>((at / 4) % static_cast<size_t>(w)),
          static_cast<int>((at / 4) / static_cast<size_t>(w)));
    uint8_t* p = &levels_[static_cast<size_t>(level)][at];
    p[0] = c.r;
    p[1] = c.g;
    p[2] = c.b;
    p[3] = c.a;
}

Color Texture2D::getPixel(int x, int y, int level) const {
    return toColor(getPixel32(x, y, level));
}

void Texture2D::setPixel(int x, int y, Color c, int level) {
    setPixel32(x, y, toColor32(c), level);
}

std::vector<Color> Texture2D::getPixels(int level) const {
    makePixels();
    std::vector<Color> out;
    if (level < 0 || level >= mipmapCount()) {
        return out;
    }
    const auto& bytes = levels_[static_cast<size_t>(level)];
    out.reserve(bytes.size() / 4);
    for (size_t i = 0; i < bytes.size(); i += 4) {
        out.push_back(toColor({bytes[i], bytes[i + 1], bytes[i + 2], bytes[i + 3]}));
    }
    return out;
}

bool Texture2D::setPixels(const std::vector<Color>& pixels, int level) {
    makePixels();
    if (level < 0 || level >= mipmapCount()) {
        return false;
    }
    auto& bytes = levels_[static_cast<size_t>(level)];
    // Checked before touchAll(), so a refused call leaves the dirty state alone too.
    if (pixels.size() * 4 != bytes.size()) {
        return false;
    }
    touchAll(level);
    for (size_t i = 0; i < pixels.size(); ++i) {
        Color32 c = toColor32(pixels[i]);
        bytes[i * 4] = c.r;
        bytes[i * 4 + 1] = c.g;
        bytes[i * 4 + 2] = c.b;
        bytes[i * 4 + 3] = c.a;
    }
    return true;
}

const uint8_t* Texture2D::data(int level) const {
    makePixels();
    if (level < 0 || level >= mipmapCount()) {
        return nullptr;
    }
    return levels_[static_cast<size_t>(level)].data();
}

uint8_t* Texture2D::mutableData(int level) {
    makePixels();
    if (level < 0 || level >= mipmapCount()) {
        return nullptr;
    }
    // The level is marked now, before the caller writes. A pointer kept past the next mip rebuild
    // is no longer tracked, so ask for it again before writing more.
    touchAll(level);
    return levels_[static_cast<size_t>(level)].data();
}

// Reads level l - 1, so l must be at least 1 and the level before it must already be up to date.
void Texture2D::downsample(int l, int x0, int y0, int x1, int y1) {
    const auto& src = levels_[static_cast<size_t>(l - 1)];
    auto& dst = levels_[static_cast<size_t>(l)];
    const int sw = mipWidth(l - 1);
    const int sh = mipHeight(l - 1);
    const int dw = mipWidth(l);
    const size_t srcRow = static_cast<size_t>(sw) * 4;
    // A level that is already 1 wide (or high) only halves along the other axis.
    const bool pairs = sw >= 2 * dw;
    for (int y = y0; y < y1; ++y) {
        // Separate levels never overlap; saying so lets the compiler keep values in registers.
        const uint8_t* __restrict r0 = &src[static_cast<size_t>(std::min(2 * y, sh - 1)) * srcRow];
        const uint8_t* __restrict r1 =
            &src[static_cast<size_t>(std::min(2 * y + 1, sh - 1)) * srcRow];
        uint8_t* __restrict out = &dst[(static_cast<size_t>(y) * static_cast<size_t>(dw)) * 4];
        if (pairs) {
            halveRow(r0, r1, out, x0, x1);
            continue;
        }
        for (int x = x0; x < x1; ++x) {
            const size_t a = static_cast<size_t>(std::min(2 * x, sw - 1)) * 4;
            const size_t b = static_cast<size_t>(std::min(2 * x + 1, sw - 1)) * 4;
            uint8_t* o = out + static_cast<size_t>(x) * 4;
            for (size_t ch = 0; ch < 4; ++ch) {
                const unsigned sum =
                    static_cast<unsigned>(r0[a + ch]) + r0[b + ch] + r1[a + ch] + r1[b + ch];
                o[ch] = static_cast<uint8_t>((sum + 2) / 4);
            }
        }
    }
}

void Texture2D::generateMips() {
    int x0 = dirtyX0_, y0 = dirtyY0_, x1 = dirtyX1_, y1 = dirtyY1_;
    // A rebuild overwrites levels 1 and up from level 0, so pixels written directly into a mip
    // level last only while apply() is called with false.
    if (mipsTouched_) {
        x0 = 0;
        y0 = 0;
        x1 = width_;
        y1 = height_;
    }
    // Walks down level by level, since each one is made from the one before, and shrinks the
    // rectangle on the way. A change to column 5 of 8 is [5, 6), then [2, 3), [1, 2) and [0, 1).
    for (int l = 1; l < mipmapCount() && x1 > x0 && y1 > y0; ++l) {
        // The texels of this level above the changed ones of the level before.
        // An odd level's last column (or row) has no texel below it: clamp to the level.
        x0 = std::min(x0 / 2, mipWidth(l) - 1);
        y0 = std::min(y0 / 2, mipHeight(l) - 1);
        x1 = std::min((x1 + 1) / 2, mipWidth(l));
        y1 = std::min((y1 + 1) / 2, mipHeight(l));
        x1 = std::max(x1, x0 + 1);
        y1 = std::max(y1, y0 + 1);
        downsample(l, x0, y0, x1, y1);
    }
    dirtyX0_ = dirtyY0_ = dirtyX1_ = dirtyY1_ = 0;
    mipsTouched_ = false;
}

void Texture2D::apply(bool updateMipmaps) {
    makePixels();
    // Without the rebuild the dirty area stays recorded, and a later apply() with mipmaps still
    // covers it.
    if (updateMipmaps) {
        generateMips();
    }
    ++version_;
}

std::shared_ptr<Texture2D> Texture2D::solid(int width, int height, Color c) {
    auto t = std::make_shared<Texture2D>(width, height);
    Color32 c32 = toColor32(c);
    // The loops ask the texture for its size because the constructor may have raised the one
    // passed in.
    for (int y = 0; y < t->height(); ++y) {
        for (int x = 0; x < t->width(); ++x) {
            t->setPixel32(x, y, c32);
        }
    }
    t->apply();
    return t;
}

std::shared_ptr<Texture2D> Texture2D::checker(int width, int height, Color a, Color b, int cell) {
    auto t = std::make_shared<Texture2D>(width, height);
    // Keeps the divisions below away from zero.
    cell = std::max(1, cell);
    Color32 ca = toColor32(a);
    Color32 cb = toColor32(b);
    for (int y = 0; y < t->height(); ++y) {
        for (int x = 0; x < t->width(); ++x) {
            // The sum of the cell's column and row picks the colour. With cells of 4, (5, 0) gives
            // 1 + 0, which is odd, so cb; (5, 5) gives 1 + 1, which is even, so ca.
            t->setPixel32(x, y, ((x / cell + y / cell) % 2 == 0) ? ca : cb);
        }
    }
    t->apply();
    return t;
}

void Texture2D::paintNoise(Color base, float amount, uint32_t seed) {
    amount = clampf(amount, 0.0f, 1.0f);
    // Two octaves whose lattice divides the texture, so it tiles without a seam.
    const int coarse = 8;
    const int fine = 32;
    for (int y = 0; y < height(); ++y) {
        for (int x = 0; x < width(); ++x) {
            float u = static_cast<float>(x) / static_cast<float>(width());
            float v = static_cast<float>(y) / static_cast<float>(height());
            // The weights add up to 1, so n stays within 0..1. The second octave uses another seed
            // so that it does not repeat the first one's lattice values.
            float n = 0.65f * smoothNoise(u * coarse, v * coarse, coarse, seed) +
                      0.35f * smoothNoise(u * fine, v * fine, fine, seed + 1);
            // Turns n into a brightness factor from 1 - amount to 1 + amount: n = 0.75 with amount
            // 0.4 gives 1.2. Results above 1 are clamped when the pixel is stored, and alpha is
            // not scaled.
            float k = 1.0f + (n - 0.5f) * 2.0f * amount;
            setPixel(x, y, {base.r * k, base.g * k, base.b * k, base.a});
        }
    }
}

std::shared_ptr<Texture2D> Texture2D::noise(int width, int height, Color base, float amount,
                                            uint32_t seed) {
    // The values are captured by copy because the painter runs after this call has returned. It
    // paints the texture it is handed, so a copied texture fills its own pixels.
    return painted(width, height,
                   [base, amount, seed](Texture2D& t) { t.paintNoise(base, amount, seed); });
}

std::shared_ptr<Texture2D> Texture2D::painted(int width, int height,
                                              std::function<void(Texture2D&)> paint) {
    // make_shared cannot reach the private constructor.
    return std::shared_ptr<Texture2D>(new Texture2D(Deferred{}, width, height, std::move(paint)));
}

}  // namespace fg
