/*
 * Drives the profile screen: the shop's details, the printer settings and the carrier accounts.
 * getUser() fills the details and the printer choice from the preferences, then getLogistics()
 * fetches the accounts; edits, logo uploads and carrier changes finish by calling one of the two
 * again instead of patching the fields. Buttons start coroutines through startDetached(). Screen
 * and dialogs may be gone when a coroutine resumes, so those that go on working after a co_await
 * hold QPointers and test them.
 */
#include "profile/list_profile.h"

#include "services/services.h"
#include "records/route_args.h"
#include "config/preference_keys.h"
#include "config/preferences.h"
#include "core/detached.h"
#include "kit/notifier.h"
#include "kit/app_context.h"
#include "kit/helpers.h"
#include "kit/image_store.h"
#include "kit/navigator.h"
#include "kit/printer_settings.h"
#include "kit/route_module.h"
#include "kit/route_names.h"
#include "profile/disconnect_dialog.h"
#include "profile/profile_dialog.h"
#include "services/logo_upload.h"
#include "services/session.h"

namespace {

// Why an edit of the shop's details did not go through: the server's reason, or what came instead.
QString editFailure(const HttpResponse &response)
{
    // A response that did not fail can still belong to an edit that was not accepted; it carries
    // no error to quote, so a fixed text about an invalid answer stands in.
    const QString reason = response.failed() ? Config::messageError(response) : QStringLiteral("ເຊີບເວີຕອບກັບມາບໍ່ຖືກຕ້ອງ");
    return QStringLiteral("ບັນທຶກບໍ່ສຳເລັດ: ") + reason.trimmed();
}

} // namespace

ListProfile::ListProfile(AppContext &context, QObject *parent) : Screen(context, parent) { }

const QStringList &ListProfile::offeredCarriers()
{
    // The position here is the index openCarrier() takes. The names are also compared letter for
    // letter with the server's "logistics_name", so a changed spelling makes a connected carrier
    // appear unconnected.
    static const QStringList names{QStringLiteral("ອະນຸສິດ"), QStringLiteral("ຮຸ່ງອາຮຸນ"), QStringLiteral("ມິໄຊ")};
    return names;
}

// Returns the first positive id recorded under the name. 0 means not connected, which carriers()
// and openCarrier() rely on.
int ListProfile::accountFor(const QJsonArray &accounts, const QString &name)
{
    for (const QJsonValue &account : accounts) {
        const QJsonObject record = account.toObject();
        if (record.value(QStringLiteral("logistics_name")).toString() != name)
            continue;
        const QJsonValue id = record.value(QStringLiteral("id"));
        // The id may come as a number or as text: 17 and "17" both give 17. Unreadable text gives
        // 0, and the search goes on to the next account.
        const int value = id.isDouble() ? id.toInt() : id.toString().toInt();
        if (value > 0)
            return value;
    }
    return 0;
}

void ListProfile::initState()
{
    startDetached(getUser(), "profile");
}

QString ListProfile::shopName() const
{
    return m_user.value(QStringLiteral("name")).toString();
}

QString ListProfile::shopPhone() const
{
    const QJsonValue phone = m_user.value(QStringLiteral("phone"));
    // toInteger() keeps 64 bits, so a number above 2147483647 survives. saveProfile() compares the
    // typed phone with this text.
    return phone.isDouble() ? QString::number(phone.toInteger()) : phone.toString();
}

QStringList ListProfile::printerTypes() const
{
    // Without a configuration the list is empty, and choosePrinter() then accepts no type.
    return config() ? config()->printerTypes : QStringList();
}

QVariantList ListProfile::printerOptions() const
{
    QVariantList options;
    for (const QString &type : printerTypes()) {
        // Only the label is changed for the network printer; the value stays the configured type,
        // because choosePrinter() looks it up in printerTypes().
        const bool network = PrinterSettings::channelOf(type) == PrinterChannel::Network;
        options << QVariantMap{{QStringLiteral("value"), type}, {QStringLiteral("label"), network ? QStringLiteral("ເຄືອຂ່າຍ (LAN)") : type}};
    }
    return options;
}

int ListProfile::paperMillimetres()
{
    // The paper width is stored per channel, so the value shown follows the printer choice.
    return PrinterSettings::paperMillimetres(preferences(), PrinterSettings::channelOf(m_printerChoice));
}

