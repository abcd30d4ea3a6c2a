/*
 * Shows the outbox's entries as rows and passes the owner's decisions back to it. The screen keeps
 * no copy: rows() and sending() ask the outbox on each call, and its changed signal is passed on
 * as the screen's own so that the bindings read again.
 */
#include "product/waiting_sales.h"

#include "config/config.h"
#include "core/detached.h"
#include "kit/app_context.h"
#include "kit/dialogs.h"
#include "kit/navigator.h"
#include "services/services.h"

#include <QPointer>

WaitingSales::WaitingSales(AppContext &context, QObject *parent) : Screen(context, parent)
{
    QObject::connect(&context.services->outbox, &Outbox::changed, this, &WaitingSales::changed);
}

QVariantList WaitingSales::rows() const
{
    QVariantList rows;
    for (const LocalStore::Entry &entry : services().outbox.entries()) {
        // The refusal text alone decides the state: an empty one means the sale is still waiting.
        const bool refused = !entry.refusal.isEmpty();
        rows << QVariantMap{
            {QStringLiteral("id"), entry.id},
            {QStringLiteral("timeText"), QString(QStringLiteral("ເວລາ: ") + entry.madeAt.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")))},
            {QStringLiteral("totalText"), QString(QStringLiteral("ລວມ: ") + Config::currencyFormat(double(entry.total)) + QStringLiteral(" ກີບ"))},
            {QStringLiteral("refused"), refused},
            {QStringLiteral("reasonText"), refused ? QString(QStringLiteral("ເຊີບເວີບໍ່ຮັບ: ") + entry.refusal) : QStringLiteral("ລໍຖ້າສົ່ງຂໍ້ມູນ")},
        };
    }
    return rows;
}

bool WaitingSales::sending() const
{
    return services().outbox.sending();
}

void WaitingSales::sendAgain(qint64 id)
{
    startDetached(services().outbox.sendAgain(id), "waiting sale");
}

void WaitingSales::discard(qint64 id)
{
    startDetached(confirmDiscard(id), "waiting sale");
}

QCoro::Task<> WaitingSales::confirmDiscard(qint64 id)
{
    // The screen can be destroyed while the question is open, so it is tested before services() is
    // used.
    QPointer<WaitingSales> self(this);
    auto *content = new DialogContent;
    content->title = QStringLiteral("ແຈ້ງເຕືອນ");
    content->text = QStringLiteral("ທ່ານຕ້ອງການລຶບການຂາຍນີ້ແທ້ບໍ? ມັນຈະບໍ່ຖືກບັນທຶກໃນເຊີບເວີ.");
    content->buttons = QStringList{QStringLiteral("ຍົກເລີກ"), QStringLiteral("ລຶບ")};
    // Colours go with the buttons by position, so both lists must keep the same order.
    content->buttonColors = QVariantList{QColor(0xFF2196F3), QColor(0xFFF44336)};
    const QVariant answer = co_await navigator().open(Dialogs::make(QStringLiteral("DiscardSaleDialog"), content, true));
    // Only 1, the position of "ລຶບ", discards. The validity test covers a dialog closed without an
    // answer. Reordering the buttons means changing this number.
    if (!self || !answer.isValid() || answer.toInt() != 1)
        co_return;
    services().outbox.discard(id);
}

void WaitingSales::back()
{
    closeSelf();
}
