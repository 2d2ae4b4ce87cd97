#include "platform/engine/CallbackList.h"

#include <algorithm>

#include "platform/core/GameObject.h"

namespace fg {

bool CallbackList::before(const Component* a, const Component* b) const {
    if (persistentLast_) {
        bool pa = a->gameObject()->persistent();
        bool pb = b->gameObject()->persistent();
        if (pa != pb) {
            return pb;
        }
    }
    return a->order_ < b->order_;
}

void CallbackList::add(Component* c) {
    c->liveIn_ |= bit_;
    if (c->entryIn_ & bit_) {
        return;  // its entry is still there, waiting: live again in place
    }
    c->entryIn_ |= bit_;
    if (passing_) {
        // In its place, so the pass reaches it exactly when it lies ahead.
        auto at = std::upper_bound(
            entries_.begin(), entries_.end(), c,
            [this](const Component* x, const Component* y) { return before(x, y); });
        size_t index = static_cast<size_t>(at - entries_.begin());
        entries_.insert(at, c);
        if (index <= cursor_) {
            ++cursor_;
        }
        return;
    }
    if (!entries_.empty() && before(c, entries_.back())) {
        unsorted_ = true;
    }
    entries_.push_back(c);
}

void CallbackList::remove(Component* c) {
    if (c->liveIn_ & bit_) {
        c->liveIn_ &= static_cast<uint8_t>(~bit_);
        stale_ = true;
    }
}

void CallbackList::compact() {
    if (!stale_) {
        return;
    }
    const uint8_t keep = bit_;
    std::erase_if(entries_, [keep](Component* c) {
        if (c->liveIn_ & keep) {
            return false;
        }
        c->entryIn_ &= static_cast<uint8_t>(~keep);
        return true;
    });
    stale_ = false;
}

void CallbackList::prepare() {
    compact();
    if (unsorted_) {
        // Creation orders are unique, so a plain sort is stable enough and needs no buffer.
        std::sort(entries_.begin(), entries_.end(),
                  [this](const Component* a, const Component* b) { return before(a, b); });
        unsorted_ = false;
    }
}

size_t CallbackList::liveCount() const {
    size_t n = 0;
    for (const Component* c : entries_) {
        n += (c->liveIn_ & bit_) ? 1 : 0;
    }
    return n;
}

}  // namespace fg
