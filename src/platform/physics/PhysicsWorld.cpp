/*
 * Mirrors the physics components of a scene in a Bullet world and carries the results back to
 * their transforms. Components register records that are marked pending, and refresh() later turns
 * these into Bullet objects, compound bodies and vehicles, so most edits cost nothing until the
 * next step or query. Changes are found by polling: each record keeps a pose stamp and a copy of
 * the settings last applied, and a difference triggers the update. A step runs refresh, the Bullet
 * simulation, writeBack and then contact dispatch, in that order. Bullet holds raw pointers to
 * shapes and records, so removal from the world has to come before anything is freed.
 */
#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

#include "platform/core/World.h"
#include "platform/physics/PhysicsInternal.h"

namespace fg {

namespace physics {

namespace {

// Bodies slower than this for two seconds fall asleep.
constexpr float kSleepLinear = 0.1f;
constexpr float kSleepAngular = 0.1f;

// Position and rotation without scale, since a Bullet transform is rigid. Scale goes into the
// shapes in buildShape and into the centre offsets instead.
btTransform poseOf(const GameObject& o) {
    const Transform& t = o.transform();
    return btTransform(toBt(t.rotation()), toBt(t.position()));
}

float maxAbs(float a, float b) {
    return std::max(std::fabs(a), std::fabs(b));
}

/// Bullet damping is a fraction of velocity lost per second; the game's drag is the
/// per-step factor 1 / (1 + drag * dt).
float dampingFor(float drag, float dt) {
    if (drag <= 0 || dt <= 0) {
        return 0;
    }
    // Bullet multiplies velocity by (1 - damping)^dt each step, so this solves for the damping
    // that gives the game's factor. With drag 1 and dt 0.02 the factor is 1/1.02 a step; over 50
    // steps that leaves about 0.37, so the damping is about 0.63.
    return clampf(1.0f - std::pow(1.0f + drag * dt, -1.0f / dt), 0.0f, 1.0f);
}

// Removes all entries equal to x and keeps the order of the rest; a value that is not in the list
// changes nothing.
template <class T>
void eraseValue(std::vector<T>& v, const T& x) {
    v.erase(std::remove(v.begin(), v.end(), x), v.end());
}

}  // namespace

// Hashes the transform versions and addresses from o up to, but not including, stop; a null stop
// goes to the root. Stamps are only good for comparing with an earlier one. With a body's object
// as stop, the body's own motion leaves the stamp alone, and a collider sitting on that very
// object gets 0.
uint64_t poseStamp(const GameObject* o, const GameObject* stop) {
    uint64_t s = 0;
    for (; o && o != stop; o = o->parent()) {
        // The address makes a change of parent show even when the version numbers match, and
        // multiplying before the xor makes the order in the chain count.
        s = (s * 0x100000001b3ull) ^ (o->transform().version() + reinterpret_cast<uintptr_t>(o));
    }
    return s;
}

bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
    const auto* a = static_cast<const btCollisionObject*>(p0->m_clientObject);
    const auto* b = static_cast<const btCollisionObject*>(p1->m_clientObject);
    // A body and its trigger followers carry the body's serial, while fixed objects and
    // controllers carry their own. All serials come from one counter, so two equal ones mean the
    // same body.
    if (a->getUserIndex3() == b->getUserIndex3()) {
        return false;  // parts of one body
    }
    // The layer of a picks the row and the layer of b the bit: for layers 3 and 5 this reads bit 5
    // of row 3. One direction is enough because setLayerPair writes both rows.
    if (!(((*layers)[a->getUserIndex() & 31] >> (b->getUserIndex() & 31)) & 1u)) {
        return false;
    }
    const int fa = a->getUserIndex2();
    const int fb = b->getUserIndex2();
    if (((fa & kTrigger) && (fb & kNoTriggers)) || ((fb & kTrigger) && (fa & kNoTriggers))) {
        return false;  // ground that triggers do not hear of
    }
    // One dynamic partner is enough for the pair to count, so the two flag words are merged before
    // testing.
    const int f = fa | fb;
    if (f & kDynamic) {
        return true;
    }
    // Without a moving body only a trigger touched by something carried or kinematic counts.
    return (f & kTrigger) && (f & kMoving);
}

// --- construction --------------------------------------------------------------------------

WorldImpl::WorldImpl(PhysicsWorld& o, Scene& s) : owner(o), scene(s) {
    // All bits set: until setLayerPair clears some, each layer collides with each other layer. The
    // filter keeps a pointer to this table, so later edits reach it without another call.
    layerMasks.fill(0xffffffffu);
    filter.layers = &layerMasks;
    world.getPairCache()->setOverlapFilterCallback(&filter);
    world.setGravity({0, -9.81f, 0});
    // Static objects are updated by hand when game code moves them.
    world.setForceUpdateAllAabbs(false);
    // The last argument asks for the callback before the step rather than after it, and `this`
    // becomes the world user info that beforeStep casts back.
    world.setInternalTickCallback(&WorldImpl::beforeStep, this, true);
}

void WorldImpl::beforeStep(btDynamicsWorld* w, btScalar dt) {
    // Vehicles push before gravity and contacts, as a spring does: a car at rest then reads
    // zero velocity instead of carrying next step's lift.
    auto* self = static_cast<WorldImpl*>(w->getWorldUserInfo());
    for (auto& b : self->bodies_) {
        // Kinematic vehicles are not driven, and sleeping ones are left alone so their springs do
        // not disturb the rest. syncVehicle wakes a body as soon as one of its wheels has motor
        // torque.
        if (b->vehicle && !b->kinematic && b->body->isActive()) {
            b->vehicle->updateVehicle(dt);
        }
    }
}

// Components may outlive this world, so their back pointers are cleared first; otherwise their own
// destructors would call into a deleted object. Bodies and objects leave the Bullet world while
// their shapes still exist.
WorldImpl::~WorldImpl() {
    for (auto& w : wheels_) {
        if (WheelCollider* c = w->ref.raw()) {
            c->world_ = nullptr;
            c->rec_ = nullptr;
        }
    }
    for (auto& b : bodies_) {
        world.removeRigidBody(b->body.get());
        if (Rigidbody* rb = b->ref.raw()) {
            rb->world_ = nullptr;
            rb->rec_ = nullptr;
        }
    }
    for (auto& r : colliders_) {
        if (r->object) {
            world.removeCollisionObject(r->object.get());
        }
        if (Collider* c = r->ref.raw()) {
            c->world_ = nullptr;
            c->rec_ = nullptr;
        }
    }
    bodies_.clear();  // compounds go before the child shapes they point at
    colliders_.clear();
}

// --- registration --------------------------------------------------------------------------

void WorldImpl::addCollider(Collider& c) {
    // Only a record is made here; the shape and placement wait for refresh(), when the final
    // parent and settings are known. The component can keep a raw pointer to the record because
    // growing the vector moves the unique_ptr and not the record itself.
    auto r = std::make_unique<ColliderRec>();
    r->serial = nextSerial_++;
    r->ref = &c;
    r->collider = &c;
    r->pending = true;
    c.world_ = &owner;
    c.rec_ = r.get();
    colliders_.push_back(std::move(r));
    pending_ = true;
}

void WorldImpl::eraseCollider(ColliderRec* r) {
    auto it = std::find_if(colliders_.begin(), colliders_.end(),
                           [r](const std::unique_ptr<ColliderRec>& p) { return p.get() == r; });
    if (it != colliders_.end()) {
        colliders_.erase(it);
    }
}

void WorldImpl::removeCollider(Collider& c) {
    ColliderRec* r = c.rec_;
    if (!r) {
        return;
    }
    // Has to come before the record is erased: the broad phase or a body's compound still points
    // at the shape the record owns. For a solid this rebuilds the body at once.
    unplace(*r);
    c.rec_ = nullptr;
    c.world_ = nullptr;
    eraseCollider(r);
}

void WorldImpl::addBody(Rigidbody& rb) {
    auto b = std::make_unique<BodyRec>();
    b->serial = nextSerial_++;
    b->ref = &rb;
    b->rb = &rb;
    b->compound = std::make_unique<btCompoundShape>(true, 0);
    // Mass 1 and inertia 1 are placeholders. applySettings puts in the real mass, and rebuildBody
    // the inertia worked out from the shapes.
    btRigidBody::btRigidBodyConstructionInfo ci(1, nullptr, b->compound.get(), {1, 1, 1});
    b->body = std::make_unique<btRigidBody>(ci);
    // Cast to Rec* before it becomes a void pointer, as for colliders, so whoever reads it back
    // has to cast to Rec* first and not straight to BodyRec*.
    b->body->setUserPointer(static_cast<Rec*>(b.get()));
    b->body->setUserIndex3(b->serial);
    b->body->setSleepingThresholds(kSleepLinear, kSleepAngular);
    b->body->setWorldTransform(poseOf(*rb.gameObject()));
    b->body->setInterpolationWorldTransform(b->body->getWorldTransform());
    b->stamp = poseStamp(rb.gameObject());
    b->kinematic = !rb.isKinematic;  // forces the first applySettings to set everything up
    BodyRec& rec = *b;
    rb.world_ = &owner;
    rb.rec_ = b.get();
    bodies_.push_back(std::move(b));
    // The inverted kinematic flag counts as a change, so this call also adds the body to the
    // world. The body is not there yet, which is why applySettings checks isInWorld() before
    // removing it.
    applySettings(rec);
    // Takes up the velocities that removeBody saved in the component, so a body switched off and
    // on again keeps moving.
    rec.body->setLinearVelocity(toBt(rb.velocity_));
    rec.body->setAngularVelocity(toBt(rb.angularVelocity_));
    // Colliders and wheels already registered below this object may have been fixed or part of a
    // body higher up. They are placed again so that they find this one.
    markSubtree(rb.gameObject());
}

void WorldImpl::removeBody(Rigidbody& rb) {
    BodyRec* b = rb.rec_;
    if (!b) {
        return;
    }
    rb.velocity_ = toFg(b->body->getLinearVelocity());
    rb.angularVelocity_ = toFg(b->body->getAngularVelocity());
    // Solids own no object in the world, so resetting their fields is enough. Calling unplace
    // would rebuild the compound of a body that is about to go, once for each solid.
    for (ColliderRec* r : b->solids) {
        r->placement = Placement::None;  // the compound goes with the body
        r->body = nullptr;
        r->child = -1;
        r->pending = true;
    }
    b->solids.clear();
    // Loops over a copy because unplace erases the record from b->followers.
    for (ColliderRec* r : std::vector<ColliderRec*>(b->followers)) {
        unplace(*r);
        r->pending = true;
    }
    // The vehicle dies with the body record. With index -1 and no body the wheel reports that it
    // is off the ground, and pending makes it look for another body at the next refresh.
    for (WheelRec* w : b->wheels) {
        w->body = nullptr;
        w->index = -1;
        w->pending = true;
    }
    world.removeRigidBody(b->body.get());
    rb.world_ = nullptr;
    rb.rec_ = nullptr;
    auto it = std::find_if(bodies_.begin(), bodies_.end(),
                           [b](const std::unique_ptr<BodyRec>& p) { return p.get() == b; });
    bodies_.erase(it);
    pending_ = true;
}

void WorldImpl::addWheel(WheelCollider& w) {
    auto r = std::make_unique<WheelRec>();
    r->ref = &w;
    r->wheel = &w;
    r->pending = true;
    w.world_ = &owner;
    w.rec_ = r.get();
    wheels_.push_back(std::move(r));
    pending_ = true;
}

void WorldImpl::removeWheel(WheelCollider& w) {
    WheelRec* r = w.rec_;
    if (!r) {
        return;
    }
    if (r->body) {
        // The vehicle's wheels are numbered by their place in this list, so removing one shifts
        // the others: without wheel 1 of four, wheels 2 and 3 become 1 and 2. The rebuild gives
        // out the new indices before anyone uses the old ones.
        eraseValue(r->body->wheels, r);
        rebuildVehicle(*r->body);
    }
    w.world_ = nullptr;
    w.rec_ = nullptr;
    auto it = std::find_if(wheels_.begin(), wheels_.end(),
                           [r](const std::unique_ptr<WheelRec>& p) { return p.get() == r; });
    wheels_.erase(it);
}

// Walks the whole subtree, also through objects with a body of their own; their colliders simply
// find the same nearest body again. Components registered with another physics world are skipped.
void WorldImpl::markSubtree(GameObject* root) {
    if (!root) {
        return;
    }
    for (const auto& c : root->components()) {
        if (auto* col = dynamic_cast<Collider*>(c.get());
            col && col->rec_ && col->world_ == &owner) {
            col->rec_->pending = true;
        } else if (auto* w = dynamic_cast<WheelCollider*>(c.get());
                   w && w->rec_ && w->world_ == &owner) {
            w->rec_->pending = true;
        }
    }
    for (GameObject* ch : root->children()) {
        markSubtree(ch);
    }
    pending_ = true;
}

// The search starts at the object itself. A Rigidbody that is dead or not registered here is
// passed over, so its colliders go to the next body up, or become fixed when the result is null.
BodyRec* WorldImpl::nearestBody(GameObject* o) const {
    for (GameObject* g = o; g; g = g->parent()) {
        for (const auto& c : g->components()) {
            if (auto* rb = dynamic_cast<Rigidbody*>(c.get());
                rb && rb->alive() && rb->rec_ && rb->world_ == &owner) {
                return rb->rec_;
            }
        }
    }
    return nullptr;
}

// Handles the components on this one object; children are picked up by their stamps at the next
// refresh. Unlike a plain move found by syncPoses, a teleport also stops the body.
void WorldImpl::teleported(GameObject& o) {
    for (const auto& c : o.components()) {
        if (auto* rb = dynamic_cast<Rigidbody*>(c.get()); rb && rb->rec_ && rb->world_ == &owner) {
            BodyRec& b = *rb->rec_;
            b.body->setLinearVelocity({0, 0, 0});
            b.body->setAngularVelocity({0, 0, 0});
            b.body->setWorldTransform(bodyPose(b));
            b.body->setInterpolationWorldTransform(b.body->getWorldTransform());
            b.body->activate(true);
            world.updateSingleAabb(b.body.get());
            // Renewing the stamp keeps syncPoses from treating the same move as a second one.
            b.stamp = poseStamp(rb->gameObject());
            updateFollowers(b);
        } else if (auto* col = dynamic_cast<Collider*>(c.get());
                   col && col->rec_ && col->world_ == &owner && col->rec_->object &&
                   col->rec_->placement != Placement::Follower) {
            ColliderRec& r = *col->rec_;
            r.object->setWorldTransform(staticPose(r));
            r.object->setInterpolationWorldTransform(r.object->getWorldTransform());
            world.updateSingleAabb(r.object.get());
            r.stamp = poseStamp(col->gameObject());
        }
    }
}

// --- shapes and placement ------------------------------------------------------------------

bool WorldImpl::buildShape(ColliderRec& r, bool forceConvex) {
    const ColliderShape desc = r.collider->shape();
    const Vec3 sc = r.collider->transform().lossyScale();
    const bool convex = desc.convex || forceConvex;
    if (desc.kind == ColliderShape::Kind::Heightfield && forceConvex) {
        return false;  // a field cannot move with a body
    }
    // Nothing that matters to the shape has changed, so it is kept. A mesh must also match in
    // convexity, because the same mesh is a hull in a dynamic body and may be a triangle mesh
    // elsewhere.
    if (r.build.shape && r.build.desc == desc && r.build.scale == sc &&
        (desc.kind != ColliderShape::Kind::Mesh || (r.build.shape->isConvex() == convex))) {
        return true;
    }
    if (r.build.shape) {
        // A compound may still point at the old shape until its body is rebuilt.
        graveyard_.push_back(std::move(r.build));
    }
    r.build = ShapeBuild{};
    r.build.desc = desc;
    r.build.scale = sc;
    const Vec3 a{std::fabs(sc.x), std::fabs(sc.y), std::fabs(sc.z)};
    switch (desc.kind) {
        // Bullet boxes take half extents: size (2, 1, 4) at scale 1 gives (1, 0.5, 2) and a volume
        // of 8. The volume later serves as the shape's weight in the body's centre of mass and
        // inertia. The small minimum keeps flat boxes from having no thickness.
        case ColliderShape::Kind::Box: {
            Vec3 h = scale(desc.size, a) * 0.5f;
            h = {std::max(std::fabs(h.x), 1e-4f), std::max(std::fabs(h.y), 1e-4f),
                 std::max(std::fabs(h.z), 1e-4f)};
            r.build.shape = std::make_unique<btBoxShape>(toBt(h));
            r.build.volume = 8 * h.x * h.y * h.z;
            break;
        }
        case ColliderShape::Kind::Sphere: {
            // A Bullet sphere cannot be stretched, so under uneven scale it takes the largest axis
            // and covers the others.
            float rad = std::max(std::fabs(desc.radius) * std::max({a.x, a.y, a.z}), 1e-4f);
            r.build.shape = std::make_unique<btSphereShape>(rad);
            r.build.volume = 4.0f / 3.0f * kPi * rad * rad * rad;
            break;
        }
        case ColliderShape::Kind::Capsule: {
            const int dir = std::clamp(desc.direction, 0, 2);
            const float axial = dir == 0 ? a.x : dir == 1 ? a.y : a.z;
            const float radial = dir == 0   ? maxAbs(a.y, a.z)
                                 : dir == 1 ? maxAbs(a.x, a.z)
                                            : maxAbs(a.x, a.y);
            const float rad = std::max(std::fabs(desc.radius) * radial, 1e-4f);
            // The height includes both round caps, while Bullet wants the straight part alone:
            // height 2 with radius 0.5 leaves 1. A height below the diameter leaves 0, which is a
            // sphere.
            const float cyl = std::max(std::fabs(desc.height) * axial - 2 * rad, 0.0f);
            if (dir == 0) {
                r.build.shape = std::make_unique<btCapsuleShapeX>(rad, cyl);
            } else if (dir == 1) {
                r.build.shape = std::make_unique<btCapsuleShape>(rad, cyl);
            } else {
                r.build.shape = std::make_unique<btCapsuleShapeZ>(rad, cyl);
            }
            r.build.volume = kPi * rad * rad * cyl + 4.0f / 3.0f * kPi * rad * rad * rad;
            break;
        }
        case ColliderShape::Kind::Heightfield: {
            const auto* owner = dynamic_cast<const HeightfieldCollider*>(r.collider);
            if (!owner || !owner->heightfield || !owner->heightfield->valid()) {
                return false;
            }
            const Heightfield& h = *desc.heightfield;
            // Bullet's terrain shape reads the height samples in place and does not copy them, so
            // the build keeps the field next to the shape that uses it.
            r.build.heightfield = owner->heightfield;
            auto field = std::make_unique<btHeightfieldTerrainShape>(
                h.columns(), h.rows(), h.heights().data(), h.minHeight(), h.maxHeight(), 1, false);
            field->setLocalScaling(toBt(Vec3{h.spacing() * a.x, a.y, h.spacing() * a.z}));
            field->buildAccelerator();
            r.build.volume = std::max(h.width() * a.x, 1e-3f) * std::max(h.depth() * a.z, 1e-3f) *
                             std::max((h.maxHeight() - h.minHeight()) * a.y, 1e-3f);
            r.build.shape = std::move(field);
            break;
        }
        case ColliderShape::Kind::Mesh: {
            if (!desc.mesh || desc.mesh->triangleCount() == 0 || !desc.mesh->valid()) {
                return false;
            }
            const MeshData& m = *desc.mesh;
            r.build.mesh = desc.mesh;
            // Uses the signed scale, unlike the other shapes, so a negative axis mirrors the mesh.
            // The volume below is that of the bounding box, an estimate that works for open meshes
            // too.
            Vec3 lo = scale(m.positions[0], sc), hi = lo;
            for (Vec3 p : m.positions) {
                Vec3 q = scale(p, sc);
                lo = {std::min(lo.x, q.x), std::min(lo.y, q.y), std::min(lo.z, q.z)};
                hi = {std::max(hi.x, q.x), std::max(hi.y, q.y), std::max(hi.z, q.z)};
            }
            Vec3 ext = hi - lo;
            r.build.volume =
                std::max(ext.x, 1e-3f) * std::max(ext.y, 1e-3f) * std::max(ext.z, 1e-3f);
            if (convex) {
                auto hull = std::make_unique<btConvexHullShape>();
                // The scale is baked into the points. Passing false puts off the bounds update,
                // which would otherwise run for each point; recalcLocalAabb does it once at the
                // end.
                for (Vec3 p : m.positions) {
                    hull->addPoint(toBt(scale(p, sc)), false);
                }
                hull->recalcLocalAabb();
                r.build.shape = std::move(hull);
            } else {
                // Bullet reads the mesh in place; MeshData stores packed floats and uint32s.
                static_assert(sizeof(Vec3) == 3 * sizeof(float));
                r.build.meshInterface = std::make_unique<btTriangleIndexVertexArray>(
                    static_cast<int>(m.triangleCount()),
                    reinterpret_cast<int*>(const_cast<uint32_t*>(m.indices.data())),
                    static_cast<int>(3 * sizeof(uint32_t)), static_cast<int>(m.vertexCount()),
                    reinterpret_cast<btScalar*>(const_cast<Vec3*>(m.positions.data())),
                    static_cast<int>(sizeof(Vec3)));
                auto tri =
                    std::make_unique<btBvhTriangleMeshShape>(r.build.meshInterface.get(), true);
                tri->setLocalScaling(toBt(sc));
                r.build.shape = std::move(tri);
            }
            break;
        }
    }
    // A solid has no collision object of its own, so inside a compound the shape's pointer is what
    // leads back to the collider.
    r.build.shape->setUserPointer(static_cast<Rec*>(&r));
    return true;
}

// Reads the centre and scale stored by the last buildShape, so the shape has to be built before
// this is called.
btTransform WorldImpl::staticPose(const ColliderRec& r) const {
    const Transform& t = r.collider->transform();
    const Quat q = t.rotation();
    const Vec3 p = t.position() + q * scale(r.build.desc.center, r.build.scale);
    return btTransform(toBt(q), toBt(p));
}

// Bullet puts a body's origin at its centre of mass. An unrotated object at height 1 with its
// centre of mass 0.5 above it is at height 1.5 in Bullet; writeBack takes the offset off again.
btTransform WorldImpl::bodyPose(const BodyRec& b) const {
    return poseOf(*b.rb->gameObject()) * btTransform(btQuaternion::getIdentity(), toBt(b.com));
}

void WorldImpl::addObject(ColliderRec& r, int layer) {
    // The pair filter reads the indices when the object enters the broad phase.
    btCollisionObject& o = *r.object;
    o.setUserPointer(static_cast<Rec*>(&r));
    o.setUserIndex(layer);
    world.addCollisionObject(&o);
}

void WorldImpl::setGravity(Vec3 g) {
    world.setGravity(toBt(g));
    // Bullet keeps gravity per body, and its world setter passes over sleeping ones, so the value
    // is also set on each body that uses gravity.
    for (auto& b : bodies_) {
        if (b->useGravity) {
            b->body->setGravity(toBt(g));
        }
    }
}

void WorldImpl::setLayerPair(int a, int b, bool collide) {
    const uint32_t before = layerMasks[a];
    if (collide) {
        layerMasks[a] |= 1u << b;
        layerMasks[b] |= 1u << a;
    } else {
        layerMasks[a] &= ~(1u << b);
        layerMasks[b] &= ~(1u << a);
    }
    // Rows a and b are changed together, so comparing row a alone shows whether anything changed.
    // An unchanged pair skips the costly re-adding below.
    if (layerMasks[a] == before) {
        return;
    }
    // Pairs are filtered when objects meet in the broad phase: everything meets again.
    for (auto& r : colliders_) {
        if (r->object) {
            // The layer is read from the object and not from the record, because a follower's
            // object carries its body's layer, which can differ from r.layer.
            const int layer = r->object->getUserIndex();
            world.removeCollisionObject(r->object.get());
            addObject(*r, layer);
        }
    }
    for (auto& bp : bodies_) {
        world.removeRigidBody(bp->body.get());
        world.addRigidBody(bp->body.get());
        if (!bp->useGravity) {
            bp->body->setGravity({0, 0, 0});
        }
    }
}

void WorldImpl::place(ColliderRec& r) {
    Collider* c = r.collider;
    GameObject* go = c->gameObject();
    r.trigger = c->isTrigger;
    r.layer = go->layer() & 31;
    r.parent = go->parent();
    Placement want = Placement::Static;
    BodyRec* body = nullptr;
    // Tested before the search for a body, so a character controller under a Rigidbody still gets
    // its own object and does not join the compound.
    if (dynamic_cast<CharacterController*>(c)) {
        want = Placement::Controller;
        r.trigger = false;
    } else if ((body = nearestBody(go))) {
        want = r.trigger ? Placement::Follower : Placement::Solid;
    }
    const bool forceConvex = want == Placement::Solid && !body->rb->isKinematic;
    // Without a usable shape the collider stays out of the world. detectChanges marks such records
    // pending again, so placement is retried at each refresh until the shape can be built.
    if (!buildShape(r, forceConvex)) {
        r.placement = Placement::None;
        return;
    }
    r.placement = want;
    r.body = body;
    switch (want) {
        case Placement::Static:
        case Placement::Controller: {
            r.object = std::make_unique<btCollisionObject>();
            r.object->setCollisionShape(r.build.shape.get());
            int flags = 0;
            if (want == Placement::Static) {
                r.object->setCollisionFlags(
                    btCollisionObject::CF_STATIC_OBJECT |
                    (r.trigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0));
                flags = r.trigger ? kTrigger : (c->entersTriggers ? 0 : kNoTriggers);
            } else {
                r.object->setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT);
                flags = kController;
            }
            // Flags, serial and pose are set before addObject, since the pair filter and the
            // bounds are evaluated as the object enters the broad phase.
            r.object->setUserIndex2(flags);
            r.object->setUserIndex3(r.serial);
            r.object->setWorldTransform(staticPose(r));
            r.object->setInterpolationWorldTransform(r.object->getWorldTransform());
            addObject(r, r.layer);
            // Fixed objects sleep so that Bullet leaves their bounds alone between moves.
            r.object->setActivationState(want == Placement::Static ? ISLAND_SLEEPING
                                                                   : DISABLE_DEACTIVATION);
            r.stamp = poseStamp(go);
            break;
        }
        case Placement::Follower: {
            // Triggers get their own object because Bullet switches contact response off per
            // object, not per child of a compound. The body's serial keeps a trigger from
            // reporting the body it rides on.
            r.object = std::make_unique<btCollisionObject>();
            r.object->setCollisionShape(r.build.shape.get());
            r.object->setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT |
                                        btCollisionObject::CF_NO_CONTACT_RESPONSE);
            r.object->setUserIndex2(kTrigger | kFollower);
            r.object->setUserIndex3(body->serial);
            r.inBody = poseOf(*body->rb->gameObject()).inverse() * poseOf(*go);
            r.stamp = poseStamp(go, body->rb->gameObject());
            addObject(r, body->layer < 0 ? r.layer : body->layer);
            // Bullet skips the bounds of inactive objects here, as forced updates are off. Staying
            // active keeps a follower's bounds moving with its body.
            r.object->setActivationState(DISABLE_DEACTIVATION);
            body->followers.push_back(&r);
            updateFollowers(*body);
            break;
        }
        case Placement::Solid:
            // Nothing enters the world yet. The flag lets refresh() build the compound once after
            // all its solids have been collected.
            body->solids.push_back(&r);
            body->shapeDirty = true;
            break;
        case Placement::None:
            break;
    }
}

