/*
 * Runs the online order screen, from loading the list to creating, copying, sharing, selling and
 * deleting orders. Handlers that take a row check it first, and longer work goes to detached
 * coroutines, which keep a weak pointer to the screen and test it after waiting, because the
 * screen may be closed meanwhile. Creating and deleting both end by loading the whole list again,
 * so rows are not patched by hand. The user record read at the start decides whether a platform is
 * asked for before an order is created.
 */
#include "product/list_order.h"

#include "config/config.h"
#include "config/deployment.h"
#include "config/preference_keys.h"
#include "config/preferences.h"
#include "core/detached.h"
#include "kit/app_context.h"
#include "kit/dialogs.h"
#include "kit/helpers.h"
#include "kit/navigator.h"
#include "kit/notifier.h"
#include "kit/route_names.h"
#include "product/platform_dialog.h"
#include "product/pos.h"
#include "services/services.h"
#include "services/session.h"

#include <QPointer>

using namespace std::chrono_literals;

namespace {

// The text put on the clipboard for an order.
QString orderClipboardText(const QString &orderNumber)
{
    return QStringLiteral("ລະຫັດສັ່ງຊື້ຂອງລູກຄ້າ: ") + orderNumber;
}

// The bar that confirms the copy.
void showOrderCopied(Notifier &notifier)
{
    auto *bar = new MessageBar;
    bar->title = QStringLiteral("ສຳເລັດ");
    bar->text = QStringLiteral("Copy ລະຫັດສັ່ງຊື້ແລ້ວ");
    bar->icon = QStringLiteral("done_all");
    bar->background = QColor(0xFF1B5E20);
    bar->top = true;
    notifier.messageBar(bar, 2s);
}

// The dialog of a new order: it stays until its copy button is pressed, which copies the
// order's text and confirms it.
QCoro::Task<> showOrderCreated(QPointer<AppContext> context, QString orderNumber)
{
    // Both pointers are weak because the dialog can stay open for any length of time and keeps
    // neither object alive.
    QPointer<Notifier> notifier(context->notifier);
    auto *content = new DialogContent;
    content->icon = QStringLiteral("check_circle");
    content->iconColor = QColor(0xFF4CAF50);
    content->title = QStringLiteral("ສ້າງການສັ່ງຊື້ແລ້ວ");
    // The number itself, so that it can be read out or checked before it is copied.
    content->highlight = QStringLiteral("ລະຫັດສັ່ງຊື້: ") + orderNumber;
    content->text = QStringLiteral("ທ່ານ ຕ້ອງ Copy ລະຫັດສັ່ງຊື້ສົ່ງໃຫ້ລູກຄ້າເພື່ອຢຶນຢັນໂອເດິລະຄ້າບໍ່ຕົກຄ້າງ ຫຼື ເພຶ່ອຊອກລູກຄ້າງ່າຍຂຶ້ນ");
    content->textAlignLeft = true;
    content->buttons = {QStringLiteral("Copy ລະຫັດສັ່ງຊື້")};
    content->buttonIcons = {QStringLiteral("content_copy")};
    content->primaryButton = 0;
    co_await notifier->ask(Dialogs::make(QStringLiteral("OrderCreatedDialog"), content, false));
    if (!notifier || !context)
        co_return;
    if (Clipboard *clipboard = context->platform.clipboard)
        clipboard->setText(orderClipboardText(orderNumber));
    showOrderCopied(*notifier);
}

} // namespace


ListOrder::ListOrder(AppContext &context, QObject *parent) : Screen(context, parent) { }

void ListOrder::initState()
{
    // Read first and without waiting, so platformText() has its answer before the add button can
    // be pressed.
    getUser();
    startDetached(listDataOrder(), "order list");
}

void ListOrder::getUser()
{
    m_user = Session::record(preferences());
}

QString ListOrder::platformText() const
{
    // A missing key, a null or anything else that is not a string gives an empty text, which
    // addOrder() takes to mean that there is no platform to choose.
    const QJsonValue platforms = m_user.value(QStringLiteral("platform_order"));
    return platforms.isString() ? platforms.toString() : QString();
}

QCoro::Task<> ListOrder::listDataOrder()
{
    QPointer<ListOrder> self(this);
    const QJsonArray orders = co_await services().product.listOrder();
    if (!self)
        co_return;
    // The answer replaces every row. m_loading starts true and is not raised again, so a later
    // reload leaves the old rows in the model until the new ones arrive.
    m_orders.setOrders(orders);
    m_loading = false;
    Q_EMIT changed();
}

QCoro::Task<> ListOrder::createOrder()
{
    QPointer<ListOrder> self(this);
    if (m_busy)
        co_return;
    // Set before the first wait, so a second press returns above. It stays set through the reload
    // further down.
    m_busy = true;
    Q_EMIT changed();
    // Until it succeeds, the same order keeps its key: pressing again after a lost answer
    // cannot make a second order.
    const QString key = m_orderKey.forRequest(m_chosenPlatform.toUtf8());
    // Held apart from the screen, so that the number of a new order is still shown when the screen
    // was closed during the request.
    QPointer<AppContext> context(&this->context());
    const QJsonObject answer = co_await services().product.createOrder(m_chosenPlatform, key);
    if (!answer.isEmpty()) {
        // The notice stays until its copy button is pressed; the list does not wait for it.
        const QString orderNumber = OrderRecord(answer).orderNumber();
        if (context)
            startDetached(showOrderCreated(context, orderNumber), "order created");
    }
    if (!self)
        co_return;
    if (!answer.isEmpty()) {
        // An empty answer skips this and keeps the key for the next try. After a success, a fresh
        // key lets a second order for the same platform count as a new one.
        m_orderKey.renew();
        co_await listDataOrder();
        if (!self)
            co_return;
    }
    // The chosen platform stays chosen for the next order.
    m_busy = false;
    Q_EMIT changed();
}

