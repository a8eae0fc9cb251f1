#pragma once

#include "base/rates.h"

#include <sanitizer/asan_interface.h>

#include <cstddef>
#include <cstdlib>
#include <new>

// The small blocks that a state's allocator (memory.h) has freed, kept for its next requests of the same size. A
// script that makes and drops tables at a high rate, with the collector freeing them in bursts, is served from here
// for most of its blocks, without a call into the C library's allocator or its locks and bins. Each list holds blocks
// of one size class, taken from the C library at the full size of their class, so that any block of the class fits any
// request of it; the lists together hold at most `kMostBytes`, and a block that does not fit goes back to the C
// library. A kept block is poisoned for the address checker, which so still sees every use of a freed one. Used by the
// thread that runs the state, as the state itself.
namespace vosa::lua {

class FreeBlocks {
public:
    // The classes step by 16 bytes of the C library's own chunks, each 8 bytes more than the block it gives.
    static constexpr std::size_t kStep = 16;
    static constexpr std::size_t kClasses = 16;
    static constexpr std::size_t kChunkOverhead = 8;
    static constexpr std::size_t kMostBytes = rates::kMostKeptFreeBytes;

    FreeBlocks() = default;
    FreeBlocks(const FreeBlocks&) = delete;
    FreeBlocks& operator=(const FreeBlocks&) = delete;
    ~FreeBlocks() { clear(); }

    // The class of a block of this many bytes, or 0 where it is too large for one.
    static std::size_t classOf(std::size_t bytes) {
        const std::size_t index = (bytes + kChunkOverhead + kStep - 1) / kStep;
        return index <= kClasses ? index : 0;
    }
    // How many bytes every block of the class holds.
    static std::size_t bytesOf(std::size_t index) { return index * kStep - kChunkOverhead; }

    // A block of the class, kept or new; null where the C library has none.
    void* take(std::size_t index) {
        if (Link* link = heads_[index]) {
            ASAN_UNPOISON_MEMORY_REGION(link, bytesOf(index));
            heads_[index] = link->next;
            bytes_ -= bytesOf(index);
            return link;
        }
        return std::malloc(bytesOf(index));
    }

    // Keeps a block of the class that is no longer used, or frees it.
    void give(void* block, std::size_t index) {
        if (bytes_ + bytesOf(index) > kMostBytes) {
            std::free(block);
            return;
        }
        heads_[index] = new (block) Link{heads_[index]};
        bytes_ += bytesOf(index);
        ASAN_POISON_MEMORY_REGION(block, bytesOf(index));
    }

    // Frees every block kept.
    void clear() {
        for (Link*& head : heads_) {
            while (Link* link = head) {
                ASAN_UNPOISON_MEMORY_REGION(link, sizeof(Link));
                head = link->next;
                std::free(link);
            }
        }
        bytes_ = 0;
    }

    std::size_t bytesKept() const { return bytes_; }

private:
    struct Link {
        Link* next;
    };

    Link* heads_[kClasses + 1] = {};
    std::size_t bytes_ = 0;
};

} // namespace vosa::lua