void WorldImpl::unplace(ColliderRec& r) {
    switch (r.placement) {
        case Placement::Static:
        case Placement::Controller:
        case Placement::Follower:
            world.removeCollisionObject(r.object.get());
            r.object.reset();
            if (r.body) {
                eraseValue(r.body->followers, &r);
            }
            break;
        case Placement::Solid:
            eraseValue(r.body->solids, &r);
            // Rebuilt at once and not just flagged, because the caller may free the shape right
            // after this. resolvePending keeps its shapes alive and so takes solids out without
            // coming through here.
            rebuildBody(*r.body);
            break;
        case Placement::None:
            break;
    }
    r.placement = Placement::None;
    r.body = nullptr;
    r.child = -1;
}

void WorldImpl::rebuildBody(BodyRec& b) {
    btCompoundShape& comp = *b.compound;
    // Removing from the back avoids the swap with the last child that Bullet does for other
    // positions.
    while (comp.getNumChildShapes() > 0) {
        comp.removeChildShapeByIndex(comp.getNumChildShapes() - 1);
    }
    GameObject* bo = b.rb->gameObject();
    const btTransform bodyInv = poseOf(*bo).inverse();
    // Pose of each shape in the body object's frame, and the centre of the volumes.
    std::vector<btTransform> local;
    local.reserve(b.solids.size());
    btVector3 sum(0, 0, 0);
    float volume = 0;
    for (ColliderRec* r : b.solids) {
        GameObject* go = r->collider->gameObject();
        r->inBody = bodyInv * poseOf(*go);
        r->stamp = poseStamp(go, bo);
        btTransform t = r->inBody * btTransform(btQuaternion::getIdentity(),
                                                toBt(scale(r->build.desc.center, r->build.scale)));
        local.push_back(t);
        sum += t.getOrigin() * r->build.volume;
        volume += r->build.volume;
    }
    // Centre weighted by volume, as if all shapes had the same density: volumes 1 and 3 at x = 0
    // and x = 4 give (0 + 12) / 4 = 3. A centre set by the game takes precedence in b.com.
    b.autoCom = volume > 0 ? toFg(sum / volume) : Vec3{};
    b.com = b.rb->centerOfMassSet_ ? b.rb->centerOfMass_ : b.autoCom;
    const btVector3 com = toBt(b.com);
    const btVector3 autoCom = toBt(b.autoCom);
    btVector3 inertia(0, 0, 0);
    for (size_t i = 0; i < b.solids.size(); ++i) {
        ColliderRec* r = b.solids[i];
        btTransform t = local[i];
        // Each shape's part of a total mass of 1. The inertia is built for unit mass, so
        // applySettings can scale it by the real mass without a rebuild.
        const float share = volume > 0 ? r->build.volume / volume : 1.0f / b.solids.size();
        btVector3 li(0, 0, 0);
        r->build.shape->calculateLocalInertia(share, li);
        const btMatrix3x3& R = t.getBasis();
        const btVector3 d = t.getOrigin() - autoCom;
        // Turns the shape's inertia into the body's axes, keeping the diagonal, and adds the
        // parallel-axis term for its distance from the volume centre. A share of 0.5 at d = (2, 0,
        // 0) adds nothing about x and 0.5 * 4 = 2 about y and about z.
        for (int k = 0; k < 3; ++k) {
            inertia[k] += R[k][0] * R[k][0] * li[0] + R[k][1] * R[k][1] * li[1] +
                          R[k][2] * R[k][2] * li[2] + share * (d.length2() - d[k] * d[k]);
        }
        // Child poses count from the centre of mass, which is the origin of the Bullet body.
        t.setOrigin(t.getOrigin() - com);
        comp.addChildShape(t, r->build.shape.get());
        r->child = static_cast<int>(i);
    }
    if (inertia.x() <= 0 && inertia.y() <= 0 && inertia.z() <= 0) {
        inertia.setValue(1.0f / 6, 1.0f / 6, 1.0f / 6);  // a unit cube, for shapeless bodies
    }
    b.unitInertia = inertia;
    comp.recalculateLocalAabb();
    b.mass = -1;  // re-applies the mass with the new inertia
    applySettings(b);
    // A new centre of mass moves the Bullet origin although the game object has stayed where it
    // was, so the pose is set again. The interpolation pose follows, or the shift would look like
    // motion.
    const btTransform pose = bodyPose(b);
    b.body->setWorldTransform(pose);
    b.body->setInterpolationWorldTransform(pose);
    b.body->setCenterOfMassTransform(pose);
    world.updateSingleAabb(b.body.get());
    b.stamp = poseStamp(bo);
    b.shapeDirty = false;
    // Wheel attachment points are also measured from the centre of mass, so the vehicle has to be
    // rebuilt after the body.
    b.wheelsDirty = b.wheelsDirty || !b.wheels.empty();
    updateFollowers(b);
}

