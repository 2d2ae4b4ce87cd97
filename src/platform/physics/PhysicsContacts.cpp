// Contacts: after each step the manifolds Bullet kept are read, pairs that began touching
// in this step become events, and the events are dispatched to the components of both
// sides, over references checked before each call.

#include <algorithm>
#include <unordered_map>

#include "platform/core/Component.h"
#include "platform/physics/PhysicsInternal.h"

namespace fg::physics {

namespace {

// Bullet keeps a contact until its points separate by more than this; a pair counts as
// touching from its first point closer than kTouchSlop until its last point goes.
constexpr float kTouchSlop = 0.001f;
constexpr uint64_t kTriggerKey = 1ull << 63;

uint64_t pairKey(int a, int b) {
    auto lo = static_cast<uint32_t>(std::min(a, b));
    auto hi = static_cast<uint32_t>(std::max(a, b));
    return (static_cast<uint64_t>(lo) << 32) | hi;
}

/// Calls `fn` on every live component of the active object `o`, over a snapshot so that
/// components added or destroyed by a callback are safe.
template <class Fn>
void forEachReceiver(GameObject* o, std::vector<Ref<Component>>& scratch, Fn&& fn) {
    if (!o || !o->activeInHierarchy()) {
        return;
    }
    scratch.clear();
    for (const auto& c : o->components()) {
        scratch.emplace_back(c.get());
    }
    for (const Ref<Component>& r : scratch) {
        Component* c = r.get();
        if (c && c->gameObject()->activeInHierarchy()) {
            fn(*c);
        }
    }
}

struct SideEvent {
    Ref<Collider> self;
    Ref<Rigidbody> body;  // self's body, when it has one
};

struct ContactEvent {
    bool trigger = false;
    SideEvent a, b;
    // Solid contacts: the points as seen from side a, and the colliders of a's side.
    std::vector<ContactPoint> points;
    Vec3 relativeVelocity;  // of b minus a
};

Rigidbody* bodyOf(const ColliderRec* r) {
    return r->body ? r->body->rb : nullptr;
}

}  // namespace

ColliderRec* WorldImpl::colliderOf(const btCollisionObject* obj, int shapePart, int index) const {
    const auto* rec = static_cast<const Rec*>(obj->getUserPointer());
    if (!rec) {
        return nullptr;
    }
    if (rec->kind == Rec::Kind::Collider) {
        return const_cast<ColliderRec*>(static_cast<const ColliderRec*>(rec));
    }
    const auto* b = static_cast<const BodyRec*>(rec);
    if (b->solids.empty()) {
        return nullptr;
    }
    if (shapePart < 0 && index >= 0 && static_cast<size_t>(index) < b->solids.size()) {
        return b->solids[static_cast<size_t>(index)];
    }
    // A concave mesh in a compound reports its triangle rather than its slot.
    for (ColliderRec* r : b->solids) {
        if (r->build.desc.kind == ColliderShape::Kind::Mesh && !r->build.shape->isConvex()) {
            return r;
        }
    }
    return b->solids.front();
}

void WorldImpl::dispatchContacts() {
    struct Candidate {
        uint64_t key;
        ContactEvent event;
    };
    std::vector<Candidate> candidates;
    std::unordered_map<uint64_t, size_t> index;
    nextTouching_.clear();
    const int n = dispatcher.getNumManifolds();
    for (int i = 0; i < n; ++i) {
        btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        const int count = m->getNumContacts();
        if (count == 0) {
            continue;
        }
        const btManifoldPoint& first = m->getContactPoint(0);
        ColliderRec* c0 = colliderOf(m->getBody0(), first.m_partId0, first.m_index0);
        ColliderRec* c1 = colliderOf(m->getBody1(), first.m_partId1, first.m_index1);
        if (!c0 || !c1) {
            continue;
        }
        const auto* r0 = static_cast<const Rec*>(m->getBody0()->getUserPointer());
        const auto* r1 = static_cast<const Rec*>(m->getBody1()->getUserPointer());
        const bool trigger = c0->trigger || c1->trigger;
        const uint64_t key = trigger ? pairKey(c0->serial, c1->serial) | kTriggerKey
                                     : pairKey(r0->serial, r1->serial);
        if (touching_.count(key)) {
            nextTouching_.insert(key);  // still touching: it stays while any point is left
            continue;
        }
        float closest = first.getDistance();
        for (int j = 1; j < count; ++j) {
            closest = std::min(closest, m->getContactPoint(j).getDistance());
        }
        if (closest >= kTouchSlop) {
            continue;
        }
        auto [it, fresh] = index.try_emplace(key, candidates.size());
        if (fresh) {
            Candidate cand;
            cand.key = key;
            cand.event.trigger = trigger;
            cand.event.a = {c0->collider, bodyOf(c0)};
            cand.event.b = {c1->collider, bodyOf(c1)};
            if (!trigger) {
                auto velocity = [](const Rec* r) {
                    return r->kind == Rec::Kind::Body
                               ? toFg(static_cast<const BodyRec*>(r)->preLinear)
                               : Vec3{};
                };
                cand.event.relativeVelocity = velocity(r1) - velocity(r0);
            }
            candidates.push_back(std::move(cand));
        }
        ContactEvent& ev = candidates[it->second].event;
        if (trigger) {
            continue;
        }
        // Points as seen from the candidate's side a (which may be this manifold's body 1).
        const bool flip = ev.a.self.raw() != c0->collider && ev.a.body.raw() != bodyOf(c0);
        for (int j = 0; j < count; ++j) {
            const btManifoldPoint& p = m->getContactPoint(j);
            ColliderRec* p0 = colliderOf(m->getBody0(), p.m_partId0, p.m_index0);
            ColliderRec* p1 = colliderOf(m->getBody1(), p.m_partId1, p.m_index1);
            if (!p0 || !p1) {
                continue;
            }
            ContactPoint cp;
            cp.point = toFg((p.getPositionWorldOnA() + p.getPositionWorldOnB()) * 0.5f);
            cp.normal = toFg(p.m_normalWorldOnB);  // from body 1 towards body 0
            cp.separation = p.getDistance();
            cp.thisCollider = p0->collider;
            cp.otherCollider = p1->collider;
            if (flip) {
                cp.normal = -cp.normal;
                std::swap(cp.thisCollider, cp.otherCollider);
            }
            ev.points.push_back(cp);
        }
    }
    for (const Candidate& c : candidates) {
        nextTouching_.insert(c.key);
    }
    touching_.swap(nextTouching_);

    std::vector<Ref<Component>> scratch;
    for (Candidate& cand : candidates) {
        ContactEvent& ev = cand.event;
        if (ev.trigger) {
            for (int side = 0; side < 2; ++side) {
                const SideEvent& self = side == 0 ? ev.a : ev.b;
                Collider* other = (side == 0 ? ev.b : ev.a).self.raw();
                Collider* mine = self.self.get();
                if (!mine || !other) {
                    continue;
                }
                GameObject* own = mine->gameObject();
                forEachReceiver(own, scratch, [other](Component& c) { c.onTriggerEnter(*other); });
                Rigidbody* rb = self.body.get();
                if (rb && rb->gameObject() != own) {
                    forEachReceiver(rb->gameObject(), scratch,
                                    [other](Component& c) { c.onTriggerEnter(*other); });
                }
            }
            continue;
        }
        for (int side = 0; side < 2; ++side) {
            const SideEvent& self = side == 0 ? ev.a : ev.b;
            const SideEvent& otherSide = side == 0 ? ev.b : ev.a;
            Collision col;
            col.contacts = ev.points;
            if (side == 1) {
                for (ContactPoint& p : col.contacts) {
                    p.normal = -p.normal;
                    std::swap(p.thisCollider, p.otherCollider);
                }
            }
            col.collider =
                col.contacts.empty() ? otherSide.self.raw() : col.contacts.front().otherCollider;
            if (!col.collider) {
                continue;
            }
            col.gameObject = col.collider->gameObject();
            col.rigidbody = otherSide.body.raw();
            col.relativeVelocity = side == 0 ? ev.relativeVelocity : -ev.relativeVelocity;
            // Each object of this side that took part hears it once, then its body's object.
            std::vector<GameObject*> receivers;
            for (const ContactPoint& p : col.contacts) {
                GameObject* g = p.thisCollider ? p.thisCollider->gameObject() : nullptr;
                if (g && std::find(receivers.begin(), receivers.end(), g) == receivers.end()) {
                    receivers.push_back(g);
                }
            }
            if (Rigidbody* rb = self.body.raw();
                rb && std::find(receivers.begin(), receivers.end(), rb->gameObject()) ==
                          receivers.end()) {
                receivers.push_back(rb->gameObject());
            }
            for (GameObject* g : receivers) {
                if (!g->alive()) {
                    continue;
                }
                forEachReceiver(g, scratch, [&col](Component& c) { c.onCollisionEnter(col); });
            }
        }
    }
}

}  // namespace fg::physics