bool ListProfile::networkChosen() const
{
    return PrinterSettings::channelOf(m_printerChoice) == PrinterChannel::Network;
}

QString ListProfile::networkHost()
{
    return PrinterSettings::networkHost(preferences());
}

QString ListProfile::networkPort()
{
    return QString::number(PrinterSettings::networkPort(preferences()));
}

void ListProfile::choosePaper(int millimetres)
{
    PrinterSettings::setPaperMillimetres(preferences(), PrinterSettings::channelOf(m_printerChoice), millimetres);
    Q_EMIT changed();
}

void ListProfile::saveNetworkPrinter(const QString &host, const QString &port)
{
    // The returned text is the error, and an empty one means the address was stored.
    const QString error = PrinterSettings::setNetworkAddress(preferences(), host, port);
    m_networkSaved = error.isEmpty();
    m_networkMessage = m_networkSaved ? QStringLiteral("ບັນທຶກແລ້ວ") : error;
    Q_EMIT changed();
}

QVariantList ListProfile::carriers() const
{
    QVariantList rows;
    for (const QString &name : offeredCarriers()) {
        rows << QVariantMap{{QStringLiteral("name"), name},
                            {QStringLiteral("title"), QString(QStringLiteral("ເຊື່ອມຕໍ່ຂົນສົ່ງ (") + name.toUpper() + QStringLiteral(") : "))},
                            {QStringLiteral("connected"), accountFor(m_accounts, name) != 0}};
    }
    return rows;
}

// The default printer type is stored before m_printerChoice is read, so the first visit already
// shows a choice. With fewer than two configured types the default is the literal "USB".
QCoro::Task<> ListProfile::getUser()
{
    QPointer<ListProfile> self(this);
    // The second printer type, USB, is the default.
    if (!preferences().contains(PrefKeys::printerOptionSelected))
        preferences().setString(PrefKeys::printerOptionSelected, printerTypes().value(1, QStringLiteral("USB")));
    m_user = Session::record(preferences());
    m_logoSource = context().images->shopLogoSource(m_user.value(QStringLiteral("logo")));
    m_printerChoice = preferences().string(PrefKeys::printerOptionSelected);
    // The locally stored details are shown now; the carriers follow when the server has answered.
    Q_EMIT changed();
    co_await getLogistics();
}

QCoro::Task<> ListProfile::getLogistics()
{
    QPointer<ListProfile> self(this);
    // Without a stored user there is no id to ask with, and m_accounts stays as it was.
    if (!Session::hasRecord(preferences()))
        co_return;
    const QJsonArray accounts = co_await services().logistics.getLogisticsByUser(Session::userId(preferences()));
    // The accounts go into a member, so the screen must still exist after the wait.
    if (!self)
        co_return;
    m_accounts = accounts;
    Q_EMIT changed();
}

void ListProfile::choosePrinter(const QString &type)
{
    if (!printerTypes().contains(type))
        return;
    preferences().setString(PrefKeys::printerOptionSelected, type);
    m_printerChoice = type;
    // The message concerns the last network address entered and would mislead beside a newly
    // chosen printer.
    m_networkMessage.clear();
    Q_EMIT changed();
}

void ListProfile::changeLogo()
{
    startDetached(uploadImage(QString::number(Session::userId(preferences()))), "logo upload");
}

// The id is taken by value: the coroutine outlives the call in changeLogo(), and a reference to
// that temporary would dangle.
QCoro::Task<> ListProfile::uploadImage(QString id)
{
    QPointer<ListProfile> self(this);
    co_await LogoUpload::run(context().platform, services().user, id);
    // The details are read again whatever the upload came to.
    if (self)
        co_await self->getUser();
}

void ListProfile::editProfile()
{
    startDetached(_showDialogInputProfile(), "profile edit");
}

QCoro::Task<> ListProfile::_showDialogInputProfile()
{
    auto *dialog = new ProfileDialog(navigator(), m_user);
    // A failed save leaves the dialog open, so confirmed can come again; each time starts a new
    // saveProfile().
    connect(dialog, &ProfileDialog::confirmed, this, [this, dialog] { startDetached(saveProfile(dialog), "profile save"); });
    co_await navigator().open(new Route(QStringLiteral("ProfileDialog"), Route::Kind::Dialog, dialog, RouteModule::qml(QStringLiteral("profile/ProfileDialog.qml")), false));
}

