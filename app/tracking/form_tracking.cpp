/*
 * Holds one parcel's form and turns it into the request that saves it. The constructor takes
 * either a record to edit or the sale's goods, amount and code, and registers the field checks;
 * initState() must follow, since it fills the remaining fields and takes the snapshot
 * unsavedWork() compares with. save() runs the checks and its own refusals before it starts
 * _saveTracking(), which sends body() as an update when m_record is set and as a create otherwise.
 * The coroutines may outlive the form, so they hold a QPointer to it and test that after a wait
 * before touching members.
 */
#include "tracking/form_tracking.h"

#include "core/detached.h"
#include "kit/app_context.h"
#include "kit/date_text.h"
#include "kit/leave_guard.h"
#include "kit/lost_answer.h"
#include "kit/notifier.h"
#include "kit/route_names.h"
#include "kit/suggestions.h"
#include "records/record_field.h"
#include "services/services.h"
#include "services/session.h"

#include <QJsonArray>
#include <QPointer>

using namespace std::chrono_literals;

namespace {

// A field of an edited record that the server sends as text; anything else starts empty.
QString textOf(const QJsonObject &record, const QString &key)
{
    // Numbers are not converted: a "sale_price" of "50000" is kept, while the JSON number 50000
    // gives an empty text, as a missing key does.
    const QJsonValue value = record.value(key);
    return value.isString() ? value.toString() : QString();
}

// A value copied back from the record as it came; null when the record has none.
QJsonValue copied(const QJsonObject &record, const QString &key)
{
    // A missing key reads as Undefined, which JSON cannot express; Null keeps the key present in
    // the body.
    const QJsonValue value = record.value(key);
    return value.isUndefined() ? QJsonValue(QJsonValue::Null) : value;
}

} // namespace

FormTracking::FormTracking(AppContext &context, const Args &args, QObject *parent)
    : Screen(context, parent), m_record(args.record), m_paymentCode(args.paymentCode)
{
    // For an edit these two stay empty here, because _loadUpdateTrackingData() reads them from the
    // record.
    if (!m_record) {
        m_productDetail = args.productDetail;
        m_salePrice = args.amount;
    }
    // The checks hold functions, not values: they read the members when a check runs, long after
    // this constructor, where most fields are still empty.
    m_errors.required(QStringLiteral("productDetail"), [this] { return m_productDetail; }, QStringLiteral("ກະລຸນາປ້ອນຊື້ສີນຄ້າ"));
    m_errors.required(QStringLiteral("salePrice"), [this] { return m_salePrice; }, QStringLiteral("ກະລຸນາປ້ອນລາຄາສີນຄ້າ"));
    m_errors.required(QStringLiteral("clientName"), [this] { return m_clientName; }, QStringLiteral("ກະລຸນາປ້ອນຊື່ລູກຄ້າ"));
    m_errors.phone(QStringLiteral("clientPhone"), [this] { return m_clientPhone; }, QStringLiteral("ກະລຸນາປ້ອນເບິໂທລູກຄ້າ"));
    m_errors.required(QStringLiteral("companyLogistic"), [this] { return m_companyLogistic; }, QStringLiteral("ກະລຸນາເລືອກບໍລິສັດຂົນສົ່ງ"));
    m_errors.required(QStringLiteral("clientAddress"), [this] { return m_clientAddress; }, QStringLiteral("ກະລຸນາປ້ອນສາຂາ, ບ້ານ, ເມືອງ, ແຂວງ"));
    // Tests the converted date and not the typed text, so a date that cannot be read is reported
    // just like a missing one.
    m_errors.required(QStringLiteral("dateOrder"), [this] { return isoDateOrder(); }, QStringLiteral("ກະລຸນາປ້ອນວັນທີ"));
}

void FormTracking::initState()
{
    _loadUpdateTrackingData();
    // Taken after the fields are filled, so that the defaults of a new parcel or the values of an
    // edited one do not count as unsaved work.
    m_opened = fieldValues();
    startDetached(_loadAddressList(), "shipment addresses");
}

QStringList FormTracking::fieldValues() const
{
    return {m_clientName, m_clientPhone, m_clientAddress, m_companyLogistic, m_payOption, m_payHipping};
}

