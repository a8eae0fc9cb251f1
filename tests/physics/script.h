#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

struct lua_State;

namespace vosa::physics {

// A Lua state with the module's names as globals, a `world` with gravity (0, -10), its static `ground` at the origin,
// and the few helpers of the prelude in script.cpp.
class Script : public testing::Test {
protected:
    Script();

    // The script's error, or nothing.
    std::string errorOf(const std::string& source);
    void run(const std::string& source) { EXPECT_EQ(errorOf(source), ""); }

    std::vector<std::string> log_;
    std::unique_ptr<lua_State, void (*)(lua_State*)> state_;
};

} // namespace vosa::physics
