/*
 * Moves a character's capsule through the world in one call: sweep, stop at the first blocking
 * surface, slide along it with what is left, and repeat. CharacterController::move() hands the
 * motion to the world's moveController(), which writes the Transform and the Bullet object and
 * fills a list of hits. Then move() works out the velocity from the change of position and passes
 * the hits to the object's components. SweepCallback decides which objects and surfaces can block
 * a sweep.
 */
#include "platform/physics/PhysicsCharacter.h"

#include <cmath>

#include "platform/core/World.h"
#include "platform/physics/PhysicsInternal.h"

namespace fg {

namespace physics {

namespace {

// Sweeps allowed per move. Motion still left after the fourth hit is dropped, so a capsule wedged
// in a corner may travel less than asked.
constexpr int kMaxSlides = 4;

struct SweepCallback final : btCollisionWorld::ClosestConvexResultCallback {
    SweepCallback(const btVector3& from, const btVector3& to, const WorldImpl& w,
                  const btCollisionObject* self, btVector3 dir)
        : ClosestConvexResultCallback(from, to), world(w), self(self), dir(dir) {}
    const WorldImpl& world;
    const btCollisionObject* self;
    btVector3 dir;
    // Local shape info of the closest hit, -1 when Bullet gives none; describeHit() uses it to
    // find the collider.
    int shapePart = -1;
    int triangle = -1;

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        return o != self && o->getUserPointer() && o->hasContactResponse() &&
               !(o->getUserIndex2() & kTrigger) &&
               world.layersCollide(self->getUserIndex(), o->getUserIndex());
    }

    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorld) override {
        btVector3 n = normalInWorld ? r.m_hitNormalLocal
                                    : r.m_hitCollisionObject->getWorldTransform().getBasis() *
                                          r.m_hitNormalLocal;
        // Surfaces the capsule is leaving (touching from behind) do not stop it.
        if (n.dot(dir) > -1e-4f || r.m_hitFraction > m_closestHitFraction) {
            // Returning the old fraction keeps the earlier closest hit and lets the sweep go on.
            return m_closestHitFraction;
        }
        shapePart = r.m_localShapeInfo ? r.m_localShapeInfo->m_shapePart : -1;
        triangle = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        return ClosestConvexResultCallback::addSingleResult(r, normalInWorld);
    }
};

}  // namespace

