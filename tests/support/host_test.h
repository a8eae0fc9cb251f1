#pragma once

#include "support/test_host.h"

#include <gmock/gmock.h>

namespace vosa::test {

// A running host, with no scene on top of it.
struct HostTest : testing::Test {
    TestHost host;
    host::Runtime runtime{host.handOver};
};

// The message of a failure, for comparing.
template <class T>
std::string errorOf(const Result<T>& result) {
    return result ? "(no failure)" : result.error();
}

} // namespace vosa::test
