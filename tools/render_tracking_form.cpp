// The shipment form's pictures: a new parcel with its validation messages, an edited parcel,
// the address suggestions open, and a save whose answer was lost.
#include "quick_helpers.h"
#include "render_shots.h"
#include "test_app.h"

#include "tracking/form_tracking.h"

#include <QJsonArray>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Wraps each address in an object with the single key client_address, the form in which open() has
// the test server answer.
QJsonArray addresses()
{
    QJsonArray list;
    for (const QString &address : {u"ສາຂາ ໂພນທັນ, ບ້ານ ໂພນທັນ, ເມືອງ ໄຊເສດຖາ, ນະຄອນຫຼວງວຽງຈັນ"_s, u"ສາຂາ ດົງໂດກ, ບ້ານ ດົງໂດກ, ເມືອງ ໄຊທານີ, ນະຄອນຫຼວງວຽງຈັນ"_s,
                                   u"ສາຂາ ໂພນສະຫວັນ, ເມືອງ ແປກ, ແຂວງ ຊຽງຂວາງ"_s, u"ສາຂາ ປາກເຊ, ບ້ານ ໃໝ່, ແຂວງ ຈຳປາສັກ"_s})
        list.append(QJsonObject{{u"client_address"_s, address}});
    return list;
}

// Route arguments for a new parcel: the values are text, the amount included, under camel-case
// keys, unlike the snake-case record that editing() passes.
QVariantMap fromSale()
{
    return {{u"productDetail"_s, u"ນ້ຳດື່ມ ຫົວເສືອ 1.5 ລິດ, ກາເຟ ດາວເຮືອງ ແບບຖົງ ລົດຊາດເຂັ້ມຂຸ້ນ ພິເສດ, ເສື້ອຢືດ ຂະໜາດ XL"_s},
            {u"amount"_s, u"1250037000"_s},
            {u"paymentCode"_s, u"PAY-20240501-0042"_s}};
}

// Signs in, scripts the address list, opens the route and waits, so that callers start with the
// suggestions loaded. The top screen must be a FormTracking, since the wait reads from the result
// of the cast.
FormTracking *open(TestApp &t, const QVariantMap &args)
{
    t.signIn();
    t.server.onJson("GET", u"/tracking/address"_s, 200, addresses());
    t.nav().replaceAllWith(u"FormTracking"_s, args);
    auto *form = qobject_cast<FormTracking *>(t.nav().topScreen()->screen());
    // Runs the event loop until the addresses have arrived, for 5 seconds at most; the form is
    // returned in either case.
    QTest::qWaitFor([form] { return !form->addresses().isEmpty(); }, 5000);
    return form;
}

// Besides the sale's values only the phone is filled in, so save() meets a form whose client name,
// logistic choice and address were not set here.
void newWithMessages(TestApp &t, QQuickWindow &)
{
    FormTracking *form = open(t, fromSale());
    form->setClientPhone(u"02055551234"_s);
    form->save();
}

// With no arguments the form receives no product detail, and save() runs before any field is set.
void noGoods(TestApp &t, QQuickWindow &)
{
    open(t, {})->save();
}

void editing(TestApp &t, QQuickWindow &)
{
    // The phone has no leading 0 here, while the functions that type one include it; sale_price
    // and pay_hipping are text, not a JSON number and boolean.
    const QJsonObject record{
        {u"id"_s, 42},
        {u"payment_code"_s, u"PAY-20240501-0042"_s},
        {u"product_detail"_s, u"ເສື້ອຢືດ ຂະໜາດ XL, ໝວກກັນກະທົບ"_s},
        {u"sale_price"_s, u"350000"_s},
        {u"client_name"_s, u"ນາງ ແກ້ວມະນີ ສີສຸວັນ"_s},
        {u"client_phone"_s, u"2055551234"_s},
        {u"client_address"_s, u"ສາຂາ ໂພນສະຫວັນ, ເມືອງ ແປກ, ແຂວງ ຊຽງຂວາງ"_s},
        {u"company_logistic"_s, u"ຮຸ່ງອາລູນ"_s},
        {u"date_order"_s, u"2024-05-01 14:30:00"_s},
        {u"pay_option"_s, u"ຈ່າຍເຄື່ອງຕົ້ນທາງ (ໂອນ)"_s},
        {u"pay_hipping"_s, u"true"_s},
        {u"tracking_status"_s, u"ແພັກເຄື່ອງແລ້ວ"_s},
        {u"tracking_number"_s, u"HAL-88412"_s},
    };
    open(t, {{u"record"_s, record.toVariantMap()}});
}

void suggestionsOpen(TestApp &t, QQuickWindow &)
{
    FormTracking *form = open(t, fromSale());
    form->setClientName(u"ທ້າວ ສົມພອນ"_s);
    form->setClientPhone(u"02099887766"_s);
    form->chooseLogistic(0);
    // Part of an address, found in the first two entries of addresses(); lostAnswer() picks a
    // whole entry instead.
    form->setClientAddress(u"ນະຄອນຫຼວງ"_s);
}

// Scrolls the form to its end, where the save button is.
void scrollToEnd(QQuickWindow &window)
{
    // Content 1400 high in a view 900 high scrolls to 500; content 700 high would give -200, which
    // qMax turns into 0.
    if (QQuickItem *scroll = findItem(window.contentItem(), u"formScroll"_s))
        scroll->setProperty("contentY", qMax(0.0, scroll->property("contentHeight").toReal() - scroll->height()));
}

void lostAnswer(TestApp &t, QQuickWindow &window)
{
    FormTracking *form = open(t, fromSale());
    // Scripted before save(), so that the request it sends meets the dropped connection.
    t.server.on("POST", u"/tracking/create"_s, ScriptedAnswer::drop());
    form->setClientName(u"ທ້າວ ສົມພອນ"_s);
    form->setClientPhone(u"02099887766"_s);
    form->chooseLogistic(2);
    form->pickAddress(u"ສາຂາ ປາກເຊ, ບ້ານ ໃໝ່, ແຂວງ ຈຳປາສັກ"_s);
    form->setShippingFeeAtDestination(true);
    form->save();
    QTest::qWaitFor([form] { return !form->saving(); }, 10000);
    settle(2300); // the error dialog closes after two seconds
    scrollToEnd(window);
}

QList<Shot> shots()
{
    using RenderShots::narrow;
    using RenderShots::wide;
    return {
        {u"tracking-form-errors"_s, wide, newWithMessages},
        {u"tracking-form-errors-narrow"_s, narrow, newWithMessages},
        {u"tracking-form-no-goods"_s, narrow, noGoods},
        {u"tracking-form-edit"_s, wide, editing},
        {u"tracking-form-edit-narrow"_s, narrow, editing},
        {u"tracking-form-suggestions"_s, wide, suggestionsOpen},
        {u"tracking-form-suggestions-narrow"_s, narrow, suggestionsOpen},
        {u"tracking-form-lost"_s, wide, lostAnswer},
        {u"tracking-form-lost-narrow"_s, narrow, lostAnswer},
    };
}

const RenderShots::Register reg(shots);

} // namespace
