#include "console.h"

#include "engine_api.h"

#include <windows.h>

#include <cstdio>
#include <io.h>
#include <iostream>

namespace {

// A GUI program starts with its standard streams unconnected unless the caller redirected them;
// unconnected ones are pointed at the console, redirected ones are left alone.
bool isConnected(FILE *stream)
{
    const int descriptor = _fileno(stream);
    return descriptor >= 0 && _get_osfhandle(descriptor) >= 0;
}

void connectToConsole(FILE *stream)
{
    if (!isConnected(stream))
        std::freopen("CONOUT$", "w", stream);
}

} // namespace

void attachConsole()
{
    if (AttachConsole(ATTACH_PARENT_PROCESS)) {
        connectToConsole(stdout);
        connectToConsole(stderr);
    } else if (IsDebuggerPresent() && AllocConsole()) {
        if (!std::freopen("CONOUT$", "w", stdout))
            _dup2(_fileno(stdout), 1);
        if (!std::freopen("CONOUT$", "w", stderr))
            _dup2(_fileno(stdout), 2);
    } else {
        return;
    }
    std::ios::sync_with_stdio();
    brisko_engine_resync_output_streams();
}
