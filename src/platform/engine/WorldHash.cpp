#include "platform/engine/WorldHash.h"

#include <cmath>
#include <cstring>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/engine/Engine.h"
#include "platform/physics/Physics.h"
#include "platform/store/Store.h"

namespace fg {

namespace {

/// A digest of 64-bit words, one multiply each (the whole tree of a farm level is hashed
/// every second of a recording), mixed thoroughly at the end. Text goes in with its length,
/// so that "ab"+"c" and "a"+"bc" differ.
/// The whole number nearest to `x` (halves up); `x` is finite.
int64_t nearest(double x) {
    const double r = std::floor(x + 0.5);
    // Far beyond any place or speed in the game: pinned rather than overflowing.
    return r >= 9.2e18 ? INT64_MAX : r <= -9.2e18 ? INT64_MIN : static_cast<int64_t>(r);
}

class Digest {
public:
    void integer(int64_t v) {
        h_ = (((h_ << 5) | (h_ >> 59)) ^ static_cast<uint64_t>(v)) * 0x9e3779b97f4a7c15ull;
    }
    void text(std::string_view s) {
        integer(static_cast<int64_t>(s.size()));
        size_t i = 0;
        for (; i + 8 <= s.size(); i += 8) {
            uint64_t w = 0;
            std::memcpy(&w, s.data() + i, 8);
            integer(static_cast<int64_t>(w));
        }
        uint64_t rest = 0;
        for (size_t k = 0; i + k < s.size(); ++k) {
            rest |= static_cast<uint64_t>(static_cast<unsigned char>(s[i + k])) << (8 * k);
        }
        integer(static_cast<int64_t>(rest));
    }
    /// `v` in steps of `unit`, so that the last bits of a float (and -0) do not count.
    void rounded(float v, double unit) {
        if (!std::isfinite(v)) {
            integer(std::isnan(v) ? INT64_MIN : (v > 0 ? INT64_MAX : INT64_MIN + 1));
            return;
        }
        integer(nearest(static_cast<double>(v) / unit));
    }
    void millimetres(Vec3 v) {
        rounded(v.x, 1e-3);
        rounded(v.y, 1e-3);
        rounded(v.z, 1e-3);
    }
    /// A rotation as its angles in hundredths of a degree, 360 folded onto 0.
    void angles(Vec3 degrees) {
        for (float a : {degrees.x, degrees.y, degrees.z}) {
            if (!std::isfinite(a)) {
                rounded(a, 1);
                continue;
            }
            int64_t hundredths = nearest(static_cast<double>(a) * 100.0) % 36000;
            integer(hundredths < 0 ? hundredths + 36000 : hundredths);
        }
    }
    uint64_t value() const {
        uint64_t x = h_;  // the final mix of MurmurHash3: every bit reaches every bit
        x ^= x >> 33;
        x *= 0xff51afd7ed558ccdull;
        x ^= x >> 33;
        x *= 0xc4ceb9fe1a85ec53ull;
        x ^= x >> 33;
        return x;
    }

private:
    uint64_t h_ = 0x243f6a8885a308d3ull;
};

/// The object's rigid body, if it has a live one (a body is of one final class, so its
/// class table tells it without a cast).
const Rigidbody* bodyOf(const GameObject& o) {
    for (const auto& c : o.components()) {
        if (&c->classInfo() == &Rigidbody::staticClassInfo() && c->alive()) {
            return static_cast<const Rigidbody*>(c.get());
        }
    }
    return nullptr;
}

void hashObject(Digest& d, const GameObject& o) {
    d.text(o.name());
    d.integer(o.activeSelf() ? 1 : 0);
    d.integer(o.activeInHierarchy() ? 1 : 0);
    d.millimetres(o.transform().position());
    const Quat q = o.transform().rotation();
    // Most objects are not turned at all: their angles need no trigonometry.
    d.angles(q.x == 0 && q.y == 0 && q.z == 0 && q.w == 1 ? Vec3{} : q.eulerAngles());
    if (const Rigidbody* body = bodyOf(o)) {
        // Metres per second to the millimetre, turning in hundredths of a degree a second.
        d.integer(2);
        d.millimetres(body->velocity());
        const Vec3 w = body->angularVelocity();
        const float toDegrees = 57.29577951308232f;
        d.rounded(w.x * toDegrees, 1e-2);
        d.rounded(w.y * toDegrees, 1e-2);
        d.rounded(w.z * toDegrees, 1e-2);
    }
    int live = 0;
    for (const GameObject* c : o.children()) {
        live += c->alive() ? 1 : 0;
    }
    d.integer(live);
    for (const GameObject* c : o.children()) {
        if (c->alive()) {
            hashObject(d, *c);
        }
    }
}

}  // namespace

uint64_t worldHash(Engine& engine) {
    Digest d;
    const Scene& scene = engine.activeScene();
    d.text(scene.name());
    for (const GameObject* root : scene.roots()) {
        if (root->alive()) {
            hashObject(d, *root);
        }
    }
    d.text("store");
    for (const Store::Entry& e : engine.store().entries()) {
        d.text(e.key);
        if (e.isString) {
            d.integer(1);
            d.text(e.stringValue);
        } else {
            d.integer(0);
            d.integer(e.intValue);
        }
    }
    return d.value();
}

std::string hashHex(uint64_t hash) {
    static const char* digits = "0123456789abcdef";
    std::string out(16, '0');
    for (int i = 15; i >= 0; --i) {
        out[static_cast<size_t>(i)] = digits[hash & 0xf];
        hash >>= 4;
    }
    return out;
}

std::optional<uint64_t> parseHashHex(std::string_view text) {
    if (text.empty() || text.size() > 16) {
        return std::nullopt;
    }
    uint64_t v = 0;
    for (char ch : text) {
        int digit = -1;
        if (ch >= '0' && ch <= '9') {
            digit = ch - '0';
        } else if (ch >= 'a' && ch <= 'f') {
            digit = ch - 'a' + 10;
        } else if (ch >= 'A' && ch <= 'F') {
            digit = ch - 'A' + 10;
        }
        if (digit < 0) {
            return std::nullopt;
        }
        v = (v << 4) | static_cast<uint64_t>(digit);
    }
    return v;
}

}  // namespace fg
