// The shop profile's pictures: the settings screen with each printer choice and with carriers
// connected or not, the edit dialog, the connect form and the disconnect confirmation.
#include "quick_helpers.h"
#include "render_shots.h"
#include "test_app.h"

#include "config/preference_keys.h"
#include "kit/printer_settings.h"

#include <QBuffer>
#include <QImage>
#include <QJsonArray>
#include <QPainter>
#include <QQuickItem>
#include <QQuickWindow>
#include <functional>

namespace {

// Builds the shots of the shop profile and of the dialogs and forms reached from it. profile()
// does the shared set-up: it signs the shop in, stores the printer choice, scripts the carrier
// answer and opens the screen. The other helpers start from it, then open a dialog or form by
// method name and fill it through top(), which has to be called after the opening step.
// profileShots() pairs names with these helpers and turns each pair into a wide and a narrow shot.
// This first function supplies the logo as base64 text of a PNG.
QString shopLogo()
{
    QImage logo(240, 240, QImage::Format_RGB32);
    logo.fill(QColor(0xFF0D47A1));
    QPainter painter(&logo);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0xFFFFC107));
    painter.drawRoundedRect(QRect(50, 70, 140, 110), 18, 18);
    painter.setBrush(QColor(0xFFFFFFFF));
    painter.drawEllipse(QRect(95, 100, 50, 50));
    // Painting ends before the image is saved.
    painter.end();
    QByteArray bytes;
    // The buffer writes into `bytes` through a pointer, so the array has to outlive it.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    logo.save(&buffer, "PNG");
    // Base64 is plain ASCII, so Latin-1 converts it without loss.
    return QString::fromLatin1(bytes.toBase64());
}

// The profile of a shop with a long Lao name, the printer `printer` chosen and the carrier
// accounts `carriers` connected.
void profile(TestApp &t, const QString &printer, const QStringList &carriers)
{
    QJsonObject user = TestApp::defaultUser();
    user.insert(QStringLiteral("name"), QStringLiteral("ຮ້ານ ສົມໃຈ ມິນິມາດ ສາຂາ ດົງໂດກ ນະຄອນຫຼວງວຽງຈັນ"));
    user.insert(QStringLiteral("phone"), QStringLiteral("02055512345"));
    user.insert(QStringLiteral("logo"), shopLogo());
    t.signIn(user);
    // The printer choice and the carrier answer below are both set before the screen opens, so it
    // starts with them.
    t.prefs().setString(PrefKeys::printerOptionSelected, printer);
    QJsonArray accounts;
    int id = 1;
    // Ids follow the order of the list: three carriers get 1, 2 and 3. An empty list gives an
    // empty array, which is how the server reports that no carrier is connected.
    for (const QString &carrier : carriers)
        accounts.append(QJsonObject{{QStringLiteral("id"), id++}, {QStringLiteral("logistics_name"), carrier}});
    t.server.onJson("GET", QStringLiteral("/logistics/7"), 200, accounts);
    t.nav().replaceAllWith(QStringLiteral("ListProfile"));
    // Waits for the answers and then for the layout, so callers can address rows as soon as
    // profile() returns.
    TestApp::waitForServer();
    settle(100);
}

// Looks the top entry up anew on each call. Before a dialog opens this is the profile, afterwards
// the dialog, so a result must not be kept across that step.
QObject *top(TestApp &t)
{
    return t.nav().top()->screen();
}

// The connect form for a carrier, opened from the profile's row `row`.
QObject *connectForm(TestApp &t, int row)
{
    // No carrier is connected, so openCarrier leads to the connect form. With connected carriers
    // the same call gives the profile-disconnect picture.
    profile(t, QStringLiteral("USB"), {});
    QMetaObject::invokeMethod(t.nav().topScreen()->screen(), "openCarrier", Q_ARG(int, row));
    return top(t);
}

void editDialog(TestApp &t)
{
    profile(t, QStringLiteral("USB"), {QStringLiteral("ອະນຸສິດ")});
    QMetaObject::invokeMethod(t.nav().topScreen()->screen(), "editProfile");
    // An emptied phone: confirming does nothing and the dialog stays.
    top(t)->setProperty("phone", QString());
    QMetaObject::invokeMethod(top(t), "confirm");
}

// A save the server refused: the dialog says why and keeps what was typed.
void editRefused(TestApp &t)
{
    profile(t, QStringLiteral("USB"), {QStringLiteral("ອະນຸສິດ")});
    // Set after the profile has loaded and before confirming, so that the save is met by the
    // refusal.
    t.server.onJson("POST", QStringLiteral("/user/edit-profile"), 409, QJsonObject{{QStringLiteral("detail"), QStringLiteral("ເບີໂທນີ້ມີບັນຊີແລ້ວ")}});
    QMetaObject::invokeMethod(t.nav().topScreen()->screen(), "editProfile");
    top(t)->setProperty("phone", QStringLiteral("02099990000"));
    QMetaObject::invokeMethod(top(t), "confirm");
    // The refusal arrives from the server, so the dialog can show the reason only after this wait.
    TestApp::waitForServer();
    settle(100);
}

