// Ray casts: Bullet finds the closest object; hits on mesh colliders are then intersected
// with the hit triangle again so that the texture coordinate under the point is exact.

#include <cmath>
#include <limits>

#include "platform/PhysicsInternal.h"

namespace fg::physics {

namespace {

// Keeps the closest hit of one ray test, with its world normal and the shape part and triangle by
// which raycast() and describeHit() find the collider record and the mesh corners.
struct RayCallback final : btCollisionWorld::RayResultCallback {
    LayerMask mask = kAllLayers;
    bool triggers = false;
    btVector3 normal{0, 1, 0};
    int shapePart = -1;
    int triangle = -1;

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        // An object without a user pointer is passed over. The user index is the layer, and & 31
        // keeps the shift between 0 and 31: layer 3 passes when bit 3 of the mask (value 8) is
        // set.
        if (!o->getUserPointer() || !((mask >> (o->getUserIndex() & 31)) & 1u)) {
            return false;
        }
        return triggers || !(o->getUserIndex2() & kTrigger);
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
        // Hits can arrive in any order. A farther one leaves the stored hit alone, while one at an
        // equal fraction replaces it.
        if (r.m_hitFraction > m_closestHitFraction) {
            return m_closestHitFraction;
        }
        // This is also the limit Bullet reads for the rest of the test, so anything farther can be
        // left out.
        m_closestHitFraction = r.m_hitFraction;
        m_collisionObject = r.m_collisionObject;
        // Bullet gives the normal in world or object space; an object-space one is turned by the
        // object's rotation, so the stored normal is in world space either way.
        normal = normalInWorld ? r.m_hitNormalLocal
                               : r.m_collisionObject->getWorldTransform().getBasis() *
                                     r.m_hitNormalLocal;
        // Shape info can be null. The -1 values then mean "no triangle" and turn off the mesh
        // steps in raycast() and describeHit().
        shapePart = r.m_localShapeInfo ? r.m_localShapeInfo->m_shapePart : -1;
        triangle = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        return r.m_hitFraction;
    }
};

/// Ray against triangle (a, b, c): distance along the unit direction and the weights of
/// the corners, or false when the ray runs parallel to it.
bool intersect(Vec3 o, Vec3 d, Vec3 a, Vec3 b, Vec3 c, float& t, Vec3& w) {
    // Moller-Trumbore method. For a = (0,0,0), b = (1,0,0), c = (0,1,0) and a ray from
    // (0.25,0.25,1) along (0,0,-1), det is 1, u and v are 0.25, t is 1 and the weights are (0.5,
    // 0.25, 0.25). The weights are not limited to 0 to 1 and t may be negative, so true means only
    // that the ray's line crosses the triangle's plane.
    const Vec3 e1 = b - a;
    const Vec3 e2 = c - a;
    const Vec3 p = cross(d, e2);
    const float det = dot(e1, p);
    // The absolute value accepts both faces of the triangle; a det near zero would make the
    // division below blow up.
    if (std::fabs(det) < 1e-12f) {
        return false;
    }
    const float inv = 1.0f / det;
    const Vec3 s = o - a;
    const float u = dot(s, p) * inv;
    const Vec3 q = cross(s, e1);
    const float v = dot(d, q) * inv;
    t = dot(e2, q) * inv;
    w = {1 - u - v, u, v};
    return true;
}

}  // namespace

// Fills the record in two stages: collider, body, point and normal for each hit, then triangle,
// weights and texture coordinate for non-convex mesh colliders only. The second group is reset
// first, so an early return leaves no values from a previous query. The distance is left to the
// caller.
void WorldImpl::describeHit(const btCollisionObject* obj, int shapePart, int triangle, Vec3 point,
                            Vec3 normal, RaycastHit& hit) const {
    ColliderRec* r = colliderOf(obj, shapePart, triangle);
    hit.collider = r ? r->collider : nullptr;
    hit.rigidbody = r && r->body ? r->body->rb : nullptr;
    hit.point = point;
    hit.normal = normal.normalized();
    hit.textureCoord = {};
    hit.triangleIndex = -1;
    hit.barycentricCoordinate = {};
    // A convex shape has no triangles that correspond to the mesh's index list, so the mesh
    // details stay at their reset values.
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
    // Three indices make a triangle, so triangle 4 starts at index 12.
    const size_t base = static_cast<size_t>(triangle) * 3;
    // The corners are taken to world space because the hit point is a world position.
    const Vec3 a = t.transformPoint(m.positions[m.indices[base]]);
    const Vec3 b = t.transformPoint(m.positions[m.indices[base + 1]]);
    const Vec3 c = t.transformPoint(m.positions[m.indices[base + 2]]);
    // Weights of the hit point by areas, from Bullet's point.
    const Vec3 n = cross(b - a, c - a);
    // This is the squared length of n. Dividing by it makes the weights sum to 1: for corners
    // (0,0,0), (1,0,0), (0,1,0) and point (0.25,0.25,0) they are 0.5, 0.25 and 0.25.
    const float area = dot(n, n);
    // A triangle collapsed to a line or point would divide by zero; it keeps its index but gets
    // zero weights.
    if (area <= 0) {
        return;
    }
    hit.barycentricCoordinate = {dot(cross(b - point, c - point), n) / area,
                                 dot(cross(c - point, a - point), n) / area,
                                 dot(cross(a - point, b - point), n) / area};
    hit.textureCoord = m.uvAt(triangle, hit.barycentricCoordinate);
}