QCoro::Task<> ListOrder::_showDialogInputPlatformOrder(QString platformText)
{
    QPointer<ListOrder> self(this);
    auto *dialog = new PlatformDialog(navigator(), PlatformDialog::split(platformText), m_chosenPlatform);
    auto *route = new Route(QStringLiteral("PlatformDialog"), Route::Kind::Dialog, dialog, QUrl(QStringLiteral("qrc:/qt/qml/Brisko/product/PlatformDialog.qml")), false);
    const QVariant chosen = co_await navigator().open(route);
    if (!self)
        co_return;
    // Closing without a choice also forgets the earlier one, and no order is made.
    if (chosen.isNull()) {
        m_chosenPlatform.clear();
        co_return;
    }
    // Stored first because createOrder() reads it for both the request and its key.
    m_chosenPlatform = chosen.toString();
    co_await createOrder();
}

QString ListOrder::pageAddress(Page page)
{
    switch (page) {
    case Facebook:
        return QStringLiteral(BRISKO_FACEBOOK_PAGE);
    case WhatsApp:
        return QStringLiteral(BRISKO_WHATSAPP_WEB);
    case TikTok:
        return QStringLiteral(BRISKO_TIKTOK_PAGE);
    }
    return {};
}

void ListOrder::addOrder()
{
    const QString platforms = platformText();
    if (!platforms.isEmpty())
        startDetached(_showDialogInputPlatformOrder(platforms), "platform choice");
    else
        startDetached(createOrder(), "order create");
}

void ListOrder::copyNumber(int row)
{
    if (Clipboard *clipboard = context().platform.clipboard)
        clipboard->setText(orderClipboardText(m_orders.order(row).orderNumber()));
}

void ListOrder::copyOrder(int row)
{
    if (row < 0 || row >= m_orders.count())
        return;
    copyNumber(row);
    showOrderCopied(*context().notifier);
}

void ListOrder::share(int row, int page)
{
    if (row < 0 || row >= m_orders.count() || page < Facebook || page > TikTok)
        return;
    copyNumber(row);
    startDetached(Helpers::openExternal(context(), pageAddress(Page(page))), "outside page");
}

void ListOrder::sell(int row)
{
    if (row < 0 || row >= m_orders.count())
        return;
    const QString number = m_orders.order(row).orderNumber();
    // Stored before the next screen is opened, so the number is already in the preferences when
    // that screen starts.
    preferences().setString(PrefKeys::orderNumber, number);
    navigator().pushNamed(RouteNames::Pos, Pos::Args{true, number}.toArgs());
}

void ListOrder::deleteOrder(int row)
{
    if (row < 0 || row >= m_orders.count())
        return;
    // The id is taken now, since a reload while the question is open could put another order in
    // this row.
    startDetached(confirmDelete(m_orders.order(row).id()), "order delete");
}

QCoro::Task<> ListOrder::confirmDelete(int orderId)
{
    QPointer<ListOrder> self(this);
    auto *spec = new DialogContent;
    spec->title = QStringLiteral("ແຈ້ງເຕືອນ");
    spec->text = QStringLiteral("ທ່ານຕ້ອງການລຶບລາຍການສັ່ງຊື້ນີ້ແທ້ບໍ?");
    // Order matters: the answer is the button's position, so 0 is cancel and 1 is delete, and the
    // test below lets only 1 through.
    spec->buttons = QStringList{QStringLiteral("ຍົກເລີກ"), QStringLiteral("ລຶບ")};
    spec->buttonColors = QVariantList{QColor(0xFF2196F3), QColor(0xFFF44336)};
    const QVariant answer = co_await navigator().open(Dialogs::make(QStringLiteral("DeleteOrderDialog"), spec, true));
    if (!self || !answer.isValid() || answer.toInt() != 1)
        co_return;
    QPointer<Notifier> notifier = context().notifier;
    // The request stands first in the condition, so the notifier is tested after the wait, during
    // which it may have gone.
    if (co_await services().product.deleteOrder(orderId) == 1 && notifier)
        notifier->success(QStringLiteral("ລາຍການສັ່ງຊື້ຖືກລຶບສຳເລັດແລ້ວ"), 14, Notifier::Then::CloseNotice, 1s);
    if (!self)
        co_return;
    co_await listDataOrder();
}

QVariantList ListOrder::sharePages() const
{
    auto page = [](Page value, const QString &image) { return QVariantMap{{QStringLiteral("page"), int(value)}, {QStringLiteral("image"), image}}; };
    return {
        page(Facebook, QStringLiteral("../assets/app/fb.png")),
        page(WhatsApp, QStringLiteral("../assets/app/whatsapp.png")),
        page(TikTok, QStringLiteral("../assets/app/tk.png")),
    };
}
