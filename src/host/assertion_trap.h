#pragma once

namespace vosa::host {

// Runs C code of a library that checks itself with assertions, such as the HTML parser, so that an assertion that
// fails inside it returns here instead of ending the process. Any thread may call it; the trap covers only the
// calling thread, and only while the work runs. A failed assertion anywhere else ends the process as it always has.
//
// The work leaves its frames without unwinding them, so it must be plain C below the function given here, and what
// it allocated must be freed by the caller, from memory that it gave the library (the parser takes an allocator).
// It gives whether the work ran to its end.
[[nodiscard]] bool runTrappingAssertions(void (*work)(void* context), void* context);

} // namespace vosa::host
