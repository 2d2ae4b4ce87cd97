// Ray casts: Bullet finds the closest object (boxes are tested exactly here); hits on mesh
// colliders report the texture coordinate of the hit triangle under the point.

#include <cmath>
#include <limits>

#include "platform/physics/PhysicsInternal.h"

namespace fg::physics {

namespace {

// Keeps the closest hit of one ray. Boxes are settled inside needsCollision(), while other shapes
// go on to Bullet and come back through addSingleResult(). Both paths lower the same closest
// fraction, so the order in which objects are visited does not decide between a near and a far
// hit.
struct RayCallback final : btCollisionWorld::RayResultCallback {
    RayCallback(const btVector3& from, const btVector3& to) : from(from), to(to) {}
    btVector3 from, to;
    LayerMask mask = kAllLayers;
    bool triggers = false;
    // Mutable because needsCollision(), which is const in Bullet, writes them for box hits.
    mutable btVector3 normal{0, 1, 0};
    mutable int shapePart = -1;
    mutable int triangle = -1;

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        // The user index holds the object's layer, matched here to its bit in the mask.
        if (!o->getUserPointer() || !((mask >> (o->getUserIndex() & 31)) & 1u)) {
            return false;
        }
        if (!triggers && (o->getUserIndex2() & kTrigger)) {
            return false;
        }
        // Looks at the object's own shape only: a box inside a body's compound has the compound's
        // type here and is left to Bullet.
        if (o->getCollisionShape()->getShapeType() != BOX_SHAPE_PROXYTYPE) {
            return true;
        }
        // Boxes are tested here, exactly; Bullet then skips them.
        float f = 0;
        btVector3 n;
        if (rayBox(*o, from, to, f, n) && f < m_closestHitFraction) {
            // The closest fraction and object belong to Bullet's base class and are not mutable,
            // hence the cast.
            auto* self = const_cast<RayCallback*>(this);
            self->m_closestHitFraction = f;
            self->m_collisionObject = o;
            normal = n;
            shapePart = -1;
            triangle = -1;
        }
        return false;
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
        if (r.m_hitFraction > m_closestHitFraction) {
            return m_closestHitFraction;
        }
        m_closestHitFraction = r.m_hitFraction;
        m_collisionObject = r.m_collisionObject;
        // A normal given in the object's frame is only rotated to world space, as a direction has
        // no position.
        normal = normalInWorld
                     ? r.m_hitNormalLocal
                     : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        shapePart = r.m_localShapeInfo ? r.m_localShapeInfo->m_shapePart : -1;
        triangle = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        return r.m_hitFraction;
    }
};

}  // namespace

// Clips the ray against the three pairs of faces in the box's own frame; the latest entry and the
// earliest exit bound the hit. With a half extent of 1 and a ray along x from -3 to 1, entry is
// 2/4 = 0.5 and exit 4/4 = 1, so the fraction is 0.5 and the normal points to -x. The caller must
// make sure the shape is a box, since the cast does not check.
bool rayBox(const btCollisionObject& o, const btVector3& from, const btVector3& to, float& fraction,
            btVector3& normal) {
    const auto* box = static_cast<const btBoxShape*>(o.getCollisionShape());
    const btVector3 h = box->getHalfExtentsWithMargin();
    const btTransform inv = o.getWorldTransform().inverse();
    const btVector3 a = inv * from;
    const btVector3 d = inv * to - a;
    // Starting from 0 and 1 limits hits to the segment: a box behind the start or past the end
    // leaves tmin above tmax.
    float tmin = 0;
    float tmax = 1;
    int axis = -1;
    float side = 0;
    for (int k = 0; k < 3; ++k) {
        // Parallel to these two faces, so there is nothing to divide by: the start point alone
        // tells whether the ray runs between them.
        if (std::fabs(d[k]) < 1e-12f) {
            if (a[k] < -h[k] || a[k] > h[k]) {
                return false;
            }
            continue;
        }
        float t1 = (-h[k] - a[k]) / d[k];
        float t2 = (h[k] - a[k]) / d[k];
        float s = -1;  // moving up the axis, the ray enters through the low face
        if (t1 > t2) {
            std::swap(t1, t2);
            s = 1;
        }
        // Only a face crossed after the start sets the axis, so a ray starting inside, or exactly
        // on the face it would enter by, leaves it at -1.
        if (t1 > tmin) {
            tmin = t1;
            axis = k;
            side = s;
        }
        tmax = std::min(tmax, t2);
        if (tmin > tmax) {
            return false;
        }
    }
    if (axis < 0) {
        return false;  // starts inside: rays do not hit the shape they start in
    }
    btVector3 n(0, 0, 0);
    n[axis] = side;
    fraction = tmin;
    normal = o.getWorldTransform().getBasis() * n;
    return true;
}

