#pragma once
// Timed calls (an operation by name after seconds of game time) and frame-wait routines.
// Both run at one point of the frame, timed calls first; nothing issued in a frame runs
// before the next frame.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Object.h"
#include "platform/core/Routine.h"

namespace fg {

class Component;
class GameObject;
class Log;
struct OpInfo;

class Scheduler {
public:
    Scheduler() = default;
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    /// Schedules `op` on `target` at game time `due`; `repeat` > 0 repeats it.
    void addTimedCall(Component& target, const OpInfo& op, double due, double repeat,
                      uint64_t frame);
    /// Schedules a free action owned by `owner` (cancelled when the owner is destroyed).
    void addTimedAction(ObjectId owner, std::string label, std::function<void()> action, double due,
                        uint64_t frame);
    void cancelTimedCalls(const Component& target, std::string_view op);
    bool hasTimedCall(const Component& target, std::string_view op) const;

    RoutineId startRoutine(Component& owner, Routine routine, uint64_t frame, double now);
    void stopRoutine(RoutineId id);
    void stopRoutinesOf(const Component& owner);
    void stopRoutinesOfObject(const GameObject& object);

    /// Runs the timed calls that are due and the routines whose wait is over, for `frame`
    /// at game time `now`.
    void run(uint64_t frame, double now, Log& log);

    struct TimedInfo {
        std::string label;
        double due;
    };
    std::vector<TimedInfo> pendingTimedCalls() const;
    size_t pendingRoutineCount() const;
    void clear();

private:
    struct Timed {
        double due = 0;
        uint64_t seq = 0;
        uint64_t issuedFrame = 0;
        double repeat = 0;
        ObjectId target;             // component (for operations) or owner (for actions)
        const OpInfo* op = nullptr;  // null for actions
        std::string label;
        std::function<void()> action;
        bool cancelled = false;
        bool consumed = false;  // a one-shot call that has run
    };
    struct RoutineEntry {
        RoutineId id;
        Routine::Handle handle;
        ObjectId owner;
        ObjectId ownerObject;
        uint64_t issuedFrame = 0;
        double due = 0;
        bool running = false;
        bool cancelled = false;
        bool done = false;
    };
    void resume(RoutineEntry& e, uint64_t frame, double now);
    void cancel(RoutineEntry& e);

    std::vector<Timed> timed_;
    std::vector<std::unique_ptr<RoutineEntry>> routines_;
    uint64_t nextSeq_ = 1;
    uint64_t nextRoutine_ = 1;
};

}  // namespace fg
