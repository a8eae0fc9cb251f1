#include "lua/free_blocks.h"
#include "lua/state.h"

#include <gtest/gtest.h>
#include <lua.hpp>

#include <vector>

namespace vosa::lua {
namespace {

// A block freed is handed out again for its class, and what is kept stays within its bound however much is freed.
TEST(FreeBlocksTest, ReusesBlocksOfAClassAndKeepsNoMoreThanItsBound) {
    FreeBlocks blocks;
    const std::size_t index = FreeBlocks::classOf(72);
    EXPECT_GE(FreeBlocks::bytesOf(index), 72u);
    EXPECT_EQ(FreeBlocks::classOf(FreeBlocks::bytesOf(FreeBlocks::kClasses) + 1), 0u);

    void* first = blocks.take(index);
    blocks.give(first, index);
    EXPECT_EQ(blocks.bytesKept(), FreeBlocks::bytesOf(index));
    EXPECT_EQ(blocks.take(index), first);
    EXPECT_EQ(blocks.bytesKept(), 0u);
    blocks.give(first, index);

    std::vector<void*> taken;
    const std::size_t count = 2 * FreeBlocks::kMostBytes / FreeBlocks::bytesOf(index);
    for (std::size_t i = 0; i < count; ++i)
        taken.push_back(blocks.take(index));
    for (void* block : taken)
        blocks.give(block, index);
    EXPECT_LE(blocks.bytesKept(), FreeBlocks::kMostBytes);
    EXPECT_GT(blocks.bytesKept(), FreeBlocks::kMostBytes / 2);
    blocks.clear();
    EXPECT_EQ(blocks.bytesKept(), 0u);
}

// Blocks that grow and shrink across the classes, and past the largest, keep their contents, and the state counts
// exactly what Lua holds.
TEST(FreeBlocksTest, BlocksThatMoveBetweenClassesKeepTheirContentsAndTheCount) {
    State state;
    lua_State* raw = state.get();
    luaL_openlibs(raw);
    const char* code = R"(
        for _, sizes in ipairs({{3, 1}, {9, 2}, {20, 5}, {600, 3}, {600, 40}}) do
            local long, short = sizes[1], sizes[2]
            local t = {}
            for i = 1, long do t[i] = i * long end
            for i = long, short + 1, -1 do t[i] = nil end
            t.key = true -- a key of the hash part, which sizes the list part anew, to what it holds now
            for i = 1, short do assert(t[i] == i * long) end
            collectgarbage()
        end
        local parts = {}
        for i = 1, 300 do parts[i] = ('x'):rep(i % 40) .. i end
        assert(select(2, table.concat(parts, ','):gsub(',', '')) == 299)
    )";
    ASSERT_EQ(luaL_dostring(raw, code), LUA_OK) << lua_tostring(raw, -1);
    lua_gc(raw, LUA_GCCOLLECT);
    const std::size_t counted =
        static_cast<std::size_t>(lua_gc(raw, LUA_GCCOUNT)) * 1024 + static_cast<std::size_t>(lua_gc(raw, LUA_GCCOUNTB));
    EXPECT_EQ(state.memoryInUse(), counted);
}

} // namespace
} // namespace vosa::lua
