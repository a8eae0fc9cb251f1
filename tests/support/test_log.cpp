/*
 * Every message is stored under one mutex, and an error is then compared with the pieces that the
 * test has announced. One that matches none fails the test at once, while an expected piece that
 * never came fails it in the destructor. An announcement has to come before its error, since
 * stored lines are not matched again.
 */
#include "support/test_log.h"

#include "base/strings.h"

#include <gtest/gtest.h>

namespace vosa::test {

TestLog::~TestLog() {
    for (const Expectation& expectation : expected_)
        EXPECT_TRUE(expectation.met) << "The log has no error with: " << expectation.piece;
}

void TestLog::loLog(host::LogLevel level, std::string_view message) {
    const std::lock_guard lock(mutex_);
    lines_.emplace_back(message);
    if (std::getenv("VOSA_TEST_LOG"))
        fmt::print(stderr, "{}\n", message);
    if (level != host::LogLevel::error)
        return;

    bool known = false;
    // There is no break, so one error can settle several expectations: "login timeout" meets both
    // "login" and "timeout".
    for (Expectation& expectation : expected_) {
        if (vosa::contains(message, expectation.piece))
            known = expectation.met = true;
    }
    if (!known)
        ADD_FAILURE() << "Unexpected error in the log: " << message;
}

void TestLog::expectError(std::string piece) {
    const std::lock_guard lock(mutex_);
    expected_.push_back({.piece = std::move(piece)});
}

void TestLog::allowError(std::string piece) {
    const std::lock_guard lock(mutex_);
    // Counted as met from the start, so the destructor does not demand it.
    expected_.push_back({.piece = std::move(piece), .met = true});
}

std::vector<std::string> TestLog::lines() const {
    const std::lock_guard lock(mutex_);
    return lines_;
}

int TestLog::count(std::string_view piece) const {
    const std::lock_guard lock(mutex_);
    return std::ranges::count_if(lines_, [&](const std::string& line) { return vosa::contains(line, piece); });
}

void TestLog::clear() {
    const std::lock_guard lock(mutex_);
    lines_.clear();
}

} // namespace vosa::test
