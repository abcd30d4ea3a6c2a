#pragma once

#include "records/route_args.h"
#include "kit/screen.h"
#include "kit/shop_printer.h"
#include "core/platform.h"
#include "product/cart.h"

#include <QtQml/qqmlregistration.h>
#include <QCoroTask>
#include <QJsonObject>
#include <QPointer>
#include <QQuickItem>
#include <QVariantList>

// The receipt after a sale: the visible copy, and a larger, bolder printable copy laid out off
// screen as wide as the paper of the shop's printer (576 dots for 80 mm, 384 for 58 mm),
// captured as a picture and printed on the channel of the settings (kit/shop_printer.h).
// Offers printing, the next sale and the shipment form.
class Receipt : public Screen
{
    Q_OBJECT
    QML_NAMED_ELEMENT(ReceiptState)
    QML_UNCREATABLE("made by the program")
    Q_PROPERTY(QString shopName READ shopName NOTIFY changed)
    Q_PROPERTY(QString phone READ phone NOTIFY changed)
    Q_PROPERTY(QString logoSource READ logoSource NOTIFY changed)
    Q_PROPERTY(QString date READ date NOTIFY changed)
    Q_PROPERTY(QString time READ time NOTIFY changed)
    Q_PROPERTY(QString paymentCode READ paymentCode NOTIFY changed)
    Q_PROPERTY(bool waiting READ waiting NOTIFY changed)
    Q_PROPERTY(QString waitingText READ waitingText CONSTANT)
    Q_PROPERTY(QVariantList items READ items CONSTANT)
    Q_PROPERTY(QVariantList summary READ summary CONSTANT)
    Q_PROPERTY(int paperWidth READ paperWidth CONSTANT)
public:
    using Sale = RouteArgs::Receipt;
    using Args = Sale;

    Receipt(AppContext &context, Sale sale, QObject *parent = nullptr);

    void initState() override;

    QString shopName() const;
    QString phone() const;
    QString logoSource() const { return m_logoSource; }
    QString date() const;
    QString time() const;
    QString paymentCode() const { return m_sale.paymentCode; }
    // Made while the server could not be reached: the sale waits in the outbox, and the receipt
    // says so until the server has recorded it (then it shows the sale's number).
    bool waiting() const { return m_sale.waitingId > 0; }
    static QString waitingText() { return QStringLiteral("ລໍຖ້າສົ່ງຂໍ້ມູນ"); }
    // The item lines: name, quantity and amount texts.
    QVariantList items() const;
    // The five totals lines: label, amount text and colour.
    QVariantList summary() const;
    // The printers of the chosen channel and the sheet that lists them.
    PrinterChooser *chooser() const { return m_printer->chooser(m_printer->channel()); }
    ShopPrinter &printer() const { return *m_printer; }
    // Dots across the paper of the chosen printer: the printable copy is laid out this wide.
    int paperWidth() const;
    const Sale &sale() const { return m_sale; }

    void getUser();
    // With Bluetooth chosen, reads the paired printers and the connected one; a refused
    // permission does not stop that.
    QCoro::Task<> initBluetooth();
    // True once the printer took the whole receipt.
    QCoro::Task<bool> printReceipt();
    // The printable copy's picture at one pixel per logical pixel; null when there is none.
    QCoro::Task<QImage> capturePrintable();

    // The printable copy, handed over by the layout once it exists.
    Q_INVOKABLE void setPrintable(QQuickItem *item);
    Q_INVOKABLE void print();
    Q_INVOKABLE void nextSale();
    Q_INVOKABLE void delivery();

Q_SIGNALS:
    void changed();

private:
    Sale m_sale;
    QJsonObject m_user;
    QString m_logoSource;
    ShopPrinter *m_printer;
    QPointer<QQuickItem> m_printable;
};
