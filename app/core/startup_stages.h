#pragma once

// Marks on the way from the start of the process to its first drawn frame, for the start-up
// benchmark (bench/startup_bench). Only when the environment asks for them
// (BRISKO_STARTUP_STAGES=1) is anything recorded: each mark is a name, the time on the system's
// monotonic clock (the one clock every process reads alike, so the benchmark lines the marks up
// with the moment it started the process) and the resident memory then. Otherwise a mark costs
// one test of a flag.
//
// Plain C++ on purpose: the floor of the benchmark (a bare Qt Quick window) compiles it too.
namespace StartupStages {

// Records `name` (a literal: it is kept, not copied) at this moment.
void mark(const char *name);

// Prints the marks so far, one "stage <name> <ns> <rss-kb>" line each, on standard output, and
// forgets them; nothing when the marks are not asked for.
void report();

} // namespace StartupStages
