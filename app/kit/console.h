#pragma once

#include <QString>

// Diagnostics go to the console as single English lines without levels; never a log file.
void console(const QString &line);
