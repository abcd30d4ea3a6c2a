#pragma once

#include <QString>
#include <functional>

// Diagnostics go to the console as single English lines without levels; never a log file.
void console(const QString &line);

// Where console lines go instead of standard error (tests read them); empty restores it.
void setConsoleSink(std::function<void(const QString &)> sink);
