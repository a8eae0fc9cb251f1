#include "lua/memory.h"

#include "base/rates.h"
#include "lua/running.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace vosa::lua {
namespace {

// The place in the library from which a string buffer asks for its characters. Each place that calls the allocator
// calls it for one kind of block, and the buffers' characters are asked for from one place of their own, which the
// collector never reads; the core's objects and vectors come from the core's few places. So the place that asks is
// found once, by building a string in a buffer of a state of its own.
constexpr std::size_t kLargeBuffer = 1 << 16;

// An allocator that notes the place that first asks for a large new block of no kind. A function of its own, so that
// the place is its caller's.
void* findBufferPlace(void* context, void* block, std::size_t oldSize, std::size_t newSize) {
    auto& found = *static_cast<const void**>(context);
    if (!block && oldSize == 0 && newSize >= kLargeBuffer && !found)
        found = __builtin_return_address(0);
    if (newSize == 0) {
        std::free(block);
        return nullptr;
    }
    return std::realloc(block, newSize);
}

const void* bufferPlace() {
    static const void* const place = [] {
        const void* found = nullptr;
        lua_State* state = lua_newstate(findBufferPlace, &found);
        luaL_Buffer buffer;
        luaL_buffinitsize(state, &buffer, kLargeBuffer);
        luaL_pushresultsize(&buffer, 0);
        lua_close(state);
        return found;
    }();
    return place;
}

// What a block that Lua asks for holds, as far as the heap's limit is concerned.
enum class Kind : unsigned char {
    // Characters cannot be links of a chain of weak keys, and so do not count: a string, and what the auxiliary
    // library's string buffers hold while a string is built in them.
    text,
    // A table, function, userdata or thread, each of which may be a weak key: a link of a chain is one of them and a
    // slot of a weak table.
    object,
    // Vectors: the parts of tables, stacks, compiled code.
    other,
};

Kind kindOf(const Memory& memory, std::size_t oldSize, const void* caller) {
    if (oldSize == LUA_TSTRING || caller == memory.bufferPlace)
        return Kind::text;
    const bool object =
        oldSize == LUA_TTABLE || oldSize == LUA_TFUNCTION || oldSize == LUA_TUSERDATA || oldSize == LUA_TTHREAD;
    return object ? Kind::object : Kind::other;
}

// Each block starts with a header that says its kind, since Lua says the kind of an object only when it makes it.
struct alignas(std::max_align_t) Header {
    Kind kind;
};

// The class of free blocks that a block of this many bytes for Lua is kept in, or 0 where the C library alone keeps it.
std::size_t classOf(std::size_t size) {
    return FreeBlocks::classOf(sizeof(Header) + size);
}

void release(Memory& memory, Header* header, std::size_t size) {
    if (const std::size_t index = classOf(size))
        memory.freeBlocks.give(header, index);
    else
        std::free(header);
}

// A block with room for this many bytes, in place of the one given, if any, whose bytes up to the smaller size it
// holds; null where there is none, and then the one given is as it was.
Header* resize(Memory& memory, Header* header, std::size_t oldSize, std::size_t newSize) {
    const std::size_t index = classOf(newSize);
    if (header) {
        const std::size_t oldIndex = classOf(oldSize);
        if (index == oldIndex && index != 0)
            return header;
        if (index == 0 && oldIndex == 0)
            return static_cast<Header*>(std::realloc(header, sizeof(Header) + newSize));
    }
    auto* moved =
        static_cast<Header*>(index != 0 ? memory.freeBlocks.take(index) : std::malloc(sizeof(Header) + newSize));
    if (!moved || !header)
        return moved;
    std::memcpy(moved + 1, header + 1, std::min(oldSize, newSize));
    release(memory, header, oldSize);
    return moved;
}

// Whether growth by this request is refused. Lua collects its garbage after a refusal and asks at once again, and only
// a refusal of that too is final; where it asks for anything else instead, the first refusal was final.
bool refuses(Memory& memory, const Memory::Request& request, std::size_t growth, bool text) {
    bool retried = false;
    if (memory.retry) [[unlikely]] {
        retried = *memory.retry == request;
        memory.retry.reset();
        if (!retried) {
            memory.refuse(memory.heapFull ? Limit::heap : Limit::all, Memory::Finality::final);
            return false; // the state is stopping, and what it asks for on the way out is let through
        }
    }
    const bool heapFull = !text && memory.passesHeap(growth);
    if (!heapFull && !memory.passes(request.newSize - request.oldSize))
        return false;
    memory.refuse(heapFull ? Limit::heap : Limit::all, retried ? Memory::Finality::final : Memory::Finality::tentative);
    if (!retried)
        memory.retry = request;
    return true;
}

} // namespace

