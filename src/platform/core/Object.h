#pragma once
// Checked handles: every engine object (scene object or component) has a slot in one table
// with a generation. A Ref holds {slot, generation}, so a reference to an object that has
// been removed reads as empty instead of touching freed memory. The table is shared by the
// worlds of a process so that a handle kept from a world that is gone (a test's earlier
// game) never resolves to an object of a later one; each world counts its own objects.

#include <cstdint>
#include <string>

namespace fg {

struct ObjectId {
    uint32_t index = 0;
    uint32_t generation = 0;  // 0 is never a live generation
    constexpr bool operator==(const ObjectId&) const = default;
};

class EngineObject {
public:
    EngineObject();
    virtual ~EngineObject();
    EngineObject(const EngineObject&) = delete;
    EngineObject& operator=(const EngineObject&) = delete;

    ObjectId id() const { return id_; }
    /// False once the object has been marked for destruction (it is freed at the end of
    /// the frame; until then its memory stays valid).
    bool alive() const { return !destroyed_; }

    /// The object in a slot, or nullptr when that generation has been freed.
    static EngineObject* lookup(ObjectId id);

protected:
    void markDestroyed() { destroyed_ = true; }

private:
    ObjectId id_;
    bool destroyed_ = false;
    friend class Scene;
    friend class GameObject;
    friend class Engine;
};

/// A checked reference to an engine object of type T. Empty when never set, and reads as
/// empty once the object has been destroyed.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) : id_(p ? static_cast<const EngineObject*>(p)->id() : ObjectId{}) {}
    template <class U>
    Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.raw())) {}

    /// The object while it is alive; nullptr once it is destroyed or never set.
    T* get() const {
        T* p = raw();
        return (p && static_cast<const EngineObject*>(p)->alive()) ? p : nullptr;
    }
    /// The object while its memory exists, even when marked for destruction.
    T* raw() const { return static_cast<T*>(EngineObject::lookup(id_)); }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& o) const { return id_ == o.id_; }
    bool operator==(const T* p) const { return get() == p; }
    ObjectId id() const { return id_; }
    void reset() { id_ = {}; }

private:
    ObjectId id_;
};

}  // namespace fg
