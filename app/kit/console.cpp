/*
 * Writes UTF-8 to stderr and flushes at once, with newlines flattened so one call makes one line.
 */
#include "kit/console.h"

#include <cstdio>

void console(const QString &line)
{
    QByteArray bytes = line.toUtf8();
    bytes.replace('\n', ' ');
    std::fprintf(stderr, "%s\n", bytes.constData());
    std::fflush(stderr);
}
