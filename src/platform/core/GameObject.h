#pragma once
// Scene objects: a name, a tag, a layer, an active flag, a parent with ordered children,
// a transform and components. Objects are owned by their scene; everybody else holds them
// through Ref<GameObject>.

#include <cstddef>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace fg {

class Component;
class Engine;

/// Gives a component back to the memory of its world.
struct ComponentDeleter {
    void operator()(Component* c) const noexcept;
};
using ComponentPtr = std::unique_ptr<Component, ComponentDeleter>;

/// The alignment every component gets (ComponentMemory::kAlign).
inline constexpr size_t kComponentAlign = 16;
class GameObject;
class Scene;
class World;

/// Position, rotation and scale of a scene object relative to its parent; world values are
/// derived from the chain of parents.
class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(owner) {}

    Vec3 localPosition() const { return localPosition_; }
    void setLocalPosition(Vec3 p);
    Quat localRotation() const { return localRotation_; }
    void setLocalRotation(Quat q);
    Vec3 localScale() const { return localScale_; }
    void setLocalScale(Vec3 s);
    Vec3 localEulerAngles() const { return localRotation_.eulerAngles(); }
    void setLocalEulerAngles(Vec3 deg) { setLocalRotation(Quat::euler(deg)); }

    Vec3 position() const;
    void setPosition(Vec3 p);
    Quat rotation() const;
    void setRotation(Quat q);
    Vec3 eulerAngles() const { return rotation().eulerAngles(); }
    void setEulerAngles(Vec3 deg) { setRotation(Quat::euler(deg)); }
    Vec3 lossyScale() const;

    Vec3 forward() const { return rotation() * Vec3::forward(); }
    Vec3 up() const { return rotation() * Vec3::up(); }
    Vec3 right() const { return rotation() * Vec3::right(); }

    /// Turns the forward axis towards a world point.
    void lookAt(Vec3 target, Vec3 worldUp = Vec3::up());
    /// Rotates by Euler angles (degrees), about local axes unless `world`.
    void rotate(Vec3 eulerDeg, bool world = false);
    /// Turns the object about a world axis through a world point, moving and rotating it.
    void rotateAround(Vec3 point, Vec3 axis, float degrees);
    /// Moves by a vector given in local axes unless `world`.
    void translate(Vec3 v, bool world = false);

    Vec3 transformPoint(Vec3 local) const;
    Vec3 inverseTransformPoint(Vec3 world) const;
    Vec3 transformDirection(Vec3 local) const { return rotation() * local; }
    Vec3 inverseTransformDirection(Vec3 world) const { return rotation().inverse() * world; }

    GameObject& gameObject() const { return owner_; }
    Transform* parent() const;
    int childCount() const;
    Transform* child(int index) const;
    /// Re-parents; keeps the world pose when `worldPositionStays`.
    void setParent(Transform* parent, bool worldPositionStays = true);

    /// Bumped on every change of this transform; the physics layer uses it to notice
    /// objects moved by game code.
    uint64_t version() const { return version_; }

private:
    /// The world pose of this transform and its descendants must be worked out again.
    void markWorldChanged();
    void refreshWorld() const;

    GameObject& owner_;
    Vec3 localPosition_;
    Quat localRotation_;
    Vec3 localScale_ = Vec3::one();
    uint64_t version_ = 0;
    // The world pose, worked out from the parents when first asked for after a change.
    mutable Vec3 worldPosition_;
    mutable Quat worldRotation_;
    mutable Vec3 worldScale_ = Vec3::one();
    mutable bool worldStale_ = true;

    friend class GameObject;
};

class GameObject final : public EngineObject {
public:
    GameObject(Scene& scene, std::string name);
    ~GameObject() override;

    const std::string& name() const { return name_; }
    void setName(std::string n) { name_ = std::move(n); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string t) { tag_ = std::move(t); }
    bool compareTag(std::string_view t) const { return tag_ == t; }
    int layer() const { return layer_; }
    void setLayer(int l) { layer_ = l; }

    /// Shows or hides the object; components get on-enable / on-disable, and routines of
    /// objects that become inactive stop.
    void setActive(bool active);
    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_ && alive(); }

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    GameObject* parent() const { return parent_; }
    int childCount() const { return static_cast<int>(children_.size()); }
    /// Child `index` in order, or nullptr when out of range.
    GameObject* child(int index) const;
    const std::vector<GameObject*>& children() const { return children_; }
    /// The descendant at a relative path "a/b/c", or nullptr.
    GameObject* findChild(std::string_view path) const;
    /// Puts this object under `parent` (nullptr: a root), keeping the world pose by default.
    void setParent(GameObject* parent, bool worldPositionStays = true);
    int siblingIndex() const;
    /// Moves the object to a world pose by force: every component of it and its
    /// descendants hears of it (bodies drop their velocity and resync).
    void teleportTo(Vec3 position, Quat rotation);

    template <class T, class... Args>
    T* addComponent(Args&&... args) {
        static_assert(alignof(T) <= kComponentAlign, "component classes are at most 16-aligned");
        // Made in the world's component memory, beside the components made before it.
        T* p = new (allocateComponent(sizeof(T))) T(std::forward<Args>(args)...);
        attach(ComponentPtr(p), sizeof(T));
        return p;
    }
    template <class T>
    T* getComponent() const {
        for (const auto& c : components_) {
            if (auto* p = dynamic_cast<T*>(c.get()); p && isLive(c.get())) {
                return p;
            }
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> getComponents() const {
        std::vector<T*> out;
        for (const auto& c : components_) {
            if (auto* p = dynamic_cast<T*>(c.get()); p && isLive(c.get())) {
                out.push_back(p);
            }
        }
        return out;
    }
    /// First component of type T on this object or a descendant (active ones only unless
    /// `includeInactive`), in hierarchy order.
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const {
        if (includeInactive || activeInHierarchy()) {
            if (T* p = getComponent<T>()) {
                return p;
            }
        }
        for (GameObject* ch : children_) {
            if (T* p = ch->getComponentInChildren<T>(includeInactive)) {
                return p;
            }
        }
        return nullptr;
    }
    template <class T>
    T* getComponentInParent() const {
        for (const GameObject* o = this; o; o = o->parent_) {
            if (T* p = o->getComponent<T>()) {
                return p;
            }
        }
        return nullptr;
    }
    const std::vector<ComponentPtr>& components() const { return components_; }

    Scene& scene() const { return *scene_; }
    World& world() const;
    /// The engine this object lives in (defined by the engine room).
    Engine& engine() const;
    /// Whether the object lives in the set that survives scene loads.
    bool persistent() const;

private:
    void* allocateComponent(size_t size);
    void attach(ComponentPtr c, size_t size);
    static bool isLive(const Component* c);

    Scene* scene_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    GameObject* parent_ = nullptr;
    std::vector<GameObject*> children_;
    std::vector<ComponentPtr> components_;
    Transform transform_{*this};

    friend class Engine;
    friend class Scene;
    friend class Transform;
};

}  // namespace fg