// Counts what the state holds, and refuses to grow past its limits inside a call. Once a refusal is final, the state
// is stopping, and what it asks for on the way out is let through, so that the collector is not run again each time.
void* detail::allocate(void* context, void* block, std::size_t oldSize, std::size_t newSize) {
    auto& memory = *static_cast<Memory*>(context);
    Header* header = block ? static_cast<Header*>(block) - 1 : nullptr;
    const Kind kind = header ? header->kind : kindOf(memory, oldSize, __builtin_return_address(0));
    const bool text = kind == Kind::text;
    const std::size_t charge = kind == Kind::object && !block ? rates::kObjectCharge : 0;
    if (!block)
        oldSize = 0; // Lua passes the kind of a new object there
    if (newSize == 0) {
        if (header)
            release(memory, header, oldSize);
        memory.used -= oldSize;
        memory.texts -= text ? oldSize : 0;
        memory.objects -= header && kind == Kind::object ? 1 : 0;
        return nullptr;
    }
    if (newSize > oldSize && !memory.refused &&
        refuses(memory, {block, oldSize, newSize}, newSize - oldSize + charge, text))
        return nullptr;
    Header* moved = resize(memory, header, oldSize, newSize);
    if (!moved) {
        if (!header || newSize > oldSize)
            return nullptr;
        moved = header; // Lua counts on a block's shrinking: where no smaller one can be had, it keeps its room
    }
    moved->kind = kind;
    memory.used = memory.used - oldSize + newSize;
    if (text)
        memory.texts = memory.texts - oldSize + newSize;
    memory.objects += charge > 0 ? 1 : 0;
    return moved + 1;
}

void Memory::refuse(Limit limit, Finality finality) {
    heapFull = limit == Limit::heap;
    if (finality == Finality::final) {
        refused = true;
        if (spending)
            spending->ranOut();
    }
    interruptInnermost();
}

bool Memory::take(std::size_t bytes) {
    if (state && passes(bytes))
        lua_gc(state, LUA_GCCOLLECT);
    if (state && passes(bytes)) {
        refuse(Limit::all, Finality::final);
        return false;
    }
    held += bytes;
    if (state && inCall)
        lua_gc(state, LUA_GCSTEP, static_cast<int>(std::min<std::size_t>(bytes >> 10, INT_MAX)));
    return true;
}

void Memory::startSizedWork() {
    if (spending)
        spending->startSizedWork();
}

void Memory::endSizedWork(std::size_t bytes) {
    if (spending)
        spending->endSizedWork(bytes);
}

bool Memory::isSpent() const {
    return ranOut() || (spending && spending->isSpent());
}

lua_State* newState(Memory& memory) {
    memory.bufferPlace = bufferPlace();
    memory.state = lua_newstate(detail::allocate, &memory);
    return memory.state;
}

void raiseRefusal(lua_State* state) {
    if (Memory* memory = memoryOf(state); memory && memory->spending)
        memory->spending->raiseStopped(state);
    luaL_error(state, "%s", MemoryRefused().what());
    std::abort(); // luaL_error does not return
}

MemoryCharge::MemoryCharge(lua_State* state, std::size_t bytes) : bytes_(bytes) {
    Memory* memory = memoryOf(state);
    if (!memory)
        return;
    if (!memory->take(bytes))
        raiseRefusal(state);
    memory_ = memory;
}

MemoryCharge::~MemoryCharge() {
    if (memory_)
        memory_->giveBack(bytes_);
}

Compiling::Compiling(lua_State* state) : memory_(memoryOf(state)) {
    if (memory_)
        before_ = memory_->reading;
}

Compiling::~Compiling() {
    if (memory_)
        memory_->reading = before_;
}

void Compiling::read(lua_State* state, std::size_t bytes) {
    if (Memory* memory = memoryOf(state))
        memory->reading += std::min(2 * bytes, std::numeric_limits<std::size_t>::max() - memory->reading);
}

} // namespace vosa::lua
