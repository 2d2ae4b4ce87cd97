#pragma once
// The world scene objects live in, as the object model and the rooms under the engine see
// it: the clock, the scheduler, the log, the random source, the live components, the
// systems of later rooms that components reach, and the hooks through which objects report
// what happened to them. The engine is the world of a running game: it implements the
// hooks with its frame.

#include <typeindex>
#include <typeinfo>
#include <vector>

#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Scheduler.h"
#include "platform/core/Time.h"

namespace fg {

class Component;
class GameObject;

class World {
public:
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    TimeState& time() { return time_; }
    const TimeState& time() const { return time_; }
    Scheduler& scheduler() { return scheduler_; }
    Log& log() { return log_; }
    Random& random() { return random_; }

    // --- live components -----------------------------------------------------------------
    /// The first live component of type T whose object is active (or any, with
    /// `includeInactive`), the active scene first, then the objects that survive loads.
    template <class T>
    T* findObjectOfType(bool includeInactive = false) const {
        for (int pass = 0; pass < 2; ++pass) {
            for (Component* c : components_) {
                if (auto* p = dynamic_cast<T*>(c); p && usable(c, includeInactive, pass == 1)) {
                    return p;
                }
            }
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> findObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        for (int pass = 0; pass < 2; ++pass) {
            for (Component* c : components_) {
                if (auto* p = dynamic_cast<T*>(c); p && usable(c, includeInactive, pass == 1)) {
                    out.push_back(p);
                }
            }
        }
        return out;
    }
    /// All live components, active scene first, each scene in creation order.
    std::vector<Component*> allComponents() const;

    // --- systems of later rooms ------------------------------------------------------------
    /// Makes `system` reachable as system<T>() (the audio system for audio sources).
    template <class T>
    void provide(T* system) {
        setSystem(std::type_index(typeid(T)), system);
    }
    /// The system of type T this world provides, or nullptr.
    template <class T>
    T* system() const {
        return static_cast<T*>(findSystem(std::type_index(typeid(T))));
    }

    // --- reported by the object model ------------------------------------------------------
    /// A component was added to an object of this world.
    virtual void registerComponent(Component* c) = 0;
    /// A live component was enabled or disabled.
    virtual void componentEnabledChanged(Component* c) = 0;
    /// `root` became active or inactive in the hierarchy, and with it its descendants.
    virtual void activateTree(GameObject* root, bool active) = 0;

protected:
    World() = default;
    virtual ~World() = default;

    TimeState time_;
    Scheduler scheduler_;
    Log log_;
    Random random_;
    /// Every component created in this world, in creation order; the engine adds them as
    /// they are registered and drops them once destroyed.
    std::vector<Component*> components_;

private:
    struct SystemSlot {
        std::type_index type;
        void* system;
    };
    bool usable(const Component* c, bool includeInactive, bool persistentPass) const;
    void setSystem(std::type_index type, void* system);
    void* findSystem(std::type_index type) const;

    std::vector<SystemSlot> systems_;
};

}  // namespace fg
