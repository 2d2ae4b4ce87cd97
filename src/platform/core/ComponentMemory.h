#pragma once
// The memory of one world's components. Components of one size sit side by side in the
// order they are made, so a frame pass over thousands of them streams through memory
// instead of jumping across the heap (at 100,000 components that is most of a pass's
// cost). Freed blocks are reused by the next component of their size.

#include <cstddef>
#include <vector>

namespace fg {

class ComponentMemory {
public:
    /// Every block is aligned to this; component classes may not ask for more.
    static constexpr size_t kAlign = 16;

    ComponentMemory() = default;
    ~ComponentMemory();
    ComponentMemory(const ComponentMemory&) = delete;
    ComponentMemory& operator=(const ComponentMemory&) = delete;

    /// A block of at least `size` bytes.
    void* allocate(size_t size);
    /// Gives back a block that allocate(size) returned.
    void deallocate(void* block, size_t size) noexcept;

    /// Blocks handed out and not given back (tests check for leaks with it).
    size_t blocksInUse() const { return inUse_; }

private:
    static constexpr size_t kLargest = 1024;  // larger blocks come from the heap directly
    static constexpr size_t kSlabBytes = 64 * 1024;
    struct FreeBlock {
        FreeBlock* next;
    };
    static size_t sizeClass(size_t size) { return (size + kAlign - 1) / kAlign; }

    std::vector<FreeBlock*> free_ = std::vector<FreeBlock*>(kLargest / kAlign + 1, nullptr);
    std::vector<void*> slabs_;
    std::byte* cursor_ = nullptr;
    size_t left_ = 0;
    size_t inUse_ = 0;
};

}  // namespace fg
