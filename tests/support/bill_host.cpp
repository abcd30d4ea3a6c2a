/*
 * Lays the bill's QML layout over a window, with no shipment list around it, and can start a whole
 * program for it to sit in. BillProgram signs in, creates the window and then builds a BillHost,
 * which makes a screen, a printer on that screen and the QML item. When the window or the item
 * cannot be made, the matching pointer stays null, so callers have to check it.
 */
#include "bill_host.h"

#include "test_app.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>

BillHost::BillHost(TestApp &t, QQmlEngine &engine, QQuickWindow &window)
    : QObject(&window)
    , m_screen(new Screen(t.app->context(), this))
    , m_printer(new BillPrinter(*m_screen))
{
    QQmlComponent component(&engine, QUrl(QStringLiteral("qrc:/qt/qml/Brisko/tracking/PrintBillTracking.qml")));
    QObject *object = component.createWithInitialProperties({{QStringLiteral("bill"), QVariant::fromValue<QObject *>(m_printer->bill())},
                                                             {QStringLiteral("windowWidth"), window.width()}});
    m_item = qobject_cast<QQuickItem *>(object);
    if (!m_item) {
        qWarning("%s", qPrintable(component.errorString()));
        // Frees an object that was created but is not a QQuickItem; deleting null is harmless.
        delete object;
        return;
    }
    m_item->setParentItem(window.contentItem());
    m_item->setZ(1000); // over the program's screens, so a picture of the window shows it
}

BillHost::~BillHost()
{
    // The window's content is only the visual parent and does not own the item. The QPointer is
    // null if the item has already gone.
    delete m_item.data();
}

QJsonObject BillHost::record(const QString &payOption, const QJsonValue &payShipping, const QJsonValue &salePrice, const QString &paymentCode)
{
    return QJsonObject{
        {QStringLiteral("id"), 42},
        {QStringLiteral("payment_code"), paymentCode},
        {QStringLiteral("company_logistic"), QStringLiteral("ອານຸສິດ")},
        {QStringLiteral("client_name"), QStringLiteral("ນາງ ສົມພອນ ພົມມະວົງ")},
        {QStringLiteral("client_phone"), QStringLiteral("02099887766")},
        {QStringLiteral("client_address"), QStringLiteral("ສາຂາ ໂພນຕ້ອງ, ນະຄອນຫຼວງວຽງຈັນ")},
        {QStringLiteral("pay_hipping"), payShipping},
        {QStringLiteral("pay_option"), payOption},
        {QStringLiteral("sale_price"), salePrice},
        {QStringLiteral("product_detail"), QStringLiteral("ເສື້ອຢືດ 2 ໂຕ")},
    };
}

BillProgram::BillProgram(QSize windowSize, const QJsonObject &user, UsbPrinter *usbPrinter)
{
    t.signIn(user);
    // Replaced before the window is created, so that everything set up with it already finds this
    // printer.
    if (usbPrinter)
        t.app->context().platform.usbPrinter = usbPrinter;
    window = t.app->createWindow(engine);
    if (!window)
        return;
    window->resize(windowSize);
    host = new BillHost(t, engine, *window);
}

BillProgram::~BillProgram()
{
    // Goes first, while the window, the program and the engine still exist.
    delete host;
}
