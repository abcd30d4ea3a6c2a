#pragma once

#include <QString>

// Parts of the program that only some runs need (a browser engine, a print service's client
// library) are modules beside the program's libraries, loaded the first time they are needed so
// that the start-up does not load them or what they link.
namespace ModuleLoader {

// The entry `entryName` of the module `baseName` ("web_view_engine": web_view_engine.so, or .dll
// on Windows) in the folder that holds the program's core library; nullptr, after one console
// line naming `what` and the reason, when it cannot be loaded. A loaded module stays loaded for
// the rest of the process. Safe to call from any thread.
void *resolve(const QString &baseName, const char *entryName, const QString &what);

// The table of operations that the entry `entryName` of the module `baseName` hands out (an entry
// `const Table *entry()`), looked up once, on the first call; nullptr, after resolve's console
// line, when the module cannot be loaded. Safe to call from any thread.
template<class Table>
const Table *operations(const QString &baseName, const char *entryName, const QString &what)
{
    static const Table *s_table = [&] {
        const auto entry = reinterpret_cast<const Table *(*)()>(resolve(baseName, entryName, what));
        return entry ? entry() : nullptr;
    }();
    return s_table;
}

} // namespace ModuleLoader
