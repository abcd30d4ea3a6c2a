/*
 * Reopens the log for every call and closes it at once, so lines from several modules accumulate;
 * an unset or overlong path writes nothing.
 */
#include "call_log.h"

#include <windows.h>

#include <cstdio>

void appendCallLog(const std::string &line)
{
    wchar_t path[MAX_PATH];
    const DWORD length = GetEnvironmentVariableW(L"BRISKO_ENGINE_LOG", path, MAX_PATH);
    if (length == 0 || length >= MAX_PATH)
        return;
    if (FILE *file = _wfopen(path, L"ab")) {
        std::fwrite(line.data(), 1, line.size(), file);
        std::fputc('\n', file);
        std::fclose(file);
    }
}
