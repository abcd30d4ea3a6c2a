#pragma once

#include "kit/screen.h"
#include "tracking/bill_printer.h"

#include "test_app.h"

#include <QJsonObject>
#include <QQmlEngine>
#include <QSize>
#include <QPointer>
#include <QQuickItem>

class QQuickWindow;

// The parcel bill and its printer as the shipment list hosts them, without the list: a screen
// that owns the printer, and the bill's layout laid over the window's content. Owned by the
// window unless deleted before.
class BillHost : public QObject
{
public:
    BillHost(TestApp &t, QQmlEngine &engine, QQuickWindow &window);
    ~BillHost() override;

    BillPrinter &printer() { return *m_printer; }
    PrintBillTracking &bill() { return *m_printer->bill(); }
    // The bill's layout; null when it could not be made.
    QQuickItem *item() const { return m_item; }

    // A shipment record as the server sends it.
    static QJsonObject record(const QString &payOption, const QJsonValue &payShipping, const QJsonValue &salePrice,
                              const QString &paymentCode = QStringLiteral("PAY-20240501-0042"));

private:
    Screen *m_screen;
    BillPrinter *m_printer;
    QPointer<QQuickItem> m_item;
};

// A whole program with its window (1280 by 720 unless told) and the bill laid over it, signed
// in as `user`; `usbPrinter`, when given, replaces the fake USB printer.
struct BillProgram
{
    explicit BillProgram(QSize windowSize = QSize(1280, 720), const QJsonObject &user = TestApp::defaultUser(), UsbPrinter *usbPrinter = nullptr);
    ~BillProgram();

    QQmlEngine engine; // outlives the program and its window
    TestApp t;
    QQuickWindow *window = nullptr;
    BillHost *host = nullptr;
};
