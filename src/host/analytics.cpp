/*
 * Hands out the analytics service that the runtime's services hold.
 */
#include "host/analytics.h"

#include "host/runtime.h"

namespace vosa::host {

AnalyticsFunctions& analytics() {
    return services().analytics;
}

} // namespace vosa::host
