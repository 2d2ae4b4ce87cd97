#pragma once
// The base of every game component. Callbacks are virtual and optional; the engine calls
// them in the order of its frame (see Engine.h). Public fields are wired by scene builders.

#include <string>
#include <string_view>

#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/core/Reflection.h"
#include "platform/core/Routine.h"

namespace fg {

class Collider;
class Engine;
class Log;
class Random;
class Store;
class World;
struct Collision;
struct ControllerHit;
struct TimeState;

class Component : public EngineObject {
public:
    Component() = default;
    ~Component() override;

    virtual const ClassInfo& classInfo() const = 0;

    GameObject* gameObject() const { return gameObject_; }
    Transform& transform() const { return gameObject_->transform(); }
    World& world() const { return gameObject_->world(); }
    /// The engine this component lives in (defined by the engine room: every world of a
    /// running game is an engine).
    Engine& engine() const;

    /// Enabled components of active objects get update, fixed and late update.
    bool enabled() const { return enabled_; }
    void setEnabled(bool e);
    bool isActiveAndEnabled() const {
        return enabled_ && alive() && gameObject_->activeInHierarchy();
    }

    // --- callbacks -------------------------------------------------------------------
    virtual void awake() {}
    virtual void onEnable() {}
    virtual void start() {}
    virtual void update() {}
    virtual void fixedUpdate() {}
    virtual void lateUpdate() {}
    virtual void onDisable() {}
    virtual void onDestroy() {}
    virtual void onTriggerEnter(Collider& /*other*/) {}
    virtual void onCollisionEnter(const Collision& /*collision*/) {}
    virtual void onParticleCollision(GameObject& /*other*/) {}
    virtual void onControllerColliderHit(const ControllerHit& /*hit*/) {}
    virtual void onGui() {}
    /// The object was moved by force (a teleport): bodies drop their velocity and resync.
    virtual void onTeleported() {}

    // --- timed calls and routines ----------------------------------------------------
    /// Calls the registered operation `op` of this component after `seconds` of game time.
    /// The call survives deactivation and is cancelled when the component is destroyed.
    void invoke(std::string_view op, float seconds);
    /// Like invoke, then again every `repeatSeconds`.
    void invokeRepeating(std::string_view op, float seconds, float repeatSeconds);
    /// Cancels pending timed calls of `op` (all of them when empty).
    void cancelInvoke(std::string_view op = {});
    bool isInvoking(std::string_view op = {}) const;
    /// Starts a routine owned by this component: it runs at once up to its first wait and
    /// stops when the object is deactivated or destroyed.
    RoutineId startRoutine(Routine routine);
    void stopRoutine(RoutineId id);
    void stopAllRoutines();

    // --- shortcuts to engine services ------------------------------------------------
    /// The progress store of the engine (defined by the engine room, as engine()).
    Store& prefs() const;
    Log& log() const;
    Random& random() const;
    const TimeState& time() const;

private:
    GameObject* gameObject_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool startQueued_ = false;
    bool enabledCalled_ = false;  // on-enable ran and on-disable has not yet
    uint8_t frameCallbacks_ = 0;  // FrameCallback bits of the callbacks its class overrides
    uint8_t liveIn_ = 0;          // the engine's callback lists it is live in
    uint8_t entryIn_ = 0;         // the lists that hold an entry for it, live or not
    uint32_t memorySize_ = 0;     // the block of the world's component memory it sits in
    uint64_t order_ = 0;          // creation order, for update order

    friend struct ComponentDeleter;
    friend class CallbackList;
    friend class Engine;
    friend class GameObject;
    friend class Scene;
};

}  // namespace fg
