#include "host/log.h"

#include "host/runtime.h"

namespace vosa::host {

void writeLog(LogLevel level, std::string_view message) {
    if (Runtime::hasInstance() && !Runtime::instance().logSilenced())
        services().bridge.loLog(level, message);
}

} // namespace vosa::host
