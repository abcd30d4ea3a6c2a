#pragma once

#include "kit/screen.h"
#include "tracking/bill_printer.h"

#include <QJsonObject>
#include <QPointer>
#include <QQuickItem>

class QQmlEngine;
class QQuickWindow;
class TestApp;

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