QString FormTracking::unsavedWork() const
{
    // Compares the texts themselves, not whether a setter ran: a name changed and then typed back
    // as it was leaves nothing unsaved.
    return fieldValues() != m_opened ? LeaveGuard::unsavedForm() : QString();
}

QStringList FormTracking::logisticList() const
{
    // The position in this list is what logisticIndex() gives out and chooseLogistic() takes back,
    // so both must keep using this same order.
    QStringList names;
    for (const Config::LogisticLink &carrier : config()->logisticLinks)
        names << carrier.name;
    return names;
}

void FormTracking::_loadUpdateTrackingData()
{
    if (!m_record) {
        // value(0) gives an empty text when no payment types are configured, where at(0) would be
        // out of range.
        m_payOption = config()->paymentTypes.value(0);
        m_payHipping = QStringLiteral("false");
        m_trackingStatus = config()->status(Config::WaitingPack);
        // Fixed when the form opens, not when it is saved, so that a second attempt at saving
        // carries the same order date.
        m_dateOrder = QDateTime::currentDateTime().toString(dateFormat);
        Q_EMIT changed();
        return;
    }
    const QJsonObject &record = *m_record;
    m_productDetail = textOf(record, QStringLiteral("product_detail"));
    m_salePrice = textOf(record, QStringLiteral("sale_price"));
    m_clientName = textOf(record, QStringLiteral("client_name"));
    m_clientPhone = textOf(record, QStringLiteral("client_phone"));
    m_clientAddress = textOf(record, QStringLiteral("client_address"));
    // A carrier outside the list is not chosen: the user picks one before saving.
    m_companyLogistic = textOf(record, QStringLiteral("company_logistic"));
    if (!logisticList().contains(m_companyLogistic))
        m_companyLogistic.clear();
    m_payOption = textOf(record, QStringLiteral("pay_option"));
    m_trackingStatus = textOf(record, QStringLiteral("tracking_status"));
    const QDateTime ordered = DateText::read(record.value(QStringLiteral("date_order")));
    // An unreadable date leaves the field empty, and the dateOrder check then holds up the save
    // until a readable one is typed.
    m_dateOrder = ordered.isValid() ? ordered.toString(dateFormat) : QString();
    m_dateShown = !ordered.isValid();
    // The box is ticked only for "true" (a text or a truth value); anything else is "false".
    m_payHipping = RecordField::text(record.value(QStringLiteral("pay_hipping"))) == QLatin1String("true") ? QStringLiteral("true")
                                                                                                          : QStringLiteral("false");
    Q_EMIT changed();
}

QCoro::Task<> FormTracking::_loadAddressList()
{
    QPointer<FormTracking> self(this);
    const QJsonArray entries = co_await services().tracking.getAddress();
    if (!self)
        co_return;
    // Entries without an address are left out, so the suggestions never offer a blank line.
    QStringList addresses;
    for (const QJsonValue &entry : entries) {
        const QString address = RecordField::text(RecordField::object(entry).value(QStringLiteral("client_address")));
        if (!address.isEmpty())
            addresses.append(address);
    }
    m_addresses = addresses;
    Q_EMIT changed();
}

QStringList FormTracking::addressSuggestions() const
{
    // Worked out on each read from the loaded addresses and the present text; the changed() sent
    // by either side is enough to refresh it.
    return Suggestions::containing(m_addresses, m_clientAddress);
}

QString FormTracking::outcomeUnknownText()
{
    return LostAnswer::text(QStringLiteral("ຂໍ້ມູນຈັດສົ່ງນີ້"), QStringLiteral("ບັນທຶກ"));
}

void FormTracking::setClientName(const QString &value)
{
    m_clientName = value;
    Q_EMIT changed();
}

void FormTracking::setClientPhone(const QString &value)
{
    m_clientPhone = value;
    Q_EMIT changed();
}

void FormTracking::setClientAddress(const QString &value)
{
    m_clientAddress = value;
    // Typing opens the suggestions; suggestionsShown() still hides them while nothing matches.
    m_suggestionsOpen = true;
    Q_EMIT changed();
}