void WorldImpl::describeHit(const btCollisionObject* obj, int shapePart, int triangle, Vec3 point,
                            Vec3 normal, RaycastHit& hit) const {
    ColliderRec* r = colliderOf(obj, shapePart, triangle);
    hit.collider = r ? r->collider : nullptr;
    hit.rigidbody = r && r->body ? r->body->rb : nullptr;
    hit.point = point;
    hit.normal = normal.normalized();
    // Cleared first because the early returns below leave these unset; a reused hit must not keep
    // old values. The distance is left to the caller.
    hit.textureCoord = {};
    hit.triangleIndex = -1;
    hit.barycentricCoordinate = {};
    if (r && r->build.heightfield && r->build.desc.kind == ColliderShape::Kind::Heightfield) {
        const Vec3 local = r->collider->transform().inverseTransformPoint(point);
        hit.textureCoord = r->build.heightfield->uvAt(local.x, local.z);
        hit.triangleIndex = r->build.heightfield->triangleAt(local.x, local.z);
        return;
    }
    // A mesh built as a convex shape stops here too and reports no triangle.
    if (!r || !r->build.mesh || r->build.desc.kind != ColliderShape::Kind::Mesh ||
        r->build.shape->isConvex()) {
        return;
    }
    const MeshData& m = *r->build.mesh;
    if (shapePart < 0 || triangle < 0 || static_cast<size_t>(triangle) >= m.triangleCount()) {
        return;
    }
    hit.triangleIndex = triangle;
    const Transform& t = r->collider->transform();
    const size_t base = static_cast<size_t>(triangle) * 3;
    const Vec3 a = t.transformPoint(m.positions[m.indices[base]]);
    const Vec3 b = t.transformPoint(m.positions[m.indices[base + 1]]);
    const Vec3 c = t.transformPoint(m.positions[m.indices[base + 2]]);
    // Weights of the hit point by areas, from Bullet's point.
    const Vec3 n = cross(b - a, c - a);
    // This is the square of twice the triangle's area. Zero means a collapsed triangle, which has
    // no weights to divide out.
    const float area = dot(n, n);
    if (area <= 0) {
        return;
    }
    // Each weight is the share of the area facing its corner: a point at corner a gives (1, 0, 0),
    // the centre a third each.
    hit.barycentricCoordinate = {dot(cross(b - point, c - point), n) / area,
                                 dot(cross(c - point, a - point), n) / area,
                                 dot(cross(a - point, b - point), n) / area};
    hit.textureCoord = m.uvAt(triangle, hit.barycentricCoordinate);
}

bool WorldImpl::raycast(Vec3 origin, Vec3 direction, float maxDistance, LayerMask mask,
                        RaycastHit& hit, QueryTriggers triggers) {
    const float len = direction.length();
    // Written as negated comparisons so that NaN is refused along with zero and negative values.
    if (!(len > 1e-12f) || !(maxDistance > 0)) {
        return false;
    }
    // Must come before the bounds are read, or objects just added could lie beyond the end of the
    // ray.
    refreshForQuery();
    const Vec3 dir = direction / len;
    // An endless ray ends past the farthest corner of everything in the world, so that the
    // hit fraction keeps its precision.
    btVector3 lo, hi;
    broadphase.getBroadphaseAabb(lo, hi);
    const Vec3 l = toFg(lo), h = toFg(hi);
    // On each axis, the larger distance to the two bounds: from x = 2 with bounds -10 and 50 it is
    // 48.
    const Vec3 far{std::max(std::fabs(origin.x - l.x), std::fabs(origin.x - h.x)),
                   std::max(std::fabs(origin.y - l.y), std::fabs(origin.y - h.y)),
                   std::max(std::fabs(origin.z - l.z), std::fabs(origin.z - h.z))};
    // An infinite maxDistance falls back to the finite length here; the extra metre carries the
    // ray past the farthest corner.
    const float reach = std::min(maxDistance, far.length() + 1.0f);
    const btVector3 from = toBt(origin);
    const btVector3 to = toBt(origin + dir * reach);
    RayCallback cb(from, to);
    cb.mask = mask;
    cb.triggers = triggers == QueryTriggers::Collide;
    world.rayTest(from, to, cb);
    if (!cb.hasHit()) {
        return false;
    }
    // The fraction is of the shortened ray, so it is multiplied by reach and not by maxDistance.
    const float distance = cb.m_closestHitFraction * reach;
    const Vec3 point = origin + dir * distance;
    const Vec3 normal = toFg(cb.normal);
    describeHit(cb.m_collisionObject, cb.shapePart, cb.triangle, point, normal, hit);
    hit.distance = distance;
    return true;
}

}  // namespace fg::physics
