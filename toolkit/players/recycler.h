// Recycler<T>: an allocator that keeps freed single blocks for the next allocation of the same type.
//
// Players are made with std::allocate_shared over it, so a steady stream of plays reuses the blocks of the
// players that ended instead of asking the heap each time. Main thread only, like everything it serves.
//
//     auto p = std::allocate_shared<AudioPlayer>(Recycler<AudioPlayer>());
#pragma once

#include <cstddef>
#include <new>
#include <vector>

namespace StudioWorbel::Tools {

template <class T>
class Recycler {
public:
    using value_type = T;

    Recycler() = default;
    template <class U>
    Recycler(const Recycler<U>&) {}

    T* allocate(std::size_t n) {
        auto& blocks = Blocks().free;
        if (n == 1 && !blocks.empty()) {
            void* block = blocks.back();
            blocks.pop_back();
            return static_cast<T*>(block);
        }
        return static_cast<T*>(::operator new(n * sizeof(T)));
    }
    void deallocate(T* p, std::size_t n) {
        auto& blocks = Blocks().free;
        // Bounded, so a burst of thousands of players does not stay reserved for ever.
        if (n == 1 && blocks.size() < kKept) {
            blocks.push_back(p);
            return;
        }
        ::operator delete(p);
    }

    template <class U>
    bool operator==(const Recycler<U>&) const {
        return true;
    }

private:
    static constexpr std::size_t kKept = 4096;
    struct FreeBlocks {
        std::vector<void*> free;
        FreeBlocks() { free.reserve(64); }
    };
    // Never destroyed: players released during the program's own shutdown still find their free list
    // (the blocks stay reachable from it, so leak checkers do not count them).
    static FreeBlocks& Blocks() {
        static FreeBlocks* blocks = new FreeBlocks();
        return *blocks;
    }
};

}  // namespace StudioWorbel::Tools
