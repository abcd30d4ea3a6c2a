/*
 * Scans /proc/self/status for the VmRSS line; std::stol skips the leading blanks and stops before
 * the unit.
 */
#include "resident_memory.h"

#include <fstream>
#include <string>

long residentKilobytes()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stol(line.substr(6));
    return -1;
}
