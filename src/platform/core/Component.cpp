/*
 * Forwards a component's requests for timed calls, routines and enabling to its world and that
 * world's scheduler, so nearly everything here needs the component to be attached to an object
 * first.
 */
#include "platform/core/Component.h"

#include "platform/core/World.h"

namespace fg {

// A component that was never attached was not counted by `attach`, so it must not be counted as
// freed.
Component::~Component() {
    if (gameObject_) {
        gameObject_->world().objectFreed();
    }
}

void Component::setEnabled(bool e) {
    if (enabled_ == e || !alive()) {
        return;
    }
    enabled_ = e;
    world().componentEnabledChanged(this);
}

void Component::invoke(std::string_view op, float seconds) {
    invokeRepeating(op, seconds, 0);
}

void Component::invokeRepeating(std::string_view op, float seconds, float repeatSeconds) {
    World& w = world();
    // Only operations registered without arguments can be found here.
    const OpInfo* info = classInfo().op(op, 0);
    if (!info) {
        w.log().error("invoke: " + classInfo().name() + " has no operation " + std::string(op));
        return;
    }
    const TimeState& t = w.time();
    // A negative delay counts as zero; a call made at time 10 with 2 seconds is due at 12.
    w.scheduler().addTimedCall(*this, *info, t.time + (seconds < 0 ? 0 : seconds), repeatSeconds,
                               t.frameCount);
}

void Component::cancelInvoke(std::string_view op) {
    world().scheduler().cancelTimedCalls(*this, op);
}

bool Component::isInvoking(std::string_view op) const {
    return world().scheduler().hasTimedCall(*this, op);
}

RoutineId Component::startRoutine(Routine routine) {
    World& w = world();
    // Tests the object, not the enabled flag, so a disabled component on an active object can
    // still start routines.
    if (!gameObject_->activeInHierarchy() || !alive()) {
        w.log().warn("routine of " + classInfo().name() + " not started: object '" +
                     gameObject_->name() + "' is inactive");
        return {};
    }
    return w.scheduler().startRoutine(*this, std::move(routine), w.time().frameCount,
                                      w.time().time);
}

void Component::stopRoutine(RoutineId id) {
    world().scheduler().stopRoutine(id);
}

void Component::stopAllRoutines() {
    world().scheduler().stopRoutinesOf(*this);
}

Log& Component::log() const {
    return world().log();
}
Random& Component::random() const {
    return world().random();
}
const TimeState& Component::time() const {
    return world().time();
}

}  // namespace fg
