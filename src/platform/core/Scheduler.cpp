/*
 * Keeps delayed calls and suspended coroutines and runs those that are due when run() is called.
 * Both kinds store the frame in which they were issued and a due time, and run() takes only
 * entries from an earlier frame whose time has come. Targets and owners are held by id and looked
 * up just before use, so they may vanish in between. Stopping something mostly sets a flag, and
 * run() erases the leftovers after its calls, which lets running code schedule or cancel more
 * work.
 */
#include "platform/core/Scheduler.h"

#include <algorithm>

#include "platform/core/Component.h"
#include "platform/core/Log.h"
#include "platform/core/Reflection.h"

namespace fg {

namespace {
// Game time is summed from float frame times; a call due at 3.5 s must not slip a frame
// because the sum came out a hair short.
constexpr double kDueSlack = 1e-6;
}  // namespace

Scheduler::~Scheduler() {
    clear();
}

// A RoutineEntry does not free its coroutine frame by itself, so suspended frames are destroyed
// before the entries are dropped.
void Scheduler::clear() {
    for (auto& r : routines_) {
        if (r->handle && !r->running) {
            r->handle.destroy();
            r->handle = {};
        }
    }
    routines_.clear();
    timed_.clear();
}

// Only the address of `op` is kept, so it must outlive the entry. The sequence number settles the
// order of calls with equal due times.
void Scheduler::addTimedCall(Component& target, const OpInfo& op, double due, double repeat,
                             uint64_t frame) {
    Timed t;
    t.due = due;
    t.seq = nextSeq_++;
    t.issuedFrame = frame;
    t.repeat = repeat;
    t.target = target.id();
    t.op = &op;
    t.label = target.classInfo().name() + "." + op.name;
    timed_.push_back(std::move(t));
}

// With op null and repeat left at 0, the action runs once, and cancelTimedCalls and hasTimedCall
// pass over it.
void Scheduler::addTimedAction(ObjectId owner, std::string label, std::function<void()> action,
                               double due, uint64_t frame) {
    Timed t;
    t.due = due;
    t.seq = nextSeq_++;
    t.issuedFrame = frame;
    t.target = owner;
    t.label = std::move(label);
    t.action = std::move(action);
    timed_.push_back(std::move(t));
}

// An empty `op` matches every operation of the target. Entries are only marked here, and run()
// checks the mark before each call.
void Scheduler::cancelTimedCalls(const Component& target, std::string_view op) {
    for (auto& t : timed_) {
        if (t.target == target.id() && t.op && (op.empty() || t.op->name == op)) {
            t.cancelled = true;
        }
    }
}

// A one-shot call is already consumed while its operation runs, so asking from inside it gives
// false unless it was scheduled again. A repeating call still counts.
bool Scheduler::hasTimedCall(const Component& target, std::string_view op) const {
    for (const auto& t : timed_) {
        if (!t.cancelled && !t.consumed && t.target == target.id() && t.op &&
            (op.empty() || t.op->name == op)) {
            return true;
        }
    }
    return false;
}

RoutineId Scheduler::startRoutine(Component& owner, Routine routine, uint64_t frame, double now) {
    auto e = std::make_unique<RoutineEntry>();
    e->id = RoutineId{nextRoutine_++};
    e->handle = routine.release();
    e->owner = owner.id();
    e->ownerObject = owner.gameObject()->id();
    // The entry lives on the heap, so this reference stays good when the routine starts others and
    // routines_ grows.
    RoutineEntry& ref = *e;
    routines_.push_back(std::move(e));
    // A routine runs at once up to its first wait.
    resume(ref, frame, now);
    return ref.id;
}

void Scheduler::cancel(RoutineEntry& e) {
    if (e.done || e.cancelled) {
        return;
    }
    e.cancelled = true;
    // A coroutine may only be destroyed while suspended. One that stops itself is just flagged,
    // and resume() destroys it at its next suspension.
    if (!e.running && e.handle) {
        e.handle.destroy();
        e.handle = {};
    }
}

void Scheduler::stopRoutine(RoutineId id) {
    for (auto& r : routines_) {
        if (r->id == id) {
            cancel(*r);
        }
    }
}

void Scheduler::stopRoutinesOf(const Component& owner) {
    for (auto& r : routines_) {
        if (r->owner == owner.id()) {
            cancel(*r);
        }
    }
}

void Scheduler::stopRoutinesOfObject(const GameObject& object) {
    for (auto& r : routines_) {
        if (r->ownerObject == object.id()) {
            cancel(*r);
        }
    }
}

void Scheduler::resume(RoutineEntry& e, uint64_t frame, double now) {
    if (!e.handle || e.cancelled || e.done) {
        return;
    }
    e.running = true;
    e.handle.promise().wait = WaitKind::None;
    e.handle.resume();
    e.running = false;
    // final_suspend keeps a finished frame alive, so it has to be destroyed here by hand.
    if (e.handle.done() || e.cancelled) {
        e.handle.destroy();
        e.handle = {};
        e.done = true;
        return;
    }
    e.issuedFrame = frame;
    const auto& p = e.handle.promise();
    // Seconds count from this resume: at now = 10, a wait of 1.5 is due at 11.5. A frame wait is
    // due at once, and only issuedFrame holds it back until the next frame.
    e.due = p.wait == WaitKind::Seconds ? now + p.seconds : now;
}

void Scheduler::run(uint64_t frame, double now, Log& log) {
    // Timed calls: earliest first, then in the order they were issued.
    std::vector<size_t> dueIdx;
    for (size_t i = 0; i < timed_.size(); ++i) {
        const Timed& t = timed_[i];
        if (!t.cancelled && !t.consumed && t.issuedFrame < frame && t.due <= now + kDueSlack) {
            dueIdx.push_back(i);
        }
    }
    std::sort(dueIdx.begin(), dueIdx.end(), [this](size_t a, size_t b) {
        const Timed& x = timed_[a];
        const Timed& y = timed_[b];
        return x.due != y.due ? x.due < y.due : x.seq < y.seq;
    });
    // Copy what each call needs first: a call may schedule more, which grows timed_.
    struct Ready {
        uint64_t seq;
        ObjectId target;
        const OpInfo* op;
        std::function<void()> action;
        double repeat;
    };
    std::vector<Ready> ready;
    ready.reserve(dueIdx.size());
    for (size_t i : dueIdx) {
        Timed& t = timed_[i];
        ready.push_back({t.seq, t.target, t.op, t.action, t.repeat});
        if (t.repeat > 0) {
            // Advances from the old due time, not from now, so lateness does not add up. It runs
            // at most once per frame: with due 1.0, repeat 0.5 and now 2.2, due becomes 1.5 and
            // the next frame runs it again.
            t.due += t.repeat;
            t.issuedFrame = frame;
        } else {
            t.consumed = true;
        }
    }
    for (auto& r : ready) {
        // A call cancelled by an earlier call of this frame does not run.
        bool stillWanted = false;
        // Looked up by sequence number because timed_ may have changed since the copy. An entry no
        // longer found counts as unwanted.
        for (const auto& t : timed_) {
            if (t.seq == r.seq) {
                stillWanted = !t.cancelled;
                break;
            }
        }
        if (!stillWanted) {
            continue;
        }
        EngineObject* target = EngineObject::lookup(r.target);
        if (!target || !target->alive()) {
            continue;  // destroyed owners cancel their calls
        }
        if (r.op) {
            // Entries with an op come only from addTimedCall, whose target is a Component, so the
            // cast holds.
            auto* c = static_cast<Component*>(target);
            if (!r.op->call(*c, {})) {
                log.error("timed call " + c->classInfo().name() + "." + r.op->name +
                          " could not be made");
            }
        } else if (r.action) {
            r.action();
        }
    }
    std::erase_if(timed_, [](const Timed& t) {
        if (t.cancelled || t.consumed) {
            return true;
        }
        EngineObject* o = EngineObject::lookup(t.target);
        return o == nullptr;
    });

    // Routines whose wait is over; those issued during this frame wait for the next.
    std::vector<RoutineEntry*> runnable;
    for (auto& r : routines_) {
        if (r->handle && !r->cancelled && !r->done && r->issuedFrame < frame &&
            r->due <= now + kDueSlack) {
            runnable.push_back(r.get());
        }
    }
    for (RoutineEntry* r : runnable) {
        EngineObject* owner = EngineObject::lookup(r->owner);
        if (!owner || !owner->alive()) {
            cancel(*r);
            continue;
        }
        resume(*r, frame, now);
    }
    std::erase_if(routines_,
                  [](const std::unique_ptr<RoutineEntry>& r) { return !r->running && !r->handle; });
}

// Listed in the order they were added, not by due time.
std::vector<Scheduler::TimedInfo> Scheduler::pendingTimedCalls() const {
    std::vector<TimedInfo> out;
    for (const auto& t : timed_) {
        if (!t.cancelled && !t.consumed) {
            out.push_back({t.label, t.due});
        }
    }
    return out;
}

size_t Scheduler::pendingRoutineCount() const {
    size_t n = 0;
    for (const auto& r : routines_) {
        n += (r->handle && !r->cancelled) ? 1 : 0;
    }
    return n;
}

}  // namespace fg
