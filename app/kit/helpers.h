#pragma once

#include <QCoroTask>
#include <QString>

class AppContext;

// The shared helpers that act on the screen or the machine: the alert, WhatsApp and link
// opening, the Bluetooth permission request and the web view's cookie reset.
namespace Helpers {

QCoro::Task<> showAlert(AppContext &context);
QCoro::Task<> openWhatsApp(AppContext &context, QString phone, QString text);
QCoro::Task<> openExternal(AppContext &context, QString url);
QCoro::Task<bool> requestBluetoothPermissions(AppContext &context);
// Deletes every cookie of the embedded web view and waits; nothing on a machine without one.
QCoro::Task<> clearAllCacheWebView(AppContext &context);

} // namespace Helpers
