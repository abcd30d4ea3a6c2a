/*
 * Collects time and memory readings in one fixed table for the process. mark() appends to it,
 * report() prints and empties it, and both return early unless the environment switched them on.
 * The table has no lock, so calls must not overlap.
 */
#include "core/startup_stages.h"

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#if defined(__unix__)
#include <unistd.h>
#endif

namespace {

struct Mark
{
    const char *name;
    long long ns;
    long rssKb;
};

struct Marks
{
    bool enabled = false;
    std::array<Mark, 32> marks{};
    std::size_t count = 0;
};

Marks &marks()
{
    // Built on first use, so a mark made while another file's statics are initialised finds it
    // ready; the environment is read only then.
    static Marks s_marks = [] {
        Marks m;
        const char *asked = std::getenv("BRISKO_STARTUP_STAGES");
        m.enabled = asked && std::strcmp(asked, "1") == 0;
        return m;
    }();
    return s_marks;
}

// The resident set in KiB from /proc/self/statm (its second field, in pages); -1 where there is none.
long residentKb()
{
    std::FILE *statm = std::fopen("/proc/self/statm", "r");
    if (!statm)
        return -1;
    long size = 0, resident = -1;
    if (std::fscanf(statm, "%ld %ld", &size, &resident) != 2)
        resident = -1;
    std::fclose(statm);
#if defined(__unix__)
    const long pageKb = sysconf(_SC_PAGESIZE) / 1024;
#else
    const long pageKb = 4;
#endif
    // For example, 2560 pages of 4 KiB give 10240.
    return resident < 0 ? -1 : resident * pageKb;
}

} // namespace

void StartupStages::mark(const char *name)
{
    Marks &m = marks();
    // Once 32 marks are held, further ones are dropped until report() empties the table.
    if (!m.enabled || m.count == m.marks.size())
        return;
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    m.marks[m.count++] = {name, std::chrono::duration_cast<std::chrono::nanoseconds>(now).count(), residentKb()};
}

void StartupStages::report()
{
    Marks &m = marks();
    if (!m.enabled)
        return;
    for (std::size_t i = 0; i < m.count; ++i)
        std::printf("stage %s %lld %ld\n", m.marks[i].name, m.marks[i].ns, m.marks[i].rssKb);
    std::fflush(stdout);
    m.count = 0;
}
