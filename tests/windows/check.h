#pragma once

#include <cstdio>
#include <string>

// The tests' one assertion: prints what failed and where, and counts it; main returns the count.
inline int g_failures = 0;

inline bool checkThat(bool condition, const std::string &what, const char *file, int line)
{
    if (!condition) {
        ++g_failures;
        std::fprintf(stderr, "FAIL %s:%d: %s\n", file, line, what.c_str());
    }
    return condition;
}

#define CHECK(condition, what) checkThat(bool(condition), what, __FILE__, __LINE__)
