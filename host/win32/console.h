#pragma once

// Connects the program's output to a console: the console of the command prompt that started it,
// or a new one when it runs under a debugger. Started from the desktop it stays without one.
void attachConsole();
