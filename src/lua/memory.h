#pragma once

#include "base/rates.h"
#include "base/resource_account.h"
#include "lua/free_blocks.h"

#include <lua.hpp>

#include <algorithm>
#include <cstddef>
#include <limits>
#include <optional>

// What a state holds and may hold: its allocator counts what Lua holds, and its account (base/resource_account.h)
// what C++ holds for its scripts, such as the textures and buffers that it makes during their calls. Both go through
// one rule: inside a call, growth that would pass a limit first collects the garbage, and if it still passes is
// refused, and the state stops (see `Memory::refuse`). What C++ was refused raises at once in the call that asked for
// it, with the error of the stop (`raiseRefusal`), whether it asked through a MemoryCharge or a HeldMemory; what Lua
// was refused fails as Lua's allocations do. Outside a call nothing is refused. The small blocks that Lua frees are
// kept for its next requests (free_blocks.h), which the counts do not see: they count what Lua holds.
namespace vosa::lua {

// What the state's budget does with the work that C++ does for it, and with a refusal (budget.h).
class Spending {
public:
    virtual void startSizedWork() = 0;
    virtual void endSizedWork(std::size_t bytes) = 0;
    virtual bool isSpent() const = 0;
    // The memory refused growth for good: the state is stopped.
    virtual void ranOut() = 0;
    // Raises the error of the stop in the state, and does not return.
    virtual void raiseStopped(lua_State* state) = 0;

protected:
    ~Spending() = default;
};

// The limits that a refusal was of: of everything the state holds, or of what Lua holds but its characters.
enum class Limit { all, heap };

struct Memory final : ResourceAccount {
    // What C++ holds for the scripts, such as a bitmap's pixels.
    bool take(std::size_t bytes) override;
    void giveBack(std::size_t bytes) override { held -= bytes; }
    void startSizedWork() override;
    void endSizedWork(std::size_t bytes) override;
    bool isSpent() const override;

    // Whether an allocation has failed for good, so that the state is to stop.
    bool ranOut() const { return refused || retry; }

    // Whether this much more would pass the limit of everything held, or of what Lua holds itself. The compiler's
    // buffer for what it reads has room of its own. Asked at each allocation that grows.
    bool passes(std::size_t bytes) const {
        const std::size_t total = used + held;
        return inCall && limit > 0 && (total > limit || bytes > limit - total);
    }
    bool passesHeap(std::size_t bytes) const {
        const std::size_t heap = heapCharge();
        const std::size_t room = heapLimit + std::min(reading, std::numeric_limits<std::size_t>::max() - heapLimit);
        return inCall && heapLimit > 0 && (heap > room || bytes > room - heap);
    }
    // What the heap's limit counts of what Lua holds.
    std::size_t heapCharge() const { return used - texts + rates::kObjectCharge * objects; }

    // The one way in which growth is refused: the refusal is noted, and the innermost script stops at its next
    // instruction, so that one that catches the error cannot go on. A final refusal stops the state; a tentative one,
    // after which Lua collects its garbage and asks again, only once it is refused again.
    enum class Finality { tentative, final };
    void refuse(Limit limit, Finality finality);

    // A request to the allocator.
    struct Request {
        const void* block;
        std::size_t oldSize;
        std::size_t newSize;
        bool operator==(const Request&) const = default;
    };

    std::size_t used = 0;      // by Lua
    std::size_t texts = 0;     // of that, by its characters
    std::size_t objects = 0;   // the objects among them that may be weak keys
    std::size_t held = 0;      // by C++ for the scripts
    std::size_t limit = 0;     // of both; none while 0
    std::size_t heapLimit = 0; // of what Lua holds but its strings; none while 0
    std::size_t reading = 0;   // what the compiler's buffer may hold of what it reads
    const void* bufferPlace = nullptr;
    bool inCall = false; // limited only then
    bool refused = false;
    bool heapFull = false; // whether a refusal was of the heap's limit
    // Lua collects its garbage after a refusal and asks at once again, and only a refusal of that too is final. Where
    // it does not ask again, the refusal is final as well.
    std::optional<Request> retry;
    lua_State* state = nullptr;   // until it is closed
    Spending* spending = nullptr; // until it is closed
    FreeBlocks freeBlocks;
};

// A new state whose allocator counts in the memory; null where it cannot be made.
lua_State* newState(Memory& memory);

namespace detail {
void* allocate(void* context, void* block, std::size_t oldSize, std::size_t newSize);
}

// The memory of a state that a State owns (state.h), or null: its allocator's, at the cost of a read.
inline Memory* memoryOf(lua_State* state) {
    void* context = nullptr;
    return lua_getallocf(state, &context) == detail::allocate ? static_cast<Memory*>(context) : nullptr;
}

// Raises a refusal of memory in the state, at once: the error of its stop, where a State owns it, and else "not enough
// memory". The one way in which a refusal reaches a script, whether a MemoryCharge or a HeldMemory was refused.
[[noreturn]] void raiseRefusal(lua_State* state);

// Bytes that C++ holds for a state's scripts, such as a bitmap's pixels, counted in its memory while the charge lives.
// Each charge also speeds the collector on, as the script's own allocation of as many bytes would. One that is
// refused stops the state at once, with the error that says so (`raiseRefusal`). A charge must not outlive its state's
// owner: keep it with a handle of the state (handle.h).
class MemoryCharge {
public:
    MemoryCharge(lua_State* state, std::size_t bytes);
    MemoryCharge(const MemoryCharge&) = delete;
    ~MemoryCharge();

private:
    Memory* memory_ = nullptr; // none for a state that no State owns
    std::size_t bytes_;
};

// While it lives, the buffer in which the state's compiler reads a token, such as a long string literal, counts as
// characters in the heap's limit: it holds at most twice the bytes read so far, which `read` tells of, slice by slice.
class Compiling {
public:
    explicit Compiling(lua_State* state);
    Compiling(const Compiling&) = delete;
    ~Compiling();

    static void read(lua_State* state, std::size_t bytes);

private:
    Memory* memory_ = nullptr; // none for a state that no State owns
    std::size_t before_ = 0;
};

} // namespace vosa::lua
