#include "core/freed_memory.h"

// Included first: the C library says who it is (__GLIBC__) only once one of its headers is in.
#if __has_include(<malloc.h>)
#include <malloc.h>
#endif

namespace {

#if defined(__GLIBC__)
// The C library raises its limit for giving a block its own mapping each time such a block is
// freed, up to 32 MiB, and its limit for giving back the free end of a heap with it: after one
// large answer has come and gone, the next answer's pieces and every thread's heap keep up to
// twice that freed and counted against the program (malloc_trim gives back the holes, never a
// thread's free end). Fixed limits keep large blocks in mappings of their own, returned as
// they are freed, and heaps' free ends given back. Set once, as the library is loaded, before
// any large block.
const bool fixedLimits = [] {
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
    mallopt(M_TRIM_THRESHOLD, 1024 * 1024);
    return true;
}();
#endif

} // namespace

void FreedMemory::release()
{
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}
