#include "platform/core/ComponentMemory.h"

#include <new>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
// A freed block is poisoned until it is handed out again, so the sanitizer still catches a
// component used after it was freed, even though its memory is not given back to the heap.
#define FG_POISON(p, n) ASAN_POISON_MEMORY_REGION(p, n)
#define FG_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION(p, n)
#else
#define FG_POISON(p, n) ((void)(p), (void)(n))
#define FG_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

namespace fg {

namespace {
constexpr std::align_val_t kAlignment{ComponentMemory::kAlign};
}  // namespace

ComponentMemory::~ComponentMemory() {
    for (void* slab : slabs_) {
        ::operator delete(slab, kAlignment);
    }
}

void* ComponentMemory::allocate(size_t size) {
    ++inUse_;
    const size_t cls = sizeClass(size == 0 ? 1 : size);
    if (cls >= free_.size()) {
        return ::operator new(size, kAlignment);
    }
    if (FreeBlock* block = free_[cls]) {
        FG_UNPOISON(block, cls * kAlign);
        free_[cls] = block->next;
        return block;
    }
    const size_t bytes = cls * kAlign;
    if (left_ < bytes) {
        // What is left of the old slab is dropped: less than one block of this size.
        cursor_ = static_cast<std::byte*>(::operator new(kSlabBytes, kAlignment));
        slabs_.push_back(cursor_);
        left_ = kSlabBytes;
    }
    void* block = cursor_;
    cursor_ += bytes;
    left_ -= bytes;
    return block;
}

void ComponentMemory::deallocate(void* block, size_t size) noexcept {
    if (!block) {
        return;
    }
    --inUse_;
    const size_t cls = sizeClass(size == 0 ? 1 : size);
    if (cls >= free_.size()) {
        ::operator delete(block, kAlignment);
        return;
    }
    auto* b = static_cast<FreeBlock*>(block);
    b->next = free_[cls];
    free_[cls] = b;
    FG_POISON(block, cls * kAlign);
}

}  // namespace fg
