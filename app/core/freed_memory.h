#pragma once

// After a large piece of work has been dropped (a catalogue of thousands of products read and
// its answer let go), gives the freed memory back to the system. The C library keeps freed
// memory for the process's next allocations, and the holes a large parse leaves among live
// objects would otherwise stay counted against the program for the rest of the run. Nothing
// where the C library has no such call.
namespace FreedMemory {
void release();
}
