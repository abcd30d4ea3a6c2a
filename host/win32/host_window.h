#pragma once

#include "engine_api.h"
#include "win32_window.h"

#include <string>
#include <vector>

// Where the engine starts from: paths relative to the program's folder, and the arguments handed
// to the application library's entry.
struct EngineProject
{
    std::string assetsPath;
    std::string icuDataPath;
    std::string appLibraryPath;
    std::vector<std::string> arguments;
};

// The program's one window: hosts the engine's view, registers the native plug-ins and shows
// itself with the first frame the engine draws.
class HostWindow : public Win32Window
{
public:
    explicit HostWindow(EngineProject project);
    ~HostWindow() override;

protected:
    LRESULT messageHandler(HWND window, UINT message, WPARAM wparam, LPARAM lparam) noexcept override;
    bool onCreate() override;
    void onDestroy() override;

private:
    void releaseController();

    EngineProject m_project;
    BriskoViewController m_controller = nullptr;
};
