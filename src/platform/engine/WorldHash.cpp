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

/// FNV-1a over the bytes fed to it, with a separator after every field so that "ab"+"c"
/// and "a"+"bc" differ.
class Digest {
public:
    void bytes(const void* data, size_t n) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < n; ++i) {
            h_ ^= p[i];
            h_ *= 1099511628211ull;
        }
    }
    void text(std::string_view s) {
        integer(static_cast<int64_t>(s.size()));
        bytes(s.data(), s.size());
    }
    void integer(int64_t v) {
        unsigned char b[8];
        for (int i = 0; i < 8; ++i) {
            b[i] = static_cast<unsigned char>(static_cast<uint64_t>(v) >> (8 * i));
        }
        bytes(b, sizeof b);
    }
    /// `v` in steps of `unit`, so that the last bits of a float (and -0) do not count.
    void rounded(float v, double unit) {
        if (!std::isfinite(v)) {
            integer(std::isnan(v) ? INT64_MIN : (v > 0 ? INT64_MAX : INT64_MIN + 1));
            return;
        }
        integer(std::llround(static_cast<double>(v) / unit));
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
            int64_t hundredths = std::llround(static_cast<double>(a) * 100.0) % 36000;
            integer(hundredths < 0 ? hundredths + 36000 : hundredths);
        }
    }
    uint64_t value() const { return h_; }

private:
    uint64_t h_ = 14695981039346656037ull;
};

void hashObject(Digest& d, const GameObject& o) {
    d.text(o.name());
    d.integer(o.activeSelf() ? 1 : 0);
    d.integer(o.activeInHierarchy() ? 1 : 0);
    d.millimetres(o.transform().position());
    d.angles(o.transform().eulerAngles());
    if (const Rigidbody* body = o.getComponent<Rigidbody>()) {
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
