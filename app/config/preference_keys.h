#pragma once

#include <QString>

// The keys of the preference store, spelled as stored.
namespace PrefKeys {

inline const QString user = QStringLiteral("user");         // the signed-in user's record (JSON)
inline const QString apiKey = QStringLiteral("apiKey");     // the bearer token (protected)
inline const QString urlAPI = QStringLiteral("urlAPI");     // the chosen server address
inline const QString firebaseToken = QStringLiteral("firebase_token");
inline const QString orderNumber = QStringLiteral("order_number"); // online-order mode
inline const QString remember = QStringLiteral("remember");
inline const QString email = QStringLiteral("email");
inline const QString password = QStringLiteral("password"); // protected
inline const QString installationId = QStringLiteral("push_installation_id"); // the desktop push token
inline const QString connectedDevice = QStringLiteral("connected_device");
inline const QString printerOptionSelected = QStringLiteral("printerOptionSelected"); // "Bluetooth", "USB" or "Network": bills and receipts
inline const QString networkPrinterHost = QStringLiteral("network_printer_host");
inline const QString networkPrinterPort = QStringLiteral("network_printer_port");
inline const QString paperWidthBluetooth = QStringLiteral("paper_width_bluetooth"); // 58 or 80 (mm)
inline const QString paperWidthUsb = QStringLiteral("paper_width_usb");
inline const QString paperWidthNetwork = QStringLiteral("paper_width_network");

} // namespace PrefKeys