void WorldImpl::updateFollowers(BodyRec& b) {
    if (b.followers.empty()) {
        return;
    }
    // Takes the centre-of-mass offset off to get back the object's own pose, the frame in which
    // inBody was measured.
    const btTransform objPose =
        b.body->getWorldTransform() * btTransform(btQuaternion::getIdentity(), -toBt(b.com));
    for (ColliderRec* r : b.followers) {
        const btTransform t = objPose * r->inBody *
                              btTransform(btQuaternion::getIdentity(),
                                          toBt(scale(r->build.desc.center, r->build.scale)));
        r->object->setWorldTransform(t);
    }
}

// Compares the component with the values last applied and passes on the differences, so it is
// cheap to call at each refresh. Storing an impossible value such as -1 in the record forces that
// setting to be applied again.
void WorldImpl::applySettings(BodyRec& b) {
    Rigidbody& rb = *b.rb;
    btRigidBody& body = *b.body;
    const int layer = rb.gameObject()->layer() & 31;
    // Bullet sorts bodies by kind and filters pairs by layer when they enter the world, so a
    // change of either needs the body taken out and added again.
    const bool readd = rb.isKinematic != b.kinematic || layer != b.layer;
    if (readd && body.isInWorld()) {
        world.removeRigidBody(&body);
    }
    if (rb.isKinematic != b.kinematic) {
        b.kinematic = rb.isKinematic;
        b.mass = -1;
        // Concave meshes can only collide while the body is kinematic.
        for (ColliderRec* r : b.solids) {
            if (r->build.desc.kind == ColliderShape::Kind::Mesh ||
                r->build.desc.kind == ColliderShape::Kind::Heightfield) {
                r->pending = true;
                pending_ = true;
            }
        }
    }
    if (layer != b.layer) {
        b.layer = layer;
        body.setUserIndex(layer);
        for (ColliderRec* r : b.followers) {
            world.removeCollisionObject(r->object.get());
            addObject(*r, layer);
        }
    }
    if (rb.mass != b.mass) {
        b.mass = rb.mass;
        if (b.kinematic) {
            // Zero mass makes Bullet flag the body as static, so that flag is cleared again as the
            // kinematic one is set.
            body.setMassProps(0, {0, 0, 0});
            body.setCollisionFlags(
                (body.getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                btCollisionObject::CF_KINEMATIC_OBJECT);
            body.setUserIndex2(kKinematic);
            body.forceActivationState(DISABLE_DEACTIVATION);
        } else {
            // Kept above zero because Bullet takes a mass of 0 to mean a static body.
            const float m = std::max(rb.mass, 1e-4f);
            body.setMassProps(m, b.unitInertia * m);
            body.setCollisionFlags(
                body.getCollisionFlags() &
                ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT));
            body.setUserIndex2(kDynamic);
            // A body that was kinematic is still barred from sleeping, and the plain setter does
            // not leave that state. Without the forced change it would stay awake for good.
            if (body.getActivationState() == DISABLE_DEACTIVATION) {
                body.forceActivationState(ACTIVE_TAG);
            }
            body.activate(true);
        }
        body.updateInertiaTensor();
    }
    if (rb.drag != b.drag || rb.angularDrag != b.angularDrag) {
        b.drag = rb.drag;
        b.angularDrag = rb.angularDrag;
        body.setDamping(dampingFor(rb.drag, fixedDt), dampingFor(rb.angularDrag, fixedDt));
    }
    if (rb.constraints != b.constraints) {
        b.constraints = rb.constraints;
        namespace C = RigidbodyConstraints;
        const int c = rb.constraints;
        auto free = [c](int bit) { return (c & bit) ? 0.0f : 1.0f; };
        const btVector3 linear{free(C::FreezePositionX), free(C::FreezePositionY),
                               free(C::FreezePositionZ)};
        const btVector3 angular{free(C::FreezeRotationX), free(C::FreezeRotationY),
                                free(C::FreezeRotationZ)};
        body.setLinearFactor(linear);
        body.setAngularFactor(angular);
        // A frozen axis holds the body where it is: Bullet's factors only scale forces and
        // impulses, so the motion already under way along it is taken away here.
        body.setLinearVelocity(body.getLinearVelocity() * linear);
        body.setAngularVelocity(body.getAngularVelocity() * angular);
        body.activate(true);
    }
    if (readd) {
        world.addRigidBody(&body);
        b.useGravity = !rb.useGravity;  // gravity is set again below
    }
    if (rb.useGravity != b.useGravity) {
        b.useGravity = rb.useGravity;
        if (rb.useGravity) {
            // The flag decides whether Bullet hands the world's gravity to this body when gravity
            // changes or the body is added, so it has to be set together with the value.
            body.setFlags(body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
            body.setGravity(world.getGravity());
        } else {
            body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
            body.setGravity({0, 0, 0});
        }
    }
}

// --- refresh -------------------------------------------------------------------------------

void WorldImpl::prune() {
    // Goes backwards so that erasing a record shifts only entries already visited. The bounds
    // check covers removals that shorten the list further.
    for (size_t i = colliders_.size(); i-- > 0;) {
        if (i < colliders_.size() && !colliders_[i]->collider->alive()) {
            removeCollider(*colliders_[i]->collider);
        }
    }
    for (size_t i = wheels_.size(); i-- > 0;) {
        if (i < wheels_.size() && !wheels_[i]->wheel->alive()) {
            removeWheel(*wheels_[i]->wheel);
        }
    }
    for (size_t i = bodies_.size(); i-- > 0;) {
        if (i < bodies_.size() && !bodies_[i]->rb->alive()) {
            removeBody(*bodies_[i]->rb);
        }
    }
}

void WorldImpl::detectChanges() {
    for (auto& up : colliders_) {
        ColliderRec& r = *up;
        if (r.pending) {
            continue;
        }
        Collider* c = r.collider;
        GameObject* go = c->gameObject();
        const bool isController = r.placement == Placement::Controller;
        // A controller's isTrigger is ignored because place() clears it in the record; comparing
        // the two would re-place the controller at each refresh.
        if ((!isController && c->isTrigger != r.trigger) || r.placement == Placement::None ||
            !c->hasShape(r.build.desc)) {
            r.pending = true;
            pending_ = true;
            continue;
        }
        // Solids and followers take their layer from the body in applySettings, so only objects
        // standing on their own are re-added here.
        if ((r.placement == Placement::Static || isController) && (go->layer() & 31) != r.layer) {
            r.layer = go->layer() & 31;
            world.removeCollisionObject(r.object.get());
            addObject(r, r.layer);
        }
        const GameObject* stop = r.body ? r.body->rb->gameObject() : nullptr;
        const uint64_t s = poseStamp(go, stop);
        if (s == r.stamp) {
            continue;
        }
        // A new parent may mean another body, and a new scale needs a new shape, so both go
        // through full placement. A plain move is handled in place below.
        if (go->parent() != r.parent || c->transform().lossyScale() != r.build.scale) {
            r.pending = true;
            pending_ = true;
            continue;
        }
        r.stamp = s;
        switch (r.placement) {
            case Placement::Static:
            case Placement::Controller:
                r.object->setWorldTransform(staticPose(r));
                world.updateSingleAabb(r.object.get());
                break;
            case Placement::Solid:
                r.body->shapeDirty = true;
                break;
            case Placement::Follower:
                r.inBody = poseOf(*r.body->rb->gameObject()).inverse() * poseOf(*go);
                updateFollowers(*r.body);
                break;
            case Placement::None:
                break;
        }
    }
    for (auto& w : wheels_) {
        GameObject* go = w->wheel->gameObject();
        if (w->pending) {
            continue;
        }
        if (go->parent() != w->parent) {
            w->pending = true;
            pending_ = true;
        } else if (w->body && poseStamp(go, w->body->rb->gameObject()) != w->stamp) {
            // The wheel moved relative to its body, so its attachment point is out of date. Moving
            // the whole vehicle does not change this stamp.
            w->body->wheelsDirty = true;
        }
    }
}

void WorldImpl::resolvePending() {
    pending_ = false;
    for (auto& up : colliders_) {
        ColliderRec& r = *up;
        if (!r.pending) {
            continue;
        }
        r.pending = false;
        if (r.placement == Placement::Solid) {
            // Out of the compound now; the body is rebuilt below.
            eraseValue(r.body->solids, &r);
            r.body->shapeDirty = true;
            r.placement = Placement::None;
            r.body = nullptr;
        } else {
            unplace(r);
        }
        place(r);
    }
    for (auto& up : wheels_) {
        WheelRec& w = *up;
        if (!w.pending) {
            continue;
        }
        w.pending = false;
        w.parent = w.wheel->gameObject()->parent();
        BodyRec* b = nearestBody(w.wheel->gameObject());
        // Still the same body: the wheel keeps its entry in the list, and only the vehicle is
        // rebuilt with its new pose.
        if (b == w.body) {
            if (b) {
                b->wheelsDirty = true;
            }
            continue;
        }
        if (w.body) {
            eraseValue(w.body->wheels, &w);
            w.body->wheelsDirty = true;
        }
        w.body = b;
        w.index = -1;
        if (b) {
            b->wheels.push_back(&w);
            b->wheelsDirty = true;
        }
    }
}

void WorldImpl::syncPoses() {
    for (auto& up : bodies_) {
        BodyRec& b = *up;
        GameObject* bo = b.rb->gameObject();
        const uint64_t s = poseStamp(bo);
        if (s != b.stamp) {
            // Moved by game code: a teleport for a moving body, a move for a kinematic one.
            b.stamp = s;
            const btTransform pose = bodyPose(b);
            b.body->setWorldTransform(pose);
            // A kinematic body keeps its old interpolation pose, because Bullet works out its
            // velocity from the difference between the two. Setting both would make it hit other
            // bodies as if it stood still.
            if (!b.kinematic) {
                b.body->setInterpolationWorldTransform(pose);
                b.body->activate(true);
            }
            world.updateSingleAabb(b.body.get());
            updateFollowers(b);
        }
    }
}

// The order matters: dead records go before anything reads them, placement fills the solids before
// compounds are built, and compounds fix the centre of mass before vehicles and poses use it.
void WorldImpl::refresh() {
    prune();
    detectChanges();
    if (pending_) {
        resolvePending();
    }
    for (auto& up : bodies_) {
        BodyRec& b = *up;
        applySettings(b);
        if (pending_) {
            resolvePending();  // a body turned kinematic or back re-places its meshes
        }
        if (b.shapeDirty) {
            rebuildBody(b);
        }
        if (b.wheelsDirty) {
            rebuildVehicle(b);
        }
        if (b.vehicle) {
            syncVehicle(b);
        }
    }
    syncPoses();
    // All changed compounds have been rebuilt by now, so nothing points at the replaced shapes any
    // more.
    graveyard_.clear();
    syncedFrame_ = scene.world().time().frameCount;
}

void WorldImpl::refreshForQuery() {
    // Queries refresh at most once per frame unless something is pending. A transform moved later
    // in the same frame is not seen until the next step or a call to syncTransforms().
    if (pending_ || syncedFrame_ != scene.world().time().frameCount) {
        refresh();
    }
}

// --- the step ------------------------------------------------------------------------------

void WorldImpl::step(float dt) {
    if (dt <= 0) {
        return;
    }
    if (dt != fixedDt) {
        fixedDt = dt;
        for (auto& b : bodies_) {
            b->drag = -1;  // damping depends on the step
        }
    }
    refresh();
    for (auto& up : bodies_) {
        // Taken after refresh has applied the game's changes and before the solver alters the
        // velocity through contacts.
        up->preLinear = up->body->getLinearVelocity();
    }
    // With 0 substeps Bullet runs a single step of exactly dt, with no leftover time and no
    // interpolated poses, so writeBack reads the true result.
    world.stepSimulation(dt, 0, dt);
    ++steps;
    writeBack();
    dispatchContacts();
}

void WorldImpl::writeBack() {
    for (auto& up : bodies_) {
        BodyRec& b = *up;
        // The game owns the pose of a kinematic body, and a sleeping one has not moved.
        if (b.kinematic || !b.body->isActive()) {
            continue;
        }
        const btTransform& t = b.body->getWorldTransform();
        const Quat q = toFg(t.getRotation());
        Transform& tr = b.rb->transform();
        tr.setRotation(q);
        // The reverse of bodyPose: the centre of mass is turned by the new rotation and taken off
        // to get the object's position.
        tr.setPosition(toFg(t.getOrigin()) - q * b.com);
        // Without a fresh stamp, syncPoses would take the simulated motion for a move by game code
        // and wake the body at each refresh.
        b.stamp = poseStamp(b.rb->gameObject());
        updateFollowers(b);
    }
    // Sleeping vehicles are measured too: their wheels did not turn in this step, so their rpm
    // falls to 0.
    for (auto& up : bodies_) {
        if (up->vehicle) {
            measureWheels(*up);
        }
    }
}

}  // namespace physics

