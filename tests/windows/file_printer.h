#pragma once

#include <string>

// A printer in Wine's spooler whose port is a Unix file: what the spooler hands to the port, a
// real USB printer would have received.

// Installs the printer `name` with Wine's built-in driver, its port the Unix file `path`
// (replacing a printer of that name).
bool addFilePrinter(const std::string &name, const std::string &path);
void removePrinter(const std::string &name);
