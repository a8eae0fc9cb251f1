#pragma once

#include <filesystem>

namespace vosa::test {

// The system calls that a save is made of, in their order.
enum class SaveCall { open, write, sync, close, rename };

// Makes one of those calls fail, for the files of one folder only. The test binary is linked so that the app's own
// calls come here first; with nothing armed they go straight through.
class FailingCalls {
public:
    // The `nth` such call from now on fails, counting from 1. Only one failure is armed at a time.
    static void arm(const std::filesystem::path& folder, SaveCall call, int nth);
    static void disarm();

    // Whether the armed failure has happened.
    static bool struck();
};

} // namespace vosa::test