int WorldImpl::moveController(CharacterController& c, Vec3 motion,
                              std::vector<ControllerHit>& hits) {
    // A controller without a placed capsule may just be waiting for a refresh, so rec_ is read
    // again after it.
    if (!c.rec_ || c.rec_->placement != Placement::Controller) {
        refresh();
    }
    Transform& t = c.transform();
    ColliderRec* r = c.rec_;
    // Still no capsule: the object moves the full distance without a sweep and touches nothing.
    if (!r || r->placement != Placement::Controller) {
        t.setPosition(t.position() + motion);
        return CollisionFlags::None;
    }
    const auto* shape = static_cast<const btConvexShape*>(r->build.shape.get());
    // The centre is scaled but not rotated, in line with the identity rotations of the sweep: the
    // capsule stays upright however the object is turned.
    const Vec3 offset = scale(c.center, r->build.scale);
    // The lower limit keeps the step off a surface above zero even when skinWidth is 0.
    const float skin = std::max(c.skinWidth, 1e-4f);
    // Least upward part of a normal that counts as ground. A limit of 45 degrees gives about
    // 0.707, so a 30 degree slope (0.866) is ground and a 60 degree one (0.5) is a side.
    const float groundCos = std::cos(clampf(c.slopeLimit, 0, 90) * kDeg2Rad);
    const Vec3 moveDir = motion.normalized();
    const float moveLength = motion.length();
    int flags = CollisionFlags::None;
    Vec3 pos = t.position();
    Vec3 remaining = motion;
    for (int i = 0; i < kMaxSlides && remaining.length() > 1e-6f; ++i) {
        const Vec3 from = pos + offset;
        const Vec3 to = from + remaining;
        const btTransform tf(btQuaternion::getIdentity(), toBt(from));
        const btTransform tt(btQuaternion::getIdentity(), toBt(to));
        SweepCallback cb(tf.getOrigin(), tt.getOrigin(), *this, r->object.get(),
                         toBt(remaining.normalized()));
        world.convexSweepTest(shape, tf, tt, cb);
        if (!cb.hasHit()) {
            pos += remaining;
            break;
        }
        const float frac = cb.m_closestHitFraction;
        const Vec3 n = toFg(cb.m_hitNormalWorld).normalized();
        // Stop at the surface, then step off it by the skin along its normal.
        pos += remaining * frac + n * skin;
        if (n.y >= groundCos) {
            flags |= CollisionFlags::Below;
        } else if (n.y <= -0.5f) {
            flags |= CollisionFlags::Above;
        } else {
            flags |= CollisionFlags::Sides;
        }
        RaycastHit h;
        describeHit(cb.m_hitCollisionObject, cb.shapePart, cb.triangle, toFg(cb.m_hitPointWorld), n,
                    h);
        ControllerHit hit;
        hit.controller = &c;
        hit.collider = h.collider.raw();
        hit.gameObject = hit.collider ? hit.collider->gameObject() : nullptr;
        hit.rigidbody = h.rigidbody.raw();
        hit.point = h.point;
        hit.normal = n;
        hit.moveDirection = moveDir;
        hit.moveLength = moveLength;
        hits.push_back(hit);
        // Slide: what is left of the move, without its part into the surface.
        Vec3 rest = remaining * (1 - frac);
        // With (0.2, -0.1, 0) left and flat ground hit at fraction 0.5, rest is (0.1, -0.05, 0)
        // and the next sweep gets (0.1, 0, 0).
        remaining = rest - n * dot(rest, n);
    }
    t.setPosition(pos);
    r->object->setWorldTransform(staticPose(*r));
    world.updateSingleAabb(r->object.get());
    // The Bullet object and its bounds now match the Transform, so the stamp is renewed to mark
    // this pose as already synced.
    r->stamp = poseStamp(c.gameObject());
    return flags;
}

}  // namespace physics

int CharacterController::move(Vec3 motion) {
    const Vec3 before = transform().position();
    std::vector<ControllerHit> hits;
    if (PhysicsWorld* w = PhysicsWorld::find(gameObject()->scene()); w && isActiveAndEnabled()) {
        flags_ = w->impl().moveController(*this, motion, hits);
    } else {
        transform().setPosition(before + motion);
        flags_ = CollisionFlags::None;
    }
    const float dt = time().deltaTime;
    // Uses the distance really covered, so blocked motion does not count. A frame time of zero
    // gives zero velocity instead of a division by zero.
    velocity_ = dt > 0 ? (transform().position() - before) / dt : Vec3{};
    // Hits are reported after the move, over a snapshot of this object's components.
    std::vector<Ref<Component>> receivers;
    for (const auto& c : gameObject()->components()) {
        receivers.emplace_back(c.get());
    }
    for (const ControllerHit& hit : hits) {
        for (const Ref<Component>& ref : receivers) {
            // An earlier callback may have destroyed this component or deactivated the object, so
            // both are checked again before each call.
            if (Component* c = ref.get(); c && gameObject()->activeInHierarchy()) {
                c->onControllerColliderHit(hit);
            }
        }
    }
    return flags_;
}

ColliderShape CharacterController::shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Capsule;
    s.center = center;
    s.radius = radius;
    s.height = height;
    s.direction = 1;
    return s;
}

FG_REFLECT(CharacterController, b) {
    b.field("radius", &CharacterController::radius);
    b.field("height", &CharacterController::height);
    b.field("slopeLimit", &CharacterController::slopeLimit);
    b.field("skinWidth", &CharacterController::skinWidth);
}

}  // namespace fg
