// Starts velmora.exe with the test engine the way a user would, and checks from outside what the
// host did: the calls the engine saw (call log), the window, the messages it reacts to and the
// exit code. One scenario per run: host_test <scenario>.
#include "check.h"
#include "text.h"

#include <windows.h>

#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <vector>

using brisko::win32::toUtf8;

namespace {

// Runs one named scenario against a copy of the program in a folder of its own and judges it by
// its log, its window and its exit code. A scenario first sets registry values and environment
// variables, because the child process reads or inherits them when it starts. It then installs and
// starts the copy, in most cases through startShown, sends messages to the window and compares the
// log, read afresh each time, with the expected lines. Run holds the process handles and ends a
// program that is still alive when the scenario returns. The resources scenario starts nothing and
// reads the program file instead.
const wchar_t kPersonalize[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize";
// Passed to the engine as a decimal number in the environment and then sent to the window, so both
// sides use the same value. The WM_APP range keeps it clear of the system's own messages.
constexpr UINT kEngineHandledMessage = WM_APP + 7;
// One limit for three waits: for a log line, for the exit and for the answer to a sent message.
constexpr DWORD kWaitMilliseconds = 60000;

// Keeps the last backslash, so callers append a file name directly: C:\t\a.exe gives C:\t\.
// Without a backslash, npos + 1 wraps to 0 and the result is empty.
std::wstring folderOf(const std::wstring &path)
{
    return path.substr(0, path.find_last_of(L'\\') + 1);
}

std::wstring programFolder()
{
    wchar_t path[MAX_PATH];
    const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
    return folderOf(std::wstring(path, length));
}

// Creates the key when it does not exist yet. Without a value the entry is deleted rather than set
// to 0, because an absent setting is a case of its own for the theme scenarios.
void setUserDword(const wchar_t *key, const wchar_t *name, std::optional<DWORD> value)
{
    HKEY handle = nullptr;
    RegCreateKeyExW(HKEY_CURRENT_USER, key, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &handle, nullptr);
    if (value)
        RegSetValueExW(handle, name, 0, REG_DWORD, reinterpret_cast<const BYTE *>(&*value), sizeof(DWORD));
    else
        RegDeleteValueW(handle, name);
    RegCloseKey(handle);
}

// The stored value has the opposite sense of the parameter: dark true writes 0, false writes 1,
// and nullopt removes the entry.
void setDarkApps(std::optional<bool> dark)
{
    setUserDword(kPersonalize, L"AppsUseLightTheme", dark ? std::optional<DWORD>(*dark ? 0 : 1) : std::nullopt);
}

// A log that does not exist yet reads as an empty list, so polling can begin before the program
// has written its first line.
std::vector<std::string> readLog(const std::wstring &path)
{
    std::vector<std::string> lines;
    std::ifstream file(path.c_str());
    for (std::string line; std::getline(file, line);)
        lines.push_back(line);
    return lines;
}

// A text shorter than the prefix compares as unequal, so no length check is needed first.
bool startsWith(const std::string &text, const std::string &prefix)
{
    return text.compare(0, prefix.size(), prefix) == 0;
}

// Keeps the order of the log, which lets callers take the first match or compare whole sequences.
std::vector<std::string> linesStartingWith(const std::vector<std::string> &lines, const std::string &prefix)
{
    std::vector<std::string> found;
    for (const std::string &line : lines)
        if (startsWith(line, prefix))
            found.push_back(line);
    return found;
}

// Reads one name=value pair of a log line; a missing name gives an empty string. The space in
// front of the name stops a match on the tail of a longer name. A value ends at the next space, so
// it cannot contain one itself.
std::string field(const std::string &line, const std::string &name)
{
    const size_t start = line.find(" " + name + "=");
    if (start == std::string::npos)
        return {};
    // Skips the space, the name and the equals sign. In "frame visible=0 title=velmora" the name
    // title is found at 15, and 15 + 5 + 2 = 22 is where velmora starts. For the last field find
    // returns npos, and substr cuts the oversized count at the end of the line.
    const size_t value = start + name.size() + 2;
    return line.substr(value, line.find(' ', value) - value);
}

// A copy of the program in a folder of its own, with as much of the data folder as a scenario wants.
struct Installation
{
    // Ends in a backslash, so file names are appended to it as they are.
    std::wstring folder;
    std::wstring log;
};

// The folder is used again by the next run of the same scenario, so the program files are
// overwritten and the old data folder is taken away before the wanted parts are made. withLibrary
// has an effect only together with withData.
Installation install(const std::wstring &name, bool withData, bool withLibrary)
{
    const std::wstring source = programFolder() + L"..\\bin\\";
    Installation installation{programFolder() + L"run-" + name + L"\\", L""};
    installation.log = installation.folder + L"calls.log";
    CreateDirectoryW(installation.folder.c_str(), nullptr);
    for (const wchar_t *file : {L"velmora.exe", L"brisko_engine.dll"})
        CopyFileW((source + file).c_str(), (installation.folder + file).c_str(), FALSE);
    CopyFileW((programFolder() + L"dwmapi.dll").c_str(), (installation.folder + L"dwmapi.dll").c_str(), FALSE);
    const std::wstring data = installation.folder + L"data\\";
    // RemoveDirectoryW removes only empty folders, so the files go first, then assets, then data
    // itself. Leftovers would turn a missing-data run into one that finds its data.
    DeleteFileW((data + L"app.so").c_str());
    DeleteFileW((data + L"icudtl.dat").c_str());
    RemoveDirectoryW((data + L"assets").c_str());
    RemoveDirectoryW(data.c_str());
    if (withData) {
        CreateDirectoryW(data.c_str(), nullptr);
        CreateDirectoryW((data + L"assets").c_str(), nullptr);
        // An empty file is enough, since the test engine only looks at whether the path exists and
        // is a file.
        CloseHandle(CreateFileW((data + L"icudtl.dat").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
        if (withLibrary)
            CloseHandle(CreateFileW((data + L"app.so").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
    }
    // A log left by an earlier run could satisfy waitFor before the new process has written
    // anything.
    DeleteFileW(installation.log.c_str());
    return installation;
}

// Owns the two handles of the started process. It is passed around in a unique_ptr, because a
// plain copy would close the same handles twice.
struct Run
{
    PROCESS_INFORMATION process{};
    Installation installation;

    ~Run()
    {
        // The handle is still null when the process could not be created. The wait of 0 only asks
        // whether the process is running; a program left open by a failed scenario is then ended,
        // so it does not outlive the test.
        if (process.hProcess) {
            if (WaitForSingleObject(process.hProcess, 0) == WAIT_TIMEOUT)
                TerminateProcess(process.hProcess, 99);
            CloseHandle(process.hProcess);
            CloseHandle(process.hThread);
        }
    }

    std::vector<std::string> log() const { return readLog(installation.log); }

    // Waits until the log has a line starting with `prefix`; false when the program ended first or
    // the wait ran out.
    bool waitFor(const std::string &prefix) const
    {
        // The wait on the process further down is also the pause between two looks at the log:
        // 60000 / 50 gives at most 1200 rounds. Time spent reading the log is not counted.
        for (DWORD waited = 0; waited < kWaitMilliseconds; waited += 50) {
            if (!linesStartingWith(log(), prefix).empty())
                return true;
            // The program may write the line and exit between the check above and this wait, so
            // the log is read once more before giving up.
            if (WaitForSingleObject(process.hProcess, 50) == WAIT_OBJECT_0)
                return !linesStartingWith(log(), prefix).empty();
        }
        return false;
    }

    // Waits for the end of the program first. An empty result means it was still running after the
    // limit, which callers report differently from a wrong exit code.
    std::optional<DWORD> exitCode() const
    {
        if (WaitForSingleObject(process.hProcess, kWaitMilliseconds) != WAIT_OBJECT_0)
            return std::nullopt;
        DWORD code = 0;
        GetExitCodeProcess(process.hProcess, &code);
        return code;
    }

    // Finds the host's top-level window, hidden or not, and returns null when there is none. Both
    // process and class are compared: the process may own other top-level windows, and another
    // running copy would use the same class.
    HWND window() const
    {
        struct Search
        {
            DWORD processId;
            HWND found;
        } search{process.dwProcessId, nullptr};
        EnumWindows(
            [](HWND window, LPARAM parameter) -> BOOL {
                // A callback for EnumWindows cannot capture variables, so the search record
                // travels through the LPARAM.
                auto *search = reinterpret_cast<Search *>(parameter);
                DWORD owner = 0;
                GetWindowThreadProcessId(window, &owner);
                wchar_t className[64] = {};
                GetClassNameW(window, className, 64);
                if (owner == search->processId && std::wstring(className) == L"BRISKO_HOST_WINDOW") {
                    search->found = window;
                    // Stops at the first match. EnumWindows itself then returns FALSE too, so its
                    // result cannot serve as a sign of failure.
                    return FALSE;
                }
                return TRUE;
            },
            reinterpret_cast<LPARAM>(&search));
        return search.found;
    }
};

// Starts the installed copy with its own folder as the current directory, and returns null after
// recording a failure when that does not work. The log's name is set in this process's
// environment, which the child inherits because no environment block is passed.
std::unique_ptr<Run> start(const Installation &installation, const std::wstring &arguments)
{
    auto run = std::make_unique<Run>();
    run->installation = installation;
    SetEnvironmentVariableW(L"BRISKO_ENGINE_LOG", installation.log.c_str());
    // The program path is quoted so that a folder with spaces stays one token. The arguments are
    // appended untouched, which leaves their splitting to the program under test. CreateProcessW
    // may write to this buffer, so it has to be a modifiable string.
    std::wstring commandLine = L"\"" + installation.folder + L"velmora.exe\"" + (arguments.empty() ? L"" : L" " + arguments);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, installation.folder.c_str(), &startup,
                        &run->process)) {
        CHECK(false, "velmora.exe could not be started: " + brisko::win32::errorText(GetLastError()));
        return nullptr;
    }
    return run;
}

// Starts the program at `dpi`, waits for its first frame, and checks how the window was made.
std::unique_ptr<Run> startShown(const std::wstring &name, DWORD dpi, const std::wstring &arguments = L"")
{
    // Has to be written before the start, so that the new process comes up with this scale: 96 is
    // 100 percent and 144 is 150 percent.
    setUserDword(L"Control Panel\\Desktop", L"LogPixels", dpi);
    auto run = start(install(name, true, true), arguments);
    if (!run)
        return nullptr;
    // The engine writes this line after the host's frame callback has returned, so by then the log
    // covers everything from engine creation to the showing of the window.
    if (!run->waitFor("after-frame-callback")) {
        // A process that is still running reports STILL_ACTIVE, 259, so that number in the failure
        // text means a hang and not an exit.
        DWORD code = STILL_ACTIVE;
        GetExitCodeProcess(run->process.hProcess, &code);
        std::string log;
        for (const std::string &line : run->log())
            log += "\n  " + line;
        CHECK(false, "the first frame was never drawn; exit code " + std::to_string(code) + ", calls:" + log);
        return nullptr;
    }
    return run;
}

// The normal end of a scenario: closes the window as a user would and checks the order of the
// teardown. The test engine logs view-destroy before engine-destroy, so the latter has to be the
// very last line.
void closeAndExpectExit0(Run &run)
{
    HWND window = run.window();
    CHECK(window, "no window of the host's class");
    // Posted and not sent, so this call returns at once and the waiting is done by exitCode with
    // its limit.
    PostMessageW(window, WM_CLOSE, 0, 0);
    const std::optional<DWORD> code = run.exitCode();
    CHECK(code && *code == 0, "exit code after close: " + (code ? std::to_string(*code) : std::string("still running")));
    const std::vector<std::string> log = run.log();
    CHECK(!log.empty() && log.back() == "engine-destroy", "the engine is torn down last: " + (log.empty() ? "" : log.back()));
    CHECK(linesStartingWith(log, "view-destroy").size() == 1, "the view is destroyed once");
}

// Checks the state of the window at two moments, just before and just after the host's frame
// callback, as the engine recorded it in the log.
void window(const std::wstring &name, DWORD dpi)
{
    setDarkApps(false);
    auto run = startShown(name, dpi);
    if (!run)
        return;
    const std::vector<std::string> log = run->log();
    const int scaled = int(dpi);
    // At 96 DPI the window starts at 10,10 and measures 1280 by 720, so its right and bottom edges
    // are 1290 and 730. At 144 DPI each number grows by 144 / 96, which gives 15,15,1935,1095.
    const std::string expected = std::to_string(10 * scaled / 96) + "," + std::to_string(10 * scaled / 96) + ","
        + std::to_string(1290 * scaled / 96) + "," + std::to_string(730 * scaled / 96);
    // Taking the first match cannot fail here: the engine logs this line before the
    // after-frame-callback line that startShown has waited for.
    const std::string frame = linesStartingWith(log, "frame ").at(0);
    CHECK(field(frame, "visible") == "0", "the window is hidden until the first frame: " + frame);
    CHECK(field(frame, "title") == "velmora", "title: " + frame);
    CHECK(field(frame, "rect") == expected, "window rectangle at " + std::to_string(dpi) + " DPI, expected " + expected + ": " + frame);
    CHECK(field(frame, "child") == "1", "the engine's view is a child of the window: " + frame);
    CHECK(field(frame, "view-shown") == "1", "the engine's view is shown in the window: " + frame);
    CHECK(!linesStartingWith(log, "view-focus").empty(), "the engine's view has the keyboard focus");
    CHECK(field(frame, "view") == field(frame, "client"), "the view fills the client area: " + frame);
    CHECK("view-create " + field(frame, "client") == linesStartingWith(log, "view-create").at(0),
          "the view is created for the client area");
    const std::string shown = linesStartingWith(log, "after-frame-callback").at(0);
    CHECK(field(shown, "visible") == "1", "the window is shown with the first frame: " + shown);

    std::vector<std::string> registered;
    // The prefix "register-plugin " is 16 characters long, so what remains is the bare plug-in
    // name.
    for (const std::string &line : linesStartingWith(log, "register-plugin "))
        registered.push_back(line.substr(16));
    // Compared as a whole list, so a missing, doubled or swapped registration fails. The test
    // engine hands out registrars only for names in its kKnownPlugins, so a new plug-in has to be
    // added there as well.
    const std::vector<std::string> order{"file_chooser", "firebase_core", "web_view", "gallery", "permissions",
                                         "bluetooth_printer", "usb_printer", "link_opening",
                                         "notifications", "installer_check"};
    CHECK(registered == order, "plug-ins registered in order");
    closeAndExpectExit0(*run);
}

// Has to give the same lowercase digits as the engine's own hex function, because the results are
// compared as text. The unsigned char keeps a byte such as 0xE0 from being sign-extended, so it
// prints as e0.
std::string hex(const std::string &bytes)
{
    std::string out;
    char digits[3];
    for (unsigned char c : bytes) {
        std::snprintf(digits, sizeof digits, "%02x", c);
        out += digits;
    }
    return out;
}

void arguments()
{
    // Split by the system's rules: quotes group, backslashes before a quote escape it, a lone
    // surrogate is not UTF-16 and reaches the engine as "".
    auto run = startShown(L"arguments", 96, L"alpha \"b c\" \u0EA5\u0EB2\u0EA7 \xD800x d\\\"e last");
    if (!run)
        return;
    const std::vector<std::string> lines = linesStartingWith(run->log(), "argument ");
    const std::vector<std::string> expected{"alpha", "b c", "\u0EA5\u0EB2\u0EA7", "", "d\"e", "last"};
    CHECK(lines.size() == expected.size(), "argument count " + std::to_string(lines.size()));
    // The engine logs the index and the bytes in hex, so "b c" appears as "argument 1 622063" and
    // the empty argument as "argument 3 " with nothing after the space. The bound on both sizes
    // keeps a wrong count from reading past either list.
    for (size_t i = 0; i < expected.size() && i < lines.size(); ++i)
        CHECK(lines[i] == "argument " + std::to_string(i) + " " + hex(expected[i]), "argument " + std::to_string(i) + ": " + lines[i]);
    closeAndExpectExit0(*run);
}

// The calls recorded for attribute 20 in the order they were made; the scenarios expect 1 for a
// dark title bar and 0 for a light one.
std::vector<std::string> themeCalls(const Run &run)
{
    return linesStartingWith(run.log(), "dwm-attribute 20 ");
}

// Sends a message the way the system broadcasts it and waits until the window has handled it.
LRESULT deliver(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    // Stays 0 when the window does not answer in time, so a hung program fails the check that
    // follows instead of blocking the test. Because the call returns only after the message was
    // handled, callers can read the log at once without polling.
    DWORD_PTR result = 0;
    SendMessageTimeoutW(window, message, wparam, lparam, SMTO_ABORTIFHUNG, kWaitMilliseconds, &result);
    return LRESULT(result);
}

// Each step changes the registry first and then sends a message, since the message is what makes
// the program read the setting again. The expected list grows by one entry per step: 1, then 0,
// then 1.
void theme()
{
    setDarkApps(true);
    auto run = startShown(L"theme", 96);
    if (!run)
        return;
    CHECK(themeCalls(*run) == std::vector<std::string>{"dwm-attribute 20 1"}, "dark title bar at start");

    setDarkApps(false);
    // WM_SETTINGCHANGE is a system message, so Windows copies the string behind the LPARAM into
    // the receiving process.
    deliver(run->window(), WM_SETTINGCHANGE, 0, reinterpret_cast<LPARAM>(L"ImmersiveColorSet"));
    CHECK(themeCalls(*run) == (std::vector<std::string>{"dwm-attribute 20 1", "dwm-attribute 20 0"}), "light after the mode switch");

    setDarkApps(true);
    deliver(run->window(), WM_DWMCOLORIZATIONCOLORCHANGED, 0, 0);
    CHECK(themeCalls(*run).size() == 3 && themeCalls(*run).back() == "dwm-attribute 20 1", "dark after a colourisation change");

    // The same message with another area name; the count has to stay at 3.
    deliver(run->window(), WM_SETTINGCHANGE, 0, reinterpret_cast<LPARAM>(L"Environment"));
    CHECK(themeCalls(*run).size() == 3, "other settings changes leave the title bar alone");
    closeAndExpectExit0(*run);
}

// Covers the start and both messages that lead to an update in the theme scenario. With the entry
// deleted, none of them may produce a call.
void themeAbsent()
{
    setDarkApps(std::nullopt);
    auto run = startShown(L"theme-absent", 96);
    if (!run)
        return;
    deliver(run->window(), WM_SETTINGCHANGE, 0, reinterpret_cast<LPARAM>(L"ImmersiveColorSet"));
    deliver(run->window(), WM_DWMCOLORIZATIONCOLORCHANGED, 0, 0);
    CHECK(themeCalls(*run).empty(), "the title bar is left unchanged without the setting");
    closeAndExpectExit0(*run);
}

void messages()
{
    // The child gets its own copy of the environment when it is created. The variable is therefore
    // set before the start and can be removed right after it, even when the start failed.
    SetEnvironmentVariableW(L"BRISKO_TEST_ENGINE_HANDLED", std::to_wstring(kEngineHandledMessage).c_str());
    auto run = startShown(L"messages", 96);
    SetEnvironmentVariableW(L"BRISKO_TEST_ENGINE_HANDLED", nullptr);
    if (!run)
        return;
    deliver(run->window(), WM_FONTCHANGE, 0, 0);
    CHECK(linesStartingWith(run->log(), "reload-system-fonts").size() == 1, "fonts reloaded after a font change");
    // 42 is the fixed result of the test engine, so it can only arrive here if the host asked the
    // engine first and passed its answer on.
    CHECK(deliver(run->window(), kEngineHandledMessage, 0, 0) == 42, "a message the engine handles returns the engine's result");
    closeAndExpectExit0(*run);
}

// Expects exit code 1 and no frame. Without data or library the engine is never created and the
// log ends with engine-create-failed. When only the view fails, the engine already exists, so the
// log ends with engine-destroy. It uses start and not startShown, because no first frame will
// come.
void fails(const std::wstring &name, bool withData, bool withLibrary, bool viewFails)
{
    SetEnvironmentVariableW(L"BRISKO_TEST_ENGINE_FAIL_VIEW", viewFails ? L"1" : nullptr);
    auto run = start(install(name, withData, withLibrary), L"");
    SetEnvironmentVariableW(L"BRISKO_TEST_ENGINE_FAIL_VIEW", nullptr);
    if (!run)
        return;
    const std::optional<DWORD> code = run->exitCode();
    CHECK(code && *code == 1, "exit code: " + (code ? std::to_string(*code) : std::string("still running (a message box?)")));
    const std::vector<std::string> log = run->log();
    CHECK(linesStartingWith(log, "frame").empty(), "nothing was shown");
    CHECK(!linesStartingWith(log, viewFails ? "view-create" : "engine-create-failed").empty(), "failed where expected");
    CHECK(log.empty() || log.back() == (viewFails ? "engine-destroy" : "engine-create-failed"), "nothing runs after the failure");
}

// Returns a copy, since VerQueryValueW only points into the info block; an absent entry gives an
// empty string.
std::wstring versionString(const std::vector<BYTE> &info, const wchar_t *name)
{
    wchar_t *value = nullptr;
    UINT length = 0;
    // 040904b0 names the string table for US English, 0409, in Unicode, 04b0.
    const std::wstring path = std::wstring(L"\\StringFileInfo\\040904b0\\") + name;
    if (!VerQueryValueW(info.data(), path.c_str(), reinterpret_cast<void **>(&value), &length) || !value)
        return {};
    return value;
}

// The icon, version and manifest are in the program file as Windows reads them.
void resources()
{
    const std::wstring program = programFolder() + L"..\\bin\\velmora.exe";
    // The size is 0 when the file has no version resource; the check below then stops before the
    // empty buffer is used.
    const DWORD size = GetFileVersionInfoSizeW(program.c_str(), nullptr);
    std::vector<BYTE> info(size);
    if (!CHECK(size && GetFileVersionInfoW(program.c_str(), 0, size, info.data()), "version resource"))
        return;
    CHECK(versionString(info, L"ProductName") == L"Brisko", "product name");
    CHECK(versionString(info, L"ProductVersion") == L"1.7.6+1", "product version");
    VS_FIXEDFILEINFO *fixed = nullptr;
    UINT length = 0;
    VerQueryValueW(info.data(), L"\\", reinterpret_cast<void **>(&fixed), &length);
    // MAKELONG takes the low word first, so MAKELONG(7, 1) is 1.7 and MAKELONG(1, 6) is 6.1. The
    // build number after the plus sign in 1.7.6+1 becomes the fourth part.
    CHECK(fixed && fixed->dwProductVersionMS == MAKELONG(7, 1) && fixed->dwProductVersionLS == MAKELONG(1, 6), "numeric version 1.7.6.1");

    // Mapped as data only, so none of the program's code runs and its DLLs are not loaded.
    HMODULE module = LoadLibraryExW(program.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    if (!CHECK(module, "program loads as resources"))
        return;
    CHECK(FindResourceW(module, MAKEINTRESOURCEW(101), MAKEINTRESOURCEW(14)), "group icon 101"); // RT_GROUP_ICON
    HRSRC manifest = FindResourceW(module, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24));        // RT_MANIFEST
    // A resource is not closed by a null character, so its length comes from SizeofResource. The
    // text is copied because the bytes belong to the module. A missing manifest gives an empty
    // text, which fails the three checks below.
    const std::string text = manifest ? std::string(static_cast<const char *>(LockResource(LoadResource(module, manifest))),
                                                    SizeofResource(module, manifest))
                                      : std::string();
    CHECK(text.find("level=\"asInvoker\"") != std::string::npos, "runs as the invoking user");
    CHECK(text.find(">PerMonitorV2<") != std::string::npos, "per-monitor DPI awareness v2");
    CHECK(text.find("{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}") != std::string::npos, "Windows 10 supported");
    FreeLibrary(module);
}

} // namespace

int wmain(int argc, wchar_t **argv)
{
    // The recording dwmapi.dll beside the program replaces Wine's own for velmora.exe only.
    HKEY overrides = nullptr;
    RegCreateKeyExW(HKEY_CURRENT_USER, L"Software\\Wine\\AppDefaults\\velmora.exe\\DllOverrides", 0, nullptr, 0, KEY_SET_VALUE, nullptr,
                    &overrides, nullptr);
    const wchar_t nativeFirst[] = L"native,builtin";
    // The size is in bytes and includes the closing null that a REG_SZ value should have: 15
    // characters of 2 bytes make 30.
    RegSetValueExW(overrides, L"dwmapi", 0, REG_SZ, reinterpret_cast<const BYTE *>(nativeFirst), sizeof nativeFirst);
    RegCloseKey(overrides);

    // Each name also names the scenario's run folder. The registry values are shared by the whole
    // user account, so scenarios running side by side would change each other's settings.
    const std::map<std::wstring, std::function<void()>> scenarios{
        {L"window-96dpi", [] { window(L"window-96dpi", 96); }},
        {L"window-144dpi", [] { window(L"window-144dpi", 144); }},
        {L"arguments", arguments},
        {L"theme", theme},
        {L"theme-absent", themeAbsent},
        {L"messages", messages},
        {L"missing-data", [] { fails(L"missing-data", false, false, false); }},
        {L"missing-library", [] { fails(L"missing-library", true, false, false); }},
        {L"view-fails", [] { fails(L"view-fails", true, true, true); }},
        {L"resources", resources},
    };
    const auto scenario = argc == 2 ? scenarios.find(argv[1]) : scenarios.end();
    if (scenario == scenarios.end()) {
        std::fprintf(stderr, "usage: host_test <scenario>\n");
        return 2;
    }
    scenario->second();
    // The setting outlives this process, so the 144 DPI scenario would otherwise leave its scale
    // to whatever runs next.
    setUserDword(L"Control Panel\\Desktop", L"LogPixels", 96);
    return g_failures;
}