void FormTracking::setCompanyLogistic(const QString &value)
{
    m_companyLogistic = value;
    Q_EMIT changed();
}

void FormTracking::setDateOrder(const QString &value)
{
    m_dateOrder = value;
    Q_EMIT changed();
}

void FormTracking::setPayOption(const QString &value)
{
    m_payOption = value;
    Q_EMIT changed();
}

void FormTracking::setShippingFeeAtDestination(bool value)
{
    // Kept as text because body() sends "pay_hipping" as the text "true" or "false", not as a
    // truth value.
    m_payHipping = value ? QStringLiteral("true") : QStringLiteral("false");
    Q_EMIT changed();
}

void FormTracking::chooseLogistic(int index)
{
    const QStringList carriers = logisticList();
    // An index outside the list, such as -1 for no choice, leaves the present carrier as it is.
    if (index >= 0 && index < carriers.size())
        setCompanyLogistic(carriers.at(index));
}

void FormTracking::pickAddress(const QString &address)
{
    // Written directly and not through setClientAddress(), which would open the suggestions again
    // right after the pick.
    m_clientAddress = address;
    m_suggestionsOpen = false;
    Q_EMIT changed();
}

void FormTracking::hideSuggestions()
{
    // changed() makes QML read nearly all of the form's properties again, so it is not sent when
    // the list is closed already.
    if (!m_suggestionsOpen)
        return;
    m_suggestionsOpen = false;
    Q_EMIT changed();
}

QString FormTracking::productDetailError() const
{
    // The key must be spelled as it was registered in the constructor; the same holds for the
    // other error getters.
    return m_errors.error(QStringLiteral("productDetail"));
}

QString FormTracking::salePriceError() const
{
    return m_errors.error(QStringLiteral("salePrice"));
}

QString FormTracking::clientNameError() const
{
    return m_errors.error(QStringLiteral("clientName"));
}

QString FormTracking::clientPhoneError() const
{
    return m_errors.error(QStringLiteral("clientPhone"));
}

QString FormTracking::companyLogisticError() const
{
    return m_errors.error(QStringLiteral("companyLogistic"));
}

QString FormTracking::clientAddressError() const
{
    return m_errors.error(QStringLiteral("clientAddress"));
}

QString FormTracking::dateOrderError() const
{
    return m_errors.error(QStringLiteral("dateOrder"));
}

QString FormTracking::isoDateOrder() const
{
    // The form's own format is tried first, as in "2024-05-01 08:30:00"; other spellings are left
    // to DateText. When both fail the result is empty, which the required check turns into an
    // error.
    QDateTime time = QDateTime::fromString(m_dateOrder, dateFormat);
    if (!time.isValid())
        time = DateText::read(m_dateOrder);
    return time.isValid() ? DateText::iso(time) : QString();
}

bool FormTracking::validate()
{
    // Only no text at all fails: a text of spaces passes.
    const bool passes = m_errors.submit();
    // The error texts are properties under the same signal, so they appear or vanish only once it
    // is sent.
    Q_EMIT changed();
    return passes;
}

OrderedJson FormTracking::body(const QDateTime &updated) const
{
    // The fields are added in a fixed order, so equal values give equal JSON text; _saveTracking()
    // relies on this when it compares an attempt with the last one.
    OrderedJson body;
    if (m_record)
        body.add(QStringLiteral("id"), copied(*m_record, QStringLiteral("id")));
    body.add(QStringLiteral("user_id"), Session::userId(preferences()))
        .add(QStringLiteral("product_detail"), m_productDetail.trimmed())
        .add(QStringLiteral("sale_price"), m_salePrice)
        .add(QStringLiteral("client_name"), m_clientName)
        .add(QStringLiteral("client_phone"), m_clientPhone)
        .add(QStringLiteral("client_address"), m_clientAddress)
        .add(QStringLiteral("company_logistic"), m_companyLogistic)
        .add(QStringLiteral("date_order"), isoDateOrder())
        .add(QStringLiteral("pay_option"), m_payOption)
        .add(QStringLiteral("pay_hipping"), m_payHipping)
        .add(QStringLiteral("tracking_status"), m_trackingStatus);
    // The form never changes the sale a parcel belongs to nor its tracking number.
    if (m_record)
        body.add(QStringLiteral("payment_code"), copied(*m_record, QStringLiteral("payment_code")));
    else
        body.add(QStringLiteral("payment_code"), m_paymentCode ? QJsonValue(*m_paymentCode) : QJsonValue(QJsonValue::Null));
    // The time comes from the caller, which lets a repeated create be built again with the time of
    // its first attempt.
    body.add(QStringLiteral("date_update"), DateText::iso(updated));
    if (m_record)
        body.add(QStringLiteral("tracking_number"), copied(*m_record, QStringLiteral("tracking_number")));
    else
        body.add(QStringLiteral("tracking_number"), QString());
    return body;
}

