// The Windows program: one window titled "velmora" running the UI engine from the "data" folder
// beside the program. Exit code 0 after the window is closed, 1 when it could not be created.
#include "command_line.h"
#include "console.h"
#include "host_window.h"

#include <windows.h>
#include <objbase.h>

#include <memory>

int APIENTRY wWinMain(HINSTANCE, HINSTANCE, wchar_t *, int)
{
    attachConsole();
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);

    EngineProject project{"data\\assets", "data\\icudtl.dat", "data\\app.so", commandLineArguments(GetCommandLineW())};
    auto window = std::make_unique<HostWindow>(std::move(project));
    if (!window->create(L"velmora", {10, 10}, {1280, 720})) {
        window.reset();
        CoUninitialize();
        return 1;
    }
    window->setQuitOnClose(true);

    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }

    CoUninitialize();
    window.reset();
    return 0;
}
