#include "data/topic.h"

#include "host/runtime.h"

namespace vosa::data {

Id randomId(std::int64_t least, std::int64_t most) {
    return Id(least + static_cast<std::int64_t>(host::sys().random() * static_cast<double>(most - least + 1)));
}

} // namespace vosa::data
