#pragma once

#include <string>

// One line appended to the call log named by the environment variable BRISKO_ENGINE_LOG; the
// test engine and the recording dwmapi.dll write through it, the host tests read the file.
void appendCallLog(const std::string &line);
