#pragma once

#include "host/log.h"

#include <mutex>
#include <string>
#include <vector>

namespace vosa::test {

// Keeps the log, from any thread, and fails the test on an error that it was not told of.
// With VOSA_TEST_LOG set in the environment it also prints every line.
class TestLog final : public host::LoBridgeFunctions {
public:
    ~TestLog() override;

    void loLog(host::LogLevel level, std::string_view message) override;

    // Errors with this piece in them are let through from now on. The first form also wants at least one.
    void expectError(std::string piece);
    void allowError(std::string piece);

    std::vector<std::string> lines() const;
    int count(std::string_view piece) const;
    bool contains(std::string_view piece) const { return count(piece) > 0; }
    void clear();

private:
    struct Expectation {
        std::string piece;
        bool met = false;
    };

    mutable std::mutex mutex_;
    std::vector<std::string> lines_;
    std::vector<Expectation> expected_;
};

} // namespace vosa::test
