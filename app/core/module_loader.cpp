/*
 * Loads a module from the folder of the binary this code is linked into. The system names that
 * folder from the address of a function here, so neither the working directory nor a search path
 * decides which file is taken.
 */
#include "core/module_loader.h"

#include "core/console.h"

#include <QDir>
#include <QFileInfo>
#include <QLibrary>

#if defined(_WIN32)
#include <windows.h>
#else
#include <dlfcn.h>
#endif

namespace {

// The folder holding this library: the modules are installed beside it.
QString ownFolder()
{
#if defined(_WIN32)
    HMODULE module = nullptr;
    // The address picks the module, and its reference count stays as it was, so nothing has to be
    // released afterwards.
    if (!GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                            reinterpret_cast<LPCWSTR>(&ownFolder), &module))
        return {};
    wchar_t path[MAX_PATH];
    const DWORD length = GetModuleFileNameW(module, path, MAX_PATH);
    // A path that does not fit comes back cut to MAX_PATH characters, so that length counts as a
    // failure too.
    if (length == 0 || length >= MAX_PATH)
        return {};
    return QFileInfo(QString::fromWCharArray(path, int(length))).absolutePath();
#else
    Dl_info info{};
    if (dladdr(reinterpret_cast<void *>(&ownFolder), &info) == 0 || !info.dli_fname)
        return {};
    return QFileInfo(QString::fromLocal8Bit(info.dli_fname)).absolutePath();
#endif
}

} // namespace

void *ModuleLoader::resolve(const QString &baseName, const char *entryName, const QString &what)
{
    const QString folder = ownFolder();
    if (folder.isEmpty()) {
        console(what + QStringLiteral(" cannot be loaded: the program's folder is unknown."));
        return nullptr;
    }
#if defined(_WIN32)
    const QString file = baseName + QStringLiteral(".dll");
#else
    const QString file = baseName + QStringLiteral(".so");
#endif
    QLibrary library(QDir(folder).filePath(file));
    library.setLoadHints(QLibrary::PreventUnloadHint);
    // This also loads the library, so null covers both a file that will not load and a missing
    // entry.
    void *entry = reinterpret_cast<void *>(library.resolve(entryName));
    if (!entry)
        console(what + QStringLiteral(" cannot be loaded: ") + library.errorString());
    return entry;
}