QCoro::Task<> FormTracking::_saveTracking()
{
    QPointer<FormTracking> self(this);
    // The notices show even when the form went away meanwhile: the shop is told what happened.
    QPointer<Notifier> notifier = context().notifier;
    // Set before the first wait, so that save() turns away a second press while the request is
    // under way.
    m_saving = true;
    Q_EMIT changed();
    if (m_record) {
        // An edit carries the current time at each attempt and needs no key, unlike a create,
        // which could record the parcel twice.
        const WriteResult result = co_await services().tracking.updateTracking(body(QDateTime::currentDateTime()));
        if (result.ok && notifier)
            notifier->success(QStringLiteral("ແກ້ໄຂສຳເລັດແລ້ວ"), 22, Notifier::Then::CloseNoticeAndScreen, 2s);
    } else {
        // Unchanged since the last attempt: the same body goes again, with the same key.
        const QByteArray content = body(QDateTime()).toJson();
        // The comparison body has no update time, otherwise each press would look like a change.
        // Example: a save at 10:00:00 gets no answer and is pressed again at 10:00:30. With the
        // fields unchanged, 10:00:00 is sent again; with another client name the contents differ
        // and 10:00:30 is taken.
        if (content != m_sentContent || !m_sentUpdate.isValid()) {
            m_sentContent = content;
            m_sentUpdate = QDateTime::currentDateTime();
        }
        const OrderedJson record = body(m_sentUpdate);
        const WriteResult attempt = co_await services().tracking.createTracking(record, m_createKey.forRequest(record.toJson()));
        // Recorded: the notice, and two seconds later every screen replaced by a fresh
        // shipment list.
        if (attempt.ok && notifier)
            notifier->successThenReplace(QStringLiteral("ປ້ອນຂໍ້ມູນຈັດສົ່ງສຳເລັດແລ້ວ"), RouteNames::ListTracking, 2s);
        if (!self)
            co_return;
        m_outcomeUnknown = attempt.outcomeUnknown;
        // Only the JSON value true counts as recorded; a text "true", the number 1 or a missing
        // status leaves the form able to save again.
        const QJsonValue status = attempt.answer.value(QStringLiteral("status"));
        // Recorded: this form records no more.
        m_recorded = status.isBool() && status.toBool();
    }
    // After a success the notice covers the form until it moves on.
    if (!self)
        co_return;
    m_saving = false;
    Q_EMIT changed();
}

void FormTracking::save()
{
    // validate() stands first, so a press refreshes the error texts even when a running save or a
    // recorded parcel then stops it.
    if (!validate() || m_saving || m_recorded)
        return;
    // An edit sends the whole record back: a status or a payment option the record did not
    // carry as text would go back empty and wipe the server's. Said, and nothing sent.
    if (m_record && m_trackingStatus.isEmpty()) {
        showWarning(QStringLiteral("ລາຍການນີ້ບໍ່ມີສະຖານະຈັດສົ່ງທີ່ອ່ານໄດ້, ຈຶ່ງບັນທຶກການແກ້ໄຂບໍ່ໄດ້. ກະລຸນາໂຫຼດລາຍການຄືນໃໝ່."));
        return;
    }
    if (m_record && m_payOption.isEmpty()) {
        showWarning(QStringLiteral("ກະລຸນາເລືອກການຊຳລະເງິນກ່ອນບັນທຶກ."));
        return;
    }
    startDetached(_saveTracking(), "shipment save");
}

void FormTracking::back()
{
    LeaveGuard::closeScreen(*this);
}
