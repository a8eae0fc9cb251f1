#pragma once

#include "base/result.h"

#include <cstdint>
#include <string>
#include <vector>

// What one run of a shader costs the driver, known before anything is drawn with it: a package's program is run for
// every pixel and vertex that a draw covers, inside the driver, where no hook can stop it. Used on the app thread, as a
// package's program is linked.
namespace vosa::script {

// The work of one run of `main`, in weighted tokens, from the shader's tokens as the preprocessor expands them: each
// token counts as often as the loops around it go round, and each call of a function as its body does. A loop counts
// only in the form that every driver must take, with its index set to a constant, compared with one and stepped by
// one, and left alone in its body: a shader with any other loop, or a function that calls itself, is refused, since
// its work has no bound that can be read from it.
Result<std::int64_t> shaderWork(const std::vector<std::string>& tokens);

} // namespace vosa::script
