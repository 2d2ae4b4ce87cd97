/*
 * Hands each engine object a slot and generation on construction and resolves such ids back to
 * pointers.
 */
#include "platform/core/Object.h"

#include <vector>

namespace fg {

namespace {

struct Slot {
    EngineObject* object = nullptr;
    uint32_t generation = 0;
};

struct Table {
    // Freed indices, reused last in, first out.
    std::vector<Slot> slots{Slot{}};  // slot 0 stays empty so a zero id is never valid
    std::vector<uint32_t> free;
};

Table& table() {
    static Table t;
    return t;
}

}  // namespace

EngineObject::EngineObject() {
    Table& t = table();
    uint32_t index;
    if (!t.free.empty()) {
        index = t.free.back();
        t.free.pop_back();
    } else {
        index = static_cast<uint32_t>(t.slots.size());
        t.slots.push_back({});
    }
    // Taken after push_back, which may move the slots.
    Slot& s = t.slots[index];
    // A new generation makes ids of the slot's former occupants stale; on overflow it skips 0,
    // which means no object.
    s.generation = s.generation + 1 == 0 ? 1 : s.generation + 1;
    s.object = this;
    id_ = {index, s.generation};
}

EngineObject::~EngineObject() {
    Table& t = table();
    Slot& s = t.slots[id_.index];
    // The generation stays, so old ids find a null pointer until reuse.
    s.object = nullptr;
    t.free.push_back(id_.index);
}

EngineObject* EngineObject::lookup(ObjectId id) {
    if (id.generation == 0) {
        return nullptr;
    }
    const Table& t = table();
    if (id.index >= t.slots.size()) {
        return nullptr;
    }
    const Slot& s = t.slots[id.index];
    return s.generation == id.generation ? s.object : nullptr;
}

}  // namespace fg
