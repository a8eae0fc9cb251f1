/*
 * Passes on the memory figures that the platform's measure() gives, and writes them to the log.
 */
#include "host/heap_info.h"

#include "host/log.h"
#include "host/runtime.h"

namespace vosa::host {

HeapFigures HeapInfo::getInfo() const {
    const HeapFigures figures = measure();
    // The measurement is taken on iOS too, but its result is replaced by zeros.
    return isIos() ? HeapFigures{} : figures;
}

void logHeapFigures() {
    const HeapFigures heap = services().heapInfo.getInfo();
    log("Heap: nativeHeapAllocated {}, nativeHeapSize {}, dalvikHeapAllocated {}, dalvikHeapSize {}, "
        "dalvikHeapMaximumSize {}",
        heap.nativeHeapAllocated, heap.nativeHeapSize, heap.dalvikHeapAllocated, heap.dalvikHeapSize,
        heap.dalvikHeapMaximumSize);
}

} // namespace vosa::host