// Casts in Bullet first, then refines a mesh hit, then fills the record. Each return of false
// comes before hit is written, so the caller's record stays as it was.
bool WorldImpl::raycast(Vec3 origin, Vec3 direction, float maxDistance, LayerMask mask,
                        RaycastHit& hit, QueryTriggers triggers) {
    const float len = direction.length();
    // The negated comparisons also reject NaN, for which each comparison is false.
    if (!(len > 1e-12f) || !(maxDistance > 0)) {
        return false;
    }
    refreshForQuery();
    const Vec3 dir = direction / len;
    // An endless ray ends past the farthest corner of everything in the world, so that the
    // hit fraction keeps its precision.
    btVector3 lo, hi;
    broadphase.getBroadphaseAabb(lo, hi);
    const Vec3 l = toFg(lo), h = toFg(hi);
    const Vec3 far{std::max(std::fabs(origin.x - l.x), std::fabs(origin.x - h.x)),
                   std::max(std::fabs(origin.y - l.y), std::fabs(origin.y - h.y)),
                   std::max(std::fabs(origin.z - l.z), std::fabs(origin.z - h.z))};
    // For bounds of -10 to 10 on each axis and an origin at zero, far is (10,10,10) with length
    // 17.3, so even an infinite maxDistance gives a reach of about 18.3.
    const float reach = std::min(maxDistance, far.length() + 1.0f);
    const btVector3 from = toBt(origin);
    const btVector3 to = toBt(origin + dir * reach);
    RayCallback cb;
    cb.mask = mask;
    cb.triggers = triggers == QueryTriggers::Collide;
    world.rayTest(from, to, cb);
    if (!cb.hasHit()) {
        return false;
    }
    // The fraction refers to the shortened ray, so it is multiplied by reach and not by
    // maxDistance.
    float distance = cb.m_closestHitFraction * reach;
    Vec3 point = origin + dir * distance;
    Vec3 normal = toFg(cb.normal);
    // Mesh hits: the exact crossing of the ray with the triangle Bullet reports.
    ColliderRec* r = colliderOf(cb.m_collisionObject, cb.shapePart, cb.triangle);
    if (r && r->build.mesh && r->build.shape && !r->build.shape->isConvex() &&
        cb.triangle >= 0 && static_cast<size_t>(cb.triangle) < r->build.mesh->triangleCount()) {
        const MeshData& m = *r->build.mesh;
        const Transform& t = r->collider->transform();
        const size_t base = static_cast<size_t>(cb.triangle) * 3;
        float exact = 0;
        Vec3 w;
        // The exact crossing counts only if it lies ahead of the origin and near Bullet's
        // distance: at distance 10 the tolerance is 0.01 + 0.01 = 0.02. Otherwise Bullet's point
        // stays.
        if (intersect(origin, dir, t.transformPoint(m.positions[m.indices[base]]),
                      t.transformPoint(m.positions[m.indices[base + 1]]),
                      t.transformPoint(m.positions[m.indices[base + 2]]), exact, w) &&
            exact >= 0 && std::fabs(exact - distance) < 0.01f + 1e-3f * distance) {
            distance = exact;
            point = origin + dir * exact;
        }
    }
    // Passing the refined point lets the texture coordinate be computed from it; the normal is
    // still Bullet's.
    describeHit(cb.m_collisionObject, cb.shapePart, cb.triangle, point, normal, hit);
    hit.distance = distance;
    return true;
}

}  // namespace fg::physics
