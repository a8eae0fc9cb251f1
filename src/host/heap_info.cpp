#include "host/heap_info.h"

#include "host/runtime.h"

namespace vosa::host {

HeapFigures HeapInfo::getInfo() const {
    const HeapFigures figures = measure();
    return isIos() ? HeapFigures{} : figures;
}

} // namespace vosa::host
