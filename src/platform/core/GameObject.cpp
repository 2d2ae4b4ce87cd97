/*
 * Keeps the tree of scene objects and works out their world poses. Local values are the stored
 * truth; setting one marks the object and its descendants stale, and the next read of a world
 * value recomputes it through the parents. Changes of parent or active flag update the links or
 * flag first, then ask the world to switch the subtree if its effective state changed. Components
 * are built in the world's memory, owned by their object, and return their block through the
 * custom deleter.
 */
#include "platform/core/GameObject.h"

#include <algorithm>

#include "platform/core/Component.h"
#include "platform/core/Scene.h"
#include "platform/core/World.h"

namespace fg {

// --- Transform ---------------------------------------------------------------------------

void Transform::setLocalPosition(Vec3 p) {
    localPosition_ = p;
    ++version_;
    markWorldChanged();
}

void Transform::setLocalRotation(Quat q) {
    // Normalising here keeps rounding errors from building up when rotations are multiplied again
    // and again.
    localRotation_ = q.normalized();
    ++version_;
    markWorldChanged();
}

void Transform::setLocalScale(Vec3 s) {
    localScale_ = s;
    ++version_;
    markWorldChanged();
}

void Transform::markWorldChanged() {
    // A transform whose world pose is stale has stale descendants too, so the walk stops
    // at the first one already marked.
    if (worldStale_) {
        return;
    }
    worldStale_ = true;
    for (GameObject* c : owner_.children_) {
        c->transform_.markWorldChanged();
    }
}

void Transform::refreshWorld() const {
    const Transform* p = parent();
    if (p) {
        // Asking the parent for its pose refreshes it first if stale, and so on up to the root. A
        // fresh transform therefore has fresh ancestors, which the early stop in markWorldChanged
        // relies on.
        worldPosition_ = p->transformPoint(localPosition_);
        worldRotation_ = (p->rotation() * localRotation_).normalized();
        worldScale_ = scale(p->lossyScale(), localScale_);
    } else {
        worldPosition_ = localPosition_;
        worldRotation_ = localRotation_;
        worldScale_ = localScale_;
    }
    worldStale_ = false;
}

Transform* Transform::parent() const {
    return owner_.parent_ ? &owner_.parent_->transform_ : nullptr;
}

int Transform::childCount() const {
    return owner_.childCount();
}

Transform* Transform::child(int index) const {
    GameObject* c = owner_.child(index);
    return c ? &c->transform_ : nullptr;
}

void Transform::setParent(Transform* parent, bool worldPositionStays) {
    owner_.setParent(parent ? &parent->owner_ : nullptr, worldPositionStays);
}

Vec3 Transform::position() const {
    if (worldStale_) {
        refreshWorld();
    }
    return worldPosition_;
}

void Transform::setPosition(Vec3 pos) {
    const Transform* p = parent();
    setLocalPosition(p ? p->inverseTransformPoint(pos) : pos);
}

Quat Transform::rotation() const {
    if (worldStale_) {
        refreshWorld();
    }
    return worldRotation_;
}

void Transform::setRotation(Quat q) {
    const Transform* p = parent();
    // Undoes the parent's rotation, so that parent times local gives back `q`.
    setLocalRotation(p ? p->rotation().inverse() * q : q);
}

Vec3 Transform::lossyScale() const {
    if (worldStale_) {
        refreshWorld();
    }
    return worldScale_;
}

Vec3 Transform::transformPoint(Vec3 local) const {
    return position() + rotation() * scale(lossyScale(), local);
}

// Reverses transformPoint step by step: subtract the position, undo the rotation, then divide by
// the scale. An axis with zero scale gives 0 instead of infinity or not-a-number.
Vec3 Transform::inverseTransformPoint(Vec3 world) const {
    Vec3 d = rotation().inverse() * (world - position());
    Vec3 s = lossyScale();
    auto safeDiv = [](float a, float b) { return b == 0 ? 0.0f : a / b; };
    return {safeDiv(d.x, s.x), safeDiv(d.y, s.y), safeDiv(d.z, s.z)};
}

void Transform::lookAt(Vec3 target, Vec3 worldUp) {
    Vec3 dir = target - position();
    // Closer than about one millionth of a unit there is no usable direction, so the rotation is
    // left alone.
    if (dir.sqrLength() < 1e-12f) {
        return;
    }
    setRotation(Quat::lookRotation(dir, worldUp));
}

void Transform::rotate(Vec3 eulerDeg, bool world) {
    Quat r = Quat::euler(eulerDeg);
    if (world) {
        // Multiplying on the left turns about world axes; on the right, as below, about the
        // object's own.
        setRotation(r * rotation());
    } else {
        setLocalRotation(localRotation_ * r);
    }
}

void Transform::rotateAround(Vec3 point, Vec3 axis, float degrees) {
    Quat r = Quat::angleAxis(degrees, axis);
    Vec3 pos = position();
    // Rotates the offset from the pivot: half a turn about a vertical axis through the origin
    // takes (1, 0, 0) to (-1, 0, 0).
    setPosition(point + r * (pos - point));
    setRotation(r * rotation());
}

void Transform::translate(Vec3 v, bool world) {
    if (world) {
        setPosition(position() + v);
    } else {
        setPosition(position() + rotation() * v);
    }
}

// --- GameObject --------------------------------------------------------------------------

GameObject::GameObject(Scene& scene, std::string name) : scene_(&scene), name_(std::move(name)) {
    scene.world().objectMade();
}

GameObject::~GameObject() {
    // Cleared by hand because the transform is declared after the components and would otherwise
    // be destroyed before them. The deleter also reaches the world through this object.
    components_.clear();
    scene_->world().objectFreed();
}

World& GameObject::world() const {
    return scene_->world();
}

bool GameObject::persistent() const {
    return scene_->persistent();
}

GameObject* GameObject::child(int index) const {
    if (index < 0 || index >= childCount()) {
        return nullptr;
    }
    return children_[static_cast<size_t>(index)];
}

// Follows one name per level, taking the first living child that matches. An empty path returns
// this object itself.
GameObject* GameObject::findChild(std::string_view path) const {
    const GameObject* cur = this;
    while (!path.empty() && cur) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const GameObject* next = nullptr;
        for (GameObject* c : cur->children_) {
            if (c->alive() && c->name_ == part) {
                next = c;
                break;
            }
        }
        cur = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<GameObject*>(cur);
}

int GameObject::siblingIndex() const {
    const auto& list = parent_ ? parent_->children_ : scene_->roots_;
    auto it = std::find(list.begin(), list.end(), this);
    return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

void GameObject::setActive(bool active) {
    if (activeSelf_ == active || !alive()) {
        return;
    }
    bool parentActive = parent_ ? parent_->activeInHierarchy_ : true;
    bool was = activeInHierarchy_;
    activeSelf_ = active;
    bool now = parentActive && active;
    // Under an inactive parent only the object's own flag changes, and no subtree is switched.
    if (was != now) {
        world().activateTree(this, now);
    }
}

void GameObject::setParent(GameObject* parent, bool worldPositionStays) {
    if (parent == parent_ || parent == this) {
        return;
    }
    for (GameObject* p = parent; p; p = p->parent_) {
        if (p == this) {
            return;  // would make a cycle
        }
    }
    // The world pose has to be read before the links change, as it depends on the old parent.
    Vec3 pos = transform_.position();
    Quat rot = transform_.rotation();
    Vec3 sc = transform_.lossyScale();
    bool was = activeInHierarchy_;
    if (parent_) {
        std::erase(parent_->children_, this);
    } else {
        scene_->removeRoot(this);
    }
    parent_ = parent;
    if (parent_) {
        parent_->children_.push_back(this);
    } else {
        scene_->addRoot(this);
    }
    // Needed even when the pose is not kept: the same local values mean another world pose under
    // the new parent.
    transform_.markWorldChanged();
    if (worldPositionStays) {
        transform_.setPosition(pos);
        transform_.setRotation(rot);
        Vec3 ps = parent_ ? parent_->transform_.lossyScale() : Vec3::one();
        auto safeDiv = [](float a, float b) { return b == 0 ? 0.0f : a / b; };
        // A world scale of 6 under a parent scaled by 2 becomes a local scale of 3.
        transform_.setLocalScale({safeDiv(sc.x, ps.x), safeDiv(sc.y, ps.y), safeDiv(sc.z, ps.z)});
    }
    bool now = activeSelf_ && (parent_ ? parent_->activeInHierarchy_ : true);
    if (was != now) {
        world().activateTree(this, now);
    }
}

void GameObject::teleportTo(Vec3 position, Quat rotation) {
    // The pose is set before the callbacks run, so each component sees the final one. Inactive and
    // disabled components are told too.
    transform_.setPosition(position);
    transform_.setRotation(rotation);
    std::vector<GameObject*> stack{this};
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        // Indexed, with the size read anew each round, because a callback may add components and
        // invalidate iterators.
        for (size_t i = 0; i < o->components_.size(); ++i) {
            if (o->components_[i]->alive()) {
                o->components_[i]->onTeleported();
            }
        }
        for (GameObject* c : o->children_) {
            stack.push_back(c);
        }
    }
}

void* GameObject::allocateComponent(size_t size) {
    return world().componentMemory().allocate(size);
}

// Works only for an attached component, since its world is found through its object.
void ComponentDeleter::operator()(Component* c) const noexcept {
    // Read before the destructor: the block goes back to the world of its object.
    ComponentMemory& memory = c->world().componentMemory();
    // Also read before the destructor, which ends the component's lifetime while its block stays
    // allocated.
    const size_t size = c->memorySize_;
    c->~Component();
    memory.deallocate(c, size);
}

// `size` must equal the size allocated, because the memory picks the free list from it: 40 bytes
// belong to the 48-byte blocks. The component is fully linked and owned before the world registers
// it.
void GameObject::attach(ComponentPtr c, size_t size) {
    Component* p = c.get();
    p->gameObject_ = this;
    p->memorySize_ = static_cast<uint32_t>(size);
    world().objectMade();
    components_.push_back(std::move(c));
    world().registerComponent(p);
}

// Defined here because the header's templates see Component only as a forward declaration.
bool GameObject::isLive(const Component* c) {
    return c->alive();
}

}  // namespace fg
