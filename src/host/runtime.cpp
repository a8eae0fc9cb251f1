#include "host/runtime.h"

namespace vosa::host {
namespace {

std::optional<Milliseconds> idleTime(Runtime::Idling idling) {
    if (idling == Runtime::Idling::never)
        return std::nullopt;
    return isIos() && !inDevelopment() ? 5000ms : 2000ms;
}

} // namespace

Runtime::Runtime(const HandOver& handOver, Idling idling)
    : services(handOver), layout(Layout::forScreen(handOver.sys.getScreenSize())),
      repaint(handOver.sys, idleTime(idling)) {}

} // namespace vosa::host
