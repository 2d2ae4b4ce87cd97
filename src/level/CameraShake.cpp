#include "level/CameraShake.h"

#include "platform/core/Random.h"

namespace fg {

FG_REFLECT(CameraShake, b) {
    b.field("_shakeIntensity", &CameraShake::_shakeIntensity);
    b.field("_shakeDecay", &CameraShake::_shakeDecay);
    b.field("_initializeShake", &CameraShake::_initializeShake);
    b.op("shakeCamera", &CameraShake::shakeCamera);
}

namespace {

/// A point spread evenly inside the unit ball, by rejection from the enclosing cube.
Vec3 insideUnitSphere(Random& rng) {
    for (;;) {
        const Vec3 p{rng.rangef(-1, 1), rng.rangef(-1, 1), rng.rangef(-1, 1)};
        if (p.sqrLength() <= 1) {
            return p;
        }
    }
}

}  // namespace

void CameraShake::shakeCamera(float amount) {
    _orignalPosition = transform().position();
    _orignalRotation = transform().rotation();
    _initializeShake = amount;
}

void CameraShake::update() {
    Transform& t = transform();
    if (_initializeShake > 0) {
        Random& rng = random();
        t.setPosition(_orignalPosition + insideUnitSphere(rng) * _shakeIntensity);
        // Each component jitters on its own draw, as the shake has always looked.
        const float r = _shakeIntensity;
        const Quat q = _orignalRotation;
        const float dx = rng.rangef(-r, r) * 0.2f;
        const float dy = rng.rangef(-r, r) * 0.2f;
        const float dz = rng.rangef(-r, r) * 0.2f;
        const float dw = rng.rangef(-r, r) * 0.2f;
        t.setRotation(Quat{q.x + dx, q.y + dy, q.z + dz, q.w + dw});
        _initializeShake -= _shakeDecay;
        // Counting down in floats leaves crumbs (1 - 5 x 0.2 comes out at 1.5e-8, not 0)
        // that would add a frame to a shake meant to last ceil(amount / decay) frames.
        if (_initializeShake > 0 && _initializeShake < _shakeDecay * 1e-3f) {
            _initializeShake = 0;
        }
    } else {
        t.setLocalPosition(Vec3::zero());
        t.setLocalRotation(Quat::identity());
    }
}

}  // namespace fg
