#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// What a shader's source grows to in the driver's preprocessor, before the driver is given it: a macro may name another
// twice, and a source of a kilobyte so grow to gigabytes in the compiler, in a call that nothing can stop.
namespace vosa::script {

// The tokens that the source expands to, as the preprocessor expands its macros, with every branch of a conditional
// taken: at least what the preprocessor makes. Nothing where that is more than `most`, or where finding out would
// take more than a few times `most` steps.
std::optional<std::int64_t> expandedTokens(std::string_view source, std::int64_t most);

// The same tokens themselves, in their order: what the driver's compiler reads, with every branch of a conditional,
// each macro by its latest definition.
std::optional<std::vector<std::string>> expandedSource(std::string_view source, std::int64_t most);

// Whether the source defines a macro more than once: in two branches of a conditional, or again after `#undef`. Since
// every branch is read, what such a macro stands for where the driver reads it cannot be told from the source alone.
bool definesAMacroAgain(std::string_view source);

} // namespace vosa::script
