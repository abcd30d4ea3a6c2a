#pragma once

#include <QString>
#include <QtGlobal>

class QMessageLogContext;

// Catches the faults of the layouts, which QML only reports on the console: a call into C++
// that does not resolve ("is not a function"), a TypeError or ReferenceError, a value that
// cannot be assigned, a binding loop, a component that fails to load. Installed over the
// message handler in place (QtTest's, or the default one), it passes every message on and,
// for such a fault, fails the running test, naming the layout's file and line; outside a test
// (the screen renderer) it counts the faults, so that the run can end with an error.
namespace QmlWarningNet {

// True for a message that reports a fault of a layout.
bool isQmlFault(QtMsgType type, const QMessageLogContext &context, const QString &message);
// Installs the net once for the rest of the process; calling it again does nothing.
void install();
// The faults seen so far outside a test function.
int faultsOutsideTests();

} // namespace QmlWarningNet
