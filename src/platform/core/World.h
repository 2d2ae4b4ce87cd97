#pragma once
// The world scene objects live in, as the object model and the rooms under the engine see
// it: the clock, the scheduler, the log, the random source, the live components, the
// systems of later rooms that components reach, and the hooks through which objects report
// what happened to them. The engine is the world of a running game: it implements the
// hooks with its frame.

#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <utility>
#include <vector>

#include "platform/core/ComponentMemory.h"
#include "platform/core/Log.h"
#include "platform/core/Object.h"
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

    // --- the one object of a kind ----------------------------------------------------------
    /// The component registered as this world's one T (the game's ad facade, its sound
    /// player) while it lives; nullptr before one registered or once it is destroyed.
    template <class T>
    T* singleton() const {
        return static_cast<T*>(findSingleton(std::type_index(typeid(T))));
    }
    /// Registers `object` as this world's one T (nullptr forgets it).
    template <class T>
    void setSingleton(T* object) {
        setSingletonId(std::type_index(typeid(T)), object ? object->id() : ObjectId{});
    }

    // --- content kept across scene loads ----------------------------------------------------
    /// The content kept under `key` in this world: what `make()` returns (a shared_ptr<T>)
    /// the first time, kept until the world goes. For generated ground and meshes that a
    /// scene would otherwise make again on every load; keep only what nobody changes.
    template <class T, class Make>
    std::shared_ptr<T> keep(const std::string& key, Make&& make) {
        std::shared_ptr<void>& slot = keptSlot(std::type_index(typeid(T)), key);
        if (!slot) {
            slot = std::shared_ptr<T>(make());
        }
        return std::static_pointer_cast<T>(slot);
    }

    /// Scene objects and components of this world that have not been freed yet (other
    /// worlds of the process count their own).
    size_t liveObjects() const { return liveObjects_; }
    /// Where this world's components are made.
    ComponentMemory& componentMemory() { return componentMemory_; }

    // --- reported by the object model ------------------------------------------------------
    /// A scene object or component of this world was made / freed.
    void objectMade() { ++liveObjects_; }
    void objectFreed() { --liveObjects_; }
    /// A component was added to an object of this world.
    virtual void registerComponent(Component* c) = 0;
    /// A live component was enabled or disabled.
    virtual void componentEnabledChanged(Component* c) = 0;
    /// `root` became active or inactive in the hierarchy, and with it its descendants.
    virtual void activateTree(GameObject* root, bool active) = 0;

protected:
    World() = default;
    virtual ~World() = default;

private:
    // First, so that it goes last: every component of the world lives in it.
    ComponentMemory componentMemory_;

protected:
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
    struct SingletonSlot {
        std::type_index type;
        ObjectId id;
    };
    bool usable(const Component* c, bool includeInactive, bool persistentPass) const;
    void setSystem(std::type_index type, void* system);
    void* findSystem(std::type_index type) const;
    EngineObject* findSingleton(std::type_index type) const;
    std::shared_ptr<void>& keptSlot(std::type_index type, const std::string& key);
    void setSingletonId(std::type_index type, ObjectId id);

    std::vector<SystemSlot> systems_;
    std::vector<SingletonSlot> singletons_;
    std::map<std::pair<std::type_index, std::string>, std::shared_ptr<void>> kept_;
    size_t liveObjects_ = 0;
};

}  // namespace fg
