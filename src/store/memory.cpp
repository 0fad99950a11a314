/*
 * Raises glibc's mmap and trim thresholds to 64 MiB through mallopt.
 */
#include "store/memory.h"

#include <malloc.h>

namespace tavrin {

void KeepFreedMemory()
{
    constexpr int kThreshold = 64 * 1024 * 1024;
    mallopt(M_MMAP_THRESHOLD, kThreshold);
    mallopt(M_TRIM_THRESHOLD, kThreshold);
}

} // namespace tavrin