// --- PhysicsWorld --------------------------------------------------------------------------

PhysicsWorld::PhysicsWorld(Scene& scene)
    : scene_(scene), impl_(std::make_unique<physics::WorldImpl>(*this, scene)) {}

PhysicsWorld::~PhysicsWorld() = default;

// Finds the scene's physics world or creates it on first use. The scene owns it as its stepper,
// and the reference stays good after the move because only the unique_ptr changes hands.
PhysicsWorld& PhysicsWorld::of(Scene& scene) {
    if (PhysicsWorld* w = find(scene)) {
        return *w;
    }
    if (scene.stepper()) {
        scene.world().log().error("physics: scene '" + scene.name() +
                                  "' had another fixed stepper; the physics world replaces it");
    }
    auto w = std::make_unique<PhysicsWorld>(scene);
    PhysicsWorld& ref = *w;
    scene.setStepper(std::move(w));
    return ref;
}

// Null both when the scene has no stepper and when its stepper is of another type.
PhysicsWorld* PhysicsWorld::find(const Scene& scene) {
    return dynamic_cast<PhysicsWorld*>(scene.stepper());
}

void PhysicsWorld::step(float dt) {
    impl_->step(dt);
}

uint64_t PhysicsWorld::stepCount() const {
    return impl_->steps;
}

