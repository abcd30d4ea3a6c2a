#pragma once

#include <string>
#include <vector>

// The program's arguments from its full command line, split by the system's rules, without the
// program itself, each in UTF-8. An argument that is not valid UTF-16 becomes "". A command line
// the system cannot split gives no arguments.
std::vector<std::string> commandLineArguments(const wchar_t *commandLine);
