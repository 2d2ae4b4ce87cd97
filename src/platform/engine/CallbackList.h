#pragma once
// The components that get one frame callback (update, late update, fixed update or the gui
// pass): those whose class overrides it, enabled, on objects active in the hierarchy, in
// the order the frame calls them. The engine keeps it up to date as components are
// enabled, disabled, activated and destroyed, so a pass walks only what runs.
//
// Leaving is cheap: a component that stops being live keeps its entry, unmarked, until the
// next compaction (before the next pass, or before the engine frees it). Joining appends;
// a join in the middle of a pass goes to its place in the order, and the pass reaches it
// when it lies ahead of the component being called, as a walk over every component would.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/core/Component.h"

namespace fg {

class CallbackList {
public:
    /// A list for the FrameCallback `bit`; `persistentLast` orders the objects that survive
    /// scene loads after those of the active scene (the gui pass), else creation order.
    explicit CallbackList(uint8_t bit, bool persistentLast = false)
        : bit_(bit), persistentLast_(persistentLast) {}
    CallbackList(const CallbackList&) = delete;
    CallbackList& operator=(const CallbackList&) = delete;

    uint8_t bit() const { return bit_; }
    /// `c` is live in the list: its class overrides the callback and it is enabled on an
    /// active object.
    void add(Component* c);
    /// `c` is no longer live (disabled, deactivated or destroyed).
    void remove(Component* c);
    /// The order changed without anyone joining (an object moved to the persistent set).
    void orderChanged() { unsorted_ = true; }
    /// Drops the entries of components that are no longer live; call it before a component
    /// of the list is freed. Not during a pass.
    void compact();

    /// Calls `call(c)` for every live member in order. Members that leave during the pass
    /// are skipped from then on. Passes do not nest.
    template <class F>
    void forEach(F&& call) {
        prepare();
        passing_ = true;
        for (cursor_ = 0; cursor_ < entries_.size(); ++cursor_) {
            Component* c = entries_[cursor_];
            if (c->liveIn_ & bit_) {
                call(c);
            }
        }
        passing_ = false;
    }

    /// Live members, for tests and the overlay.
    size_t liveCount() const;
    /// Entries held, live or waiting for compaction.
    size_t entryCount() const { return entries_.size(); }

private:
    bool before(const Component* a, const Component* b) const;
    void prepare();

    std::vector<Component*> entries_;
    uint8_t bit_;
    bool persistentLast_;
    bool unsorted_ = false;
    bool stale_ = false;  // entries of components no longer live wait for compaction
    bool passing_ = false;
    size_t cursor_ = 0;  // the entry being called during a pass
};

}  // namespace fg