void formErrors(TestApp &t)
{
    // Submits the form as it opened, with nothing typed, to bring up its messages.
    QMetaObject::invokeMethod(connectForm(t, 0), "submit");
}

void formPassword(TestApp &t, bool shown)
{
    QObject *form = connectForm(t, 1);
    // The login has spaces at both ends as well as inside, as a user might type it.
    form->setProperty("login", QStringLiteral("  020 5551 2345 "));
    form->setProperty("password", QStringLiteral("ລະຫັດ-HAL-2024"));
    // The same password is drawn in both pictures; this call is their one difference.
    if (shown)
        QMetaObject::invokeMethod(form, "toggleObscure");
}

QList<Shot> profileShots()
{
    using Show = std::function<void(TestApp &, QQuickWindow &)>;
    const QStringList connected{QStringLiteral("ອະນຸສິດ"), QStringLiteral("ມິໄຊ"), QStringLiteral("ກຽງໄກ")};
    // Eleven pictures, each drawn in two sizes below, give 22 shots.
    const QList<std::pair<QString, Show>> pictures{
        {QStringLiteral("profile-bluetooth"), [connected](TestApp &t, QQuickWindow &) { profile(t, QStringLiteral("Bluetooth"), connected); }},
        {QStringLiteral("profile-usb"), [](TestApp &t, QQuickWindow &) { profile(t, QStringLiteral("USB"), {}); }},
        {QStringLiteral("profile-usb-scrolled"),
         [](TestApp &t, QQuickWindow &window) {
             profile(t, QStringLiteral("USB"), {});
             if (QQuickItem *body = findItem(window.contentItem(), QStringLiteral("profileBody"))) {
                 // The position is set far past the end and returnToBounds brings it back to the
                 // last valid one, so the content's height need not be known here.
                 body->setProperty("contentY", 10000);
                 QMetaObject::invokeMethod(body, "returnToBounds");
             }
         }},
        {QStringLiteral("profile-network"),
         [](TestApp &t, QQuickWindow &) {
             // Stored before profile() opens the screen, so the address and the 58 mm paper are
             // there when it is built.
             PrinterSettings::setNetworkAddress(t.prefs(), QStringLiteral("192.168.100.240"), QStringLiteral("9100"));
             PrinterSettings::setPaperMillimetres(t.prefs(), PrinterChannel::Network, 58);
             profile(t, QStringLiteral("Network"), {});
         }},
        {QStringLiteral("profile-network-wrong-address"),
         [](TestApp &t, QQuickWindow &window) {
             profile(t, QStringLiteral("Network"), {});
             // Setting the field changes what is drawn; the save below takes its values as
             // arguments, so the same text is passed again. An IPv4 part goes up to 255, which
             // makes 300 invalid.
             if (QQuickItem *host = findItem(window.contentItem(), QStringLiteral("networkHost")))
                 host->setProperty("text", QStringLiteral("192.168.1.300 "));
             QMetaObject::invokeMethod(t.nav().topScreen()->screen(), "saveNetworkPrinter", Q_ARG(QString, QStringLiteral("192.168.1.300 ")),
                                       Q_ARG(QString, QStringLiteral("9100")));
         }},
        {QStringLiteral("profile-edit-empty-phone"), [](TestApp &t, QQuickWindow &) { editDialog(t); }},
        {QStringLiteral("profile-edit-refused"), [](TestApp &t, QQuickWindow &) { editRefused(t); }},
        {QStringLiteral("profile-disconnect"),
         [connected](TestApp &t, QQuickWindow &) {
             profile(t, QStringLiteral("Bluetooth"), connected);
             // Opens row 2, the third carrier, while all three are connected, and leaves the
             // disconnect question unanswered.
             QMetaObject::invokeMethod(t.nav().topScreen()->screen(), "openCarrier", Q_ARG(int, 2));
         }},
        {QStringLiteral("connect-form-errors"), [](TestApp &t, QQuickWindow &) { formErrors(t); }},
        {QStringLiteral("connect-form-password-hidden"), [](TestApp &t, QQuickWindow &) { formPassword(t, false); }},
        {QStringLiteral("connect-form-password-shown"), [](TestApp &t, QQuickWindow &) { formPassword(t, true); }},
    };
    QList<Shot> shots;
    // The wide shot keeps the name and the narrow one gets a suffix: profile-usb gives profile-usb
    // and profile-usb-narrow. Names in the list must therefore not carry the suffix themselves.
    for (const auto &[name, show] : pictures) {
        shots.append({name, RenderShots::wide, show});
        shots.append({name + QStringLiteral("-narrow"), RenderShots::narrow, show});
    }
    return shots;
}

// Passes the function on during start-up, so this object needs no further use in the file.
const RenderShots::Register registerProfileShots(profileShots);

} // namespace
