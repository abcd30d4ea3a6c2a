/*
 * Copies the system's split of a command line into UTF-8 strings, then frees the system's array.
 */
#include "command_line.h"

#include "text.h"

#include <windows.h>
#include <shellapi.h>

std::vector<std::string> commandLineArguments(const wchar_t *commandLine)
{
    std::vector<std::string> arguments;
    if (!commandLine)
        return arguments;
    int count = 0;
    wchar_t **split = CommandLineToArgvW(commandLine, &count);
    if (!split)
        return arguments;
    for (int i = 1; i < count; ++i)
        arguments.push_back(brisko::win32::toUtf8(split[i]));
    // The pointer array and its strings are one block, so a single call releases both.
    LocalFree(split);
    return arguments;
}