Vec3 PhysicsWorld::gravity() const {
    return physics::toFg(impl_->world.getGravity());
}

void PhysicsWorld::setGravity(Vec3 g) {
    impl_->setGravity(g);
}

void PhysicsWorld::ignoreLayerCollision(int a, int b, bool ignore) {
    // Layers index a table of 32 rows and 32-bit masks, so numbers outside 0 to 31 are dropped
    // here before they reach the array or the shifts.
    if (a < 0 || a > 31 || b < 0 || b > 31) {
        return;
    }
    impl_->setLayerPair(a, b, !ignore);
}

bool PhysicsWorld::getIgnoreLayerCollision(int a, int b) const {
    if (a < 0 || a > 31 || b < 0 || b > 31) {
        return false;
    }
    return !impl_->layersCollide(a, b);
}

bool PhysicsWorld::raycast(Vec3 origin, Vec3 direction, float maxDistance, LayerMask layerMask,
                           RaycastHit& hit, QueryTriggers triggers) {
    return impl_->raycast(origin, direction, maxDistance, layerMask, hit, triggers);
}

bool PhysicsWorld::raycast(Vec3 origin, Vec3 direction, RaycastHit& hit) {
    return raycast(origin, direction, std::numeric_limits<float>::infinity(), kDefaultRaycastLayers,
                   hit);
}

void PhysicsWorld::syncTransforms() {
    // Refreshes regardless of the frame number, so moves made since the last refresh in this frame
    // reach the queries that follow.
    impl_->refresh();
}

}  // namespace fg
