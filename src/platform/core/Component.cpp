#include "platform/core/Component.h"

#include "platform/engine/Engine.h"

namespace fg {

Engine& Component::engine() const {
    return gameObject_->engine();
}

void Component::setEnabled(bool e) {
    if (enabled_ == e || !alive()) {
        return;
    }
    enabled_ = e;
    engine().componentEnabledChanged(this);
}

void Component::invoke(std::string_view op, float seconds) {
    invokeRepeating(op, seconds, 0);
}

void Component::invokeRepeating(std::string_view op, float seconds, float repeatSeconds) {
    Engine& eng = engine();
    const OpInfo* info = classInfo().op(op, 0);
    if (!info) {
        eng.log().error("invoke: " + classInfo().name() + " has no operation " + std::string(op));
        return;
    }
    const TimeState& t = eng.time();
    eng.scheduler().addTimedCall(*this, *info, t.time + (seconds < 0 ? 0 : seconds), repeatSeconds,
                                 t.frameCount);
}

void Component::cancelInvoke(std::string_view op) {
    engine().scheduler().cancelTimedCalls(*this, op);
}

bool Component::isInvoking(std::string_view op) const {
    return engine().scheduler().hasTimedCall(*this, op);
}

RoutineId Component::startRoutine(Routine routine) {
    Engine& eng = engine();
    if (!gameObject_->activeInHierarchy() || !alive()) {
        eng.log().warn("routine of " + classInfo().name() + " not started: object '" +
                       gameObject_->name() + "' is inactive");
        return {};
    }
    return eng.scheduler().startRoutine(*this, std::move(routine), eng.time().frameCount,
                                        eng.time().time);
}

void Component::stopRoutine(RoutineId id) {
    engine().scheduler().stopRoutine(id);
}

void Component::stopAllRoutines() {
    engine().scheduler().stopRoutinesOf(*this);
}

Store& Component::prefs() const {
    return engine().store();
}
Log& Component::log() const {
    return engine().log();
}
Random& Component::random() const {
    return engine().random();
}
const TimeState& Component::time() const {
    return engine().time();
}

}  // namespace fg
