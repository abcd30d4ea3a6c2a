#include "core/freed_memory.h"

// Included first: the C library says who it is (__GLIBC__) only once one of its headers is in.
#if __has_include(<malloc.h>)
#include <malloc.h>
#endif

void FreedMemory::release()
{
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}
