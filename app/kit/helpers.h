#pragma once

#include <QCoroTask>
#include <QString>

class AppContext;

// The shared helpers that act on the screen or the machine: the alert, WhatsApp and link
// opening, and the Bluetooth permission request.
namespace Helpers {

QCoro::Task<> showAlert(AppContext &context);
QCoro::Task<> openWhatsApp(AppContext &context, QString phone, QString text);
QCoro::Task<> openExternal(AppContext &context, QString url);
QCoro::Task<bool> requestBluetoothPermissions(AppContext &context);

} // namespace Helpers
