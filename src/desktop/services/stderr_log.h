#pragma once

#include "host/log.h"

#include <cstdio>

namespace vosa::desktop {

// Writes each entry to standard error in one piece, so that those of two threads do not mix.
class StderrLog final : public host::LoBridgeFunctions {
public:
    void loLog(host::LogLevel level, std::string_view message) override {
        const std::string line = fmt::format("{}{}{}", level == host::LogLevel::error ? "error: " : "", message,
                                             message.ends_with('\n') ? "" : "\n");
        std::fwrite(line.data(), 1, line.size(), stderr);
    }
};

} // namespace vosa::desktop