// Saves what the dialog holds, closes it on success and leaves it open with the reason on failure.
// The dialog arrives as a QPointer because the user may close it during either wait.
QCoro::Task<> ListProfile::saveProfile(QPointer<ProfileDialog> dialog)
{
    QPointer<ListProfile> self(this);
    if (!dialog)
        co_return;
    dialog->setSaving(true);
    // The fields are copied before the first co_await, since the dialog may no longer exist after
    // it.
    const QString name = dialog->name();
    const QString phone = dialog->phone();
    const QString email = dialog->email();
    const QString platformOrder = dialog->platformOrder();
    // A new phone number is a new shop for the carriers' pages: their sessions go first.
    if (phone != shopPhone())
        co_await Helpers::clearAllCacheWebView(context());
    if (!self)
        co_return;
    // These are held apart from the screen: if it closes while the server works, the dialog can
    // still be closed and the notice shown without touching this object.
    QPointer<Navigator> nav(&navigator());
    QPointer<Notifier> notifier(context().notifier);
    const ServiceResult result = co_await services().user.editProfile(Session::userId(preferences()), name, phone, email, platformOrder);
    const bool edited = result.ok;
    if (edited && nav && dialog)
        nav->closeRouteOf(dialog);
    if (edited && notifier)
        notifier->success(QStringLiteral("ທ່ານໄດ້ແກ້ໄຂຂໍ້ມູນຮ່້ານສຳເລັດ"), 22, Notifier::Then::CloseNotice, std::chrono::seconds(3), {}, true);
    // Tested again because closing the route above may have destroyed the dialog.
    if (dialog) {
        dialog->setSaving(false);
        // No error dialog comes over the edit dialog: it says itself why, and keeps what was typed.
        if (!edited)
            dialog->setFailure(editFailure(result.response));
    }
    if (self)
        co_await self->getUser();
}

void ListProfile::openCarrier(int index)
{
    // An index outside the list gives an empty name and does nothing.
    const QString name = offeredCarriers().value(index);
    if (name.isEmpty())
        return;
    // The stored accounts choose the direction: 0 opens the form to connect, and a real id is
    // passed on to be removed.
    const int accountId = accountFor(m_accounts, name);
    if (accountId == 0)
        startDetached(connectCarrier(name), "carrier connect");
    else
        startDetached(disconnectCarrier(name, accountId), "carrier disconnect");
}

QCoro::Task<> ListProfile::connectCarrier(QString name)
{
    QPointer<ListProfile> self(this);
    co_await navigator().open(navigator().make(RouteNames::FormLogistics, RouteArgs::FormLogistics{name}.toArgs()));
    // Whatever closed the form, the list shows what the server now holds.
    if (self)
        co_await self->getLogistics();
}

QCoro::Task<> ListProfile::disconnectCarrier(QString name, int accountId)
{
    auto *dialog = new DisconnectDialog(navigator(), name, accountId);
    // Confirming only starts the removal; the dialog stays up until deleteAccount() closes it, so
    // a failed attempt can be repeated.
    connect(dialog, &DisconnectDialog::confirmed, this, [this, dialog] { startDetached(deleteAccount(dialog), "carrier disconnect"); });
    co_await navigator().open(new Route(QStringLiteral("DisconnectDialog"), Route::Kind::Dialog, dialog, RouteModule::qml(QStringLiteral("profile/DisconnectDialog.qml"))));
}

QCoro::Task<> ListProfile::deleteAccount(QPointer<DisconnectDialog> dialog)
{
    QPointer<ListProfile> self(this);
    if (!dialog)
        co_return;
    // Set before the request goes out, and taken back below if the dialog is still there.
    dialog->setRemoving(true);
    QPointer<Notifier> notifier = context().notifier;
    QPointer<Navigator> nav(&navigator());
    if (co_await services().logistics.deleteLogistics(dialog->accountId())) {
        // Disconnected: the confirmation closes if it is still shown, and a bar says so.
        if (dialog && nav)
            nav->closeRouteOf(dialog.get());
        if (notifier)
            notifier->done(QStringLiteral("ປິດການເຊື່ອມຕໍ່ແລ້ວ"), QColor(0xFFF44336));
    }
    if (dialog)
        dialog->setRemoving(false);
    // The accounts are fetched again after a failure too, so the list follows the server and not
    // the attempted change.
    if (self)
        co_await self->getLogistics();
}
