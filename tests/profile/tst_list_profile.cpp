// The shop profile: the printer choice, the edit dialog, the logo, the carrier rows.
#include "test_app.h"
#include "carrier_rows.h"

#include "config/preference_keys.h"
#include "core/platform.h"
#include "kit/app_context.h"
#include "kit/dialogs.h"
#include "kit/image_store.h"
#include "logistics/form_logistics.h"
#include "profile/disconnect_dialog.h"
#include "profile/list_profile.h"
#include "profile/profile_dialog.h"

#include <QBuffer>
#include <QCoroTask>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QtTest>

using namespace std::chrono_literals;

namespace {

// One account as the server lists it. The user id 7 is that of the default test user, whose list
// is asked for at /logistics/7.
QJsonObject account(int id, const QString &carrier)
{
    return QJsonObject{{QStringLiteral("id"), id}, {QStringLiteral("user_id"), 7}, {QStringLiteral("logistics_name"), carrier}};
}

// From now on the server lists `accounts` (and nothing else is scripted).
void serverLists(TestApp &t, const QJsonArray &accounts)
{
    // Clearing drops every answer scripted so far, so a test must add its own answers after this
    // call. The recorded requests stay, which is why the counts in the tests go on from the
    // opening.
    t.server.clearScript();
    t.server.onJson("GET", QStringLiteral("/logistics/7"), 200, accounts);
}

// The profile opened by the side menu, with the server holding `accounts`, fully loaded.
ListProfile *openProfile(TestApp &t, const QJsonArray &accounts = {}, const QJsonObject &user = TestApp::defaultUser())
{
    // The order matters: the user and the server's list have to be in place before the route
    // opens, because opening the screen already asks for the accounts. runAll then lets that
    // request finish, so the caller sees the loaded rows.
    t.signIn(user);
    serverLists(t, accounts);
    t.nav().replaceAllWith(QStringLiteral("ListProfile"));
    auto *profile = qobject_cast<ListProfile *>(t.nav().topScreen()->screen());
    t.runAll();
    return profile;
}

// The top route's screen or dialog as T, or null when the stack is empty or something else is on
// top. Tests use it both to reach a dialog and to prove which one is open.
template<typename T>
T *topState(TestApp &t)
{
    return t.nav().top() ? qobject_cast<T *>(t.nav().top()->screen()) : nullptr;
}

// The user record as it stands in the preferences, parsed anew at each call. A missing or
// unreadable text gives an empty object, which then fails the comparison.
QJsonObject storedUser(TestApp &t)
{
    return QJsonDocument::fromJson(t.prefs().string(PrefKeys::user).toUtf8()).object();
}

} // namespace

// The tests drive the profile screen against a scripted server and fakes for the camera, the file
// chooser and the browser. They share one pattern: script the answers, open the profile, act, let
// pending work run, then compare routes, preferences, stored user and recorded requests. The
// number of reads of /logistics/7 matters throughout: the opening makes the first, and a later one
// shows that the screen has loaded again.
class TestListProfile : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void printerChoice_data()
    {
        QTest::addColumn<QString>("stored"); // "" when absent
        QTest::addColumn<QString>("shown");
        // With nothing stored the screen does not just show USB, it writes it to the preferences,
        // so code that reads the preference later finds a choice.
        QTest::newRow("absent: USB stored") << QString() << QStringLiteral("USB");
        QTest::newRow("Bluetooth kept") << QStringLiteral("Bluetooth") << QStringLiteral("Bluetooth");
        QTest::newRow("USB kept") << QStringLiteral("USB") << QStringLiteral("USB");
    }

    void printerChoice()
    {
        QFETCH(QString, stored);
        QFETCH(QString, shown);
        TestApp t;
        // An empty preference is not the same as an absent one, so the key is left out altogether
        // for that row.
        if (!stored.isEmpty())
            t.prefs().setString(PrefKeys::printerOptionSelected, stored);
        ListProfile *profile = openProfile(t);
        QVERIFY(profile);
        QCOMPARE(t.prefs().string(PrefKeys::printerOptionSelected), shown);
        QCOMPARE(profile->printerChoice(), shown);
        QCOMPARE(profile->printerTypes(), (QStringList{QStringLiteral("Bluetooth"), QStringLiteral("USB"), QStringLiteral("Network")}));

        // A choice is stored the moment it is made; a text that is no printer type is not.
        const QString other = shown == QStringLiteral("USB") ? QStringLiteral("Bluetooth") : QStringLiteral("USB");
        // The other type is picked so that the choice is a real change; choosing the type already
        // stored would prove nothing.
        profile->choosePrinter(other);
        QCOMPARE(t.prefs().string(PrefKeys::printerOptionSelected), other);
        QCOMPARE(profile->printerChoice(), other);
        // "Wi-Fi" is not among the three printer types, so the choice made before it must survive.
        profile->choosePrinter(QStringLiteral("Wi-Fi"));
        QCOMPARE(t.prefs().string(PrefKeys::printerOptionSelected), other);
    }

    void shopPanel_data()
    {
        QTest::addColumn<QJsonValue>("logo");
        QTest::addColumn<bool>("shown"); // the logo is the shop's own, not the packaged one
        QTest::newRow("no logo") << QJsonValue(QJsonValue::Null) << false;
        // Covering the circle by scaling the whole picture first took gigabytes.
        QImage flat(1000000, 1, QImage::Format_RGB32);
        // One row of a million pixels. Enlarged whole until it is 160 high, it would become
        // 160,000,000 by 160 pixels, so the picture has to be cropped before it is scaled.
        flat.fill(Qt::darkRed);
        QByteArray png;
        {
            // The inner block closes the buffer before the bytes are read below.
            QBuffer buffer(&png);
            buffer.open(QIODevice::WriteOnly);
            flat.save(&buffer, "PNG", 100);
        }
        // The logo travels inside the user record as base64 text, the form in which the server
        // keeps it.
        QTest::newRow("a logo far wider than tall") << QJsonValue(QString::fromLatin1(png.toBase64())) << true;
    }

    void shopPanel()
    {
        QFETCH(QJsonValue, logo);
        QFETCH(bool, shown);
        TestApp t;
        QJsonObject user = TestApp::defaultUser();
        user.insert(QStringLiteral("logo"), logo);
        ListProfile *profile = openProfile(t, {}, user);
        QVERIFY(profile);
        QVERIFY(profile->hasUser());
        QCOMPARE(profile->shopName(), QStringLiteral("ຮ້ານທົດລອງ"));
        QCOMPARE(profile->shopPhone(), QStringLiteral("02055551234"));
        // Without a logo of its own the shop gets the packaged picture, and there is no stored
        // image to look at.
        if (!shown) {
            QCOMPARE(profile->logoSource(), QStringLiteral("qrc:/qt/qml/Brisko/assets/logo/logo_bg.png"));
            return;
        }
        const QString prefix = QStringLiteral("image://store/");
        QVERIFY(profile->logoSource().startsWith(prefix));
        QSize size;
        // Asks the image store directly, as the QML engine would with the part of the address
        // after the prefix. The invalid QSize means that no size is requested, so the stored 160
        // by 160 picture comes back.
        const QImage circle = profile->context().images->image(profile->logoSource().mid(prefix.size()), &size, QSize());
        QCOMPARE(circle.size(), QSize(160, 160));
        // The centre is tested because it lies inside the circle whatever happens at the corners.
        QCOMPARE(circle.pixelColor(80, 80), QColor(Qt::darkRed));
    }

    // The phone decides about the cookies: they are cleared only when it differs from the stored
    // 02055551234. An empty name or phone stops the edit before anything is sent or cleared.
    void editDialog_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("phone");
        QTest::addColumn<bool>("sent");
        QTest::addColumn<bool>("cookiesCleared");
        QTest::newRow("name only") << QStringLiteral("ຮ້ານໃໝ່") << QStringLiteral("02055551234") << true << false;
        QTest::newRow("new phone") << QStringLiteral("ຮ້ານທົດລອງ") << QStringLiteral("02099990000") << true << true;
        QTest::newRow("empty phone") << QStringLiteral("ຮ້ານໃໝ່") << QString() << false << false;
        QTest::newRow("empty name") << QString() << QStringLiteral("02099990000") << false << false;
    }

    void editDialog()
    {
        QFETCH(QString, name);
        QFETCH(QString, phone);
        QFETCH(bool, sent);
        QFETCH(bool, cookiesCleared);
        TestApp t;
        ListProfile *profile = openProfile(t);
        QVERIFY(profile);
        // The server's answer is the default record with the typed values in it, so it can be
        // compared whole with the stored user afterwards.
        QJsonObject answer = TestApp::defaultUser();
        answer.insert(QStringLiteral("name"), name);
        answer.insert(QStringLiteral("phone"), phone);
        answer.insert(QStringLiteral("email"), QString());
        // Minus one means that the request never came, which differs from zero, a request that
        // came before any clearing.
        int clearsAtRequest = -1;
        t.server.handle("POST", QStringLiteral("/user/edit-profile"), [&](const RecordedRequest &) {
            // Notes how often the cookies had been cleared when the request arrived. The final
            // count alone could not tell whether clearing came before or after it.
            clearsAtRequest = t.webBrowser.clears;
            return ScriptedAnswer::json(200, answer);
        });

        profile->editProfile();
        auto *dialog = topState<ProfileDialog>(t);
        QVERIFY(dialog);
        // A tap outside must not throw away what was typed, so the edit dialog is closed by its
        // own buttons. The success notice below can be dismissed.
        QVERIFY(!t.nav().top()->dismissible());
        QCOMPARE(dialog->name(), QStringLiteral("ຮ້ານທົດລອງ"));
        QCOMPARE(dialog->platformOrder(), QStringLiteral("Facebook, WhatsApp"));
        dialog->setName(name);
        dialog->setPhone(phone);
        // The email may be empty, unlike the name and the phone, and is then sent as an empty
        // text.
        dialog->setEmail(QString());
        dialog->confirm();

        if (!sent) {
            t.runAll();
            QCOMPARE(t.server.countTo(QStringLiteral("/user/edit-profile")), 0);
            QCOMPARE(t.webBrowser.clears, 0);
            // The same dialog object must still be on top, so it was neither closed nor opened
            // anew.
            QCOMPARE(topState<ProfileDialog>(t), dialog);
            QCOMPARE(dialog->name(), name);
            return;
        }
        QTRY_VERIFY(t.routes().contains(QStringLiteral("SuccessDialog")));
        // The cookies go before the request, and only for a new phone.
        QCOMPARE(clearsAtRequest, cookiesCleared ? 1 : 0);
        QCOMPARE(t.webBrowser.clears, cookiesCleared ? 1 : 0);
        // The expected body is put together by hand to fix the order of its keys. The platforms go
        // as one text, "Facebook, WhatsApp", and not as a list.
        const QByteArray expected = QByteArray("{\"user_id\":7,\"name\":\"") + name.toUtf8() + "\",\"phone\":\"" + phone.toUtf8()
                                    + "\",\"email\":\"\",\"platform_order\":\"Facebook, WhatsApp\"}";
        QCOMPARE(t.server.requestsTo(QStringLiteral("/user/edit-profile")).at(0).body, expected);
        // The answer is the new record; the dialog has closed and the notice goes three seconds later.
        QCOMPARE(storedUser(t), answer);
        QCOMPARE(t.routes(), (QStringList{QStringLiteral("ListProfile"), QStringLiteral("SuccessDialog")}));
        QCOMPARE(qobject_cast<DialogContent *>(t.nav().top()->screen())->text, QStringLiteral("ທ່ານໄດ້ແກ້ໄຂຂໍ້ມູນຮ່້ານສຳເລັດ"));
        QVERIFY(t.nav().top()->dismissible());
        // One millisecond before three seconds the notice still stands; the next step of one
        // millisecond removes it.
        t.clock->advance(3s - 1ms);
        QCOMPARE(t.routes().size(), 2);
        t.clock->advance(1ms);
        QCOMPARE(t.routes(), QStringList{QStringLiteral("ListProfile")});
        // The screen takes up the new record a little after it is stored, so the name is waited
        // for; the phone comes with it.
        QTRY_COMPARE(profile->shopName(), name);
        QCOMPARE(profile->shopPhone(), phone);
    }

    // Cancelling clears the typed fields, closes the dialog and sends nothing. The fields are read
    // straight after cancel, before runAll, because a closed dialog's object does not stay for
    // long.
    void editCancelled()
    {
        TestApp t;
        ListProfile *profile = openProfile(t);
        QVERIFY(profile);
        profile->editProfile();
        auto *dialog = topState<ProfileDialog>(t);
        QVERIFY(dialog);
        dialog->setPhone(QStringLiteral("020"));
        dialog->cancel();
        QCOMPARE(dialog->name(), QString());
        QCOMPARE(dialog->phone(), QString());
        QCOMPARE(t.routes(), QStringList{QStringLiteral("ListProfile")});
        t.runAll();
        QCOMPARE(t.server.countTo(QStringLiteral("/user/edit-profile")), 0);
    }

    // Only a JSON object counts as a user record. A list, a bare text and a page of HTML all come
    // with status 200, so the status alone must not be taken for success.
    void editRefused_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("a list") << 200 << QByteArray("[1, 2]");
        QTest::newRow("a text") << 200 << QByteArray("\"ok\"");
        QTest::newRow("not JSON") << 200 << QByteArray("<html>saved</html>");
        QTest::newRow("server error") << 500 << QByteArray("{\"detail\": \"database locked\"}");
    }

    // An answer that is no record, or a failure, changes nothing and leaves the dialog open with
    // what was typed; the error dialog stays away while the edit dialog is open.
    void editRefused()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        TestApp t;
        ListProfile *profile = openProfile(t);
        QVERIFY(profile);
        // Kept as the raw text, so that even a rewrite of the same record in another form would
        // show.
        const QString before = t.prefs().string(PrefKeys::user);
        // Sent raw, because some of these bodies are not JSON although the answer's type says so.
        t.server.on("POST", QStringLiteral("/user/edit-profile"), ScriptedAnswer::raw(status, body, "application/json"));
        profile->editProfile();
        auto *dialog = topState<ProfileDialog>(t);
        dialog->setName(QStringLiteral("ຮ້ານໃໝ່"));
        dialog->confirm();
        t.runAll();
        QCOMPARE(t.server.countTo(QStringLiteral("/user/edit-profile")), 1);
        QCOMPARE(t.prefs().string(PrefKeys::user), before);
        QCOMPARE(t.routes(), (QStringList{QStringLiteral("ListProfile"), QStringLiteral("ProfileDialog")}));
        QCOMPARE(dialog->name(), QStringLiteral("ຮ້ານໃໝ່"));
        QCOMPARE(profile->shopName(), QStringLiteral("ຮ້ານທົດລອງ"));
        // A second try goes out again.
        dialog->confirm();
        // The dialog must be ready for another press after a failure; if it still took itself for
        // busy, the count would stay at one.
        t.runAll();
        QCOMPARE(t.server.countTo(QStringLiteral("/user/edit-profile")), 2);
    }

    void carrierRows()
    {
        TestApp t;
        // Two accounts with one carrier, and one with a carrier this screen does not offer.
        const QJsonArray accounts{account(21, QStringLiteral("ມິໄຊ")), account(22, QStringLiteral("ມິໄຊ")), account(23, QStringLiteral("ກຽງໄກ")),
                                  account(24, QStringLiteral("ມີໄຊ"))};
        // The last account's carrier is spelled with another vowel than the offered one and is a
        // different name. Names are matched exactly, so it lights no row, and neither does the
        // third account, whose carrier has no row.
        ListProfile *profile = openProfile(t, accounts);
        QVERIFY(profile);
        const QVariantList rows = profile->carriers();
        // There are as many rows as offered carriers, three, however many accounts the server
        // lists.
        QCOMPARE(rows.size(), 3);
        QCOMPARE(rows.at(0).toMap().value(QStringLiteral("title")).toString(), QStringLiteral("ເຊື່ອມຕໍ່ຂົນສົ່ງ (ອະນຸສິດ) : "));
        QCOMPARE(rows.at(1).toMap().value(QStringLiteral("name")).toString(), QStringLiteral("ຮຸ່ງອາຮຸນ"));
        // Two accounts with the same carrier light its row once.
        QCOMPARE(connectedCarriers(profile), QStringList{QStringLiteral("ມິໄຊ")});

        // Disconnecting removes the first of the two accounts, then the list is read again.
        serverLists(t, QJsonArray{accounts.at(1), accounts.at(2)});
        // Added after serverLists, which would otherwise wipe it. The new list already lacks
        // account 21, as the server's would after the deletion.
        t.server.onJson("DELETE", QStringLiteral("/logistics/21"), 200, QJsonObject{{QStringLiteral("status"), true}});
        // Row 2 is connected, so it opens the confirmation; a row without an account opens the
        // login form instead, as connectReloadsWhenClosed shows.
        profile->openCarrier(2);
        auto *confirmation = topState<DisconnectDialog>(t);
        QVERIFY(confirmation);
        QCOMPARE(confirmation->title(), QStringLiteral("ປິດເຊື່ອມຕໍ່ຂົນສົ່ງມິໄຊ"));
        confirmation->confirm();
        QTRY_COMPARE(t.barTexts(), QStringList{QStringLiteral("ປິດການເຊື່ອມຕໍ່ແລ້ວ")});
        QCOMPARE(t.routes(), QStringList{QStringLiteral("ListProfile")});
        // The first read came with the opening and the second follows the deletion.
        QTRY_COMPARE(t.server.countTo(QStringLiteral("/logistics/7")), 2);
        t.runAll();
        QCOMPARE(t.server.countTo(QStringLiteral("/logistics/21")), 1);
        QCOMPARE(t.server.countTo(QStringLiteral("/logistics/22")), 0);
        // Account 22 is still there, so the row stays connected although one disconnection has
        // succeeded.
        QCOMPARE(connectedCarriers(profile), QStringList{QStringLiteral("ມິໄຊ")});

        // The row now acts on the remaining account.
        serverLists(t, QJsonArray{accounts.at(2)});
        t.server.onJson("DELETE", QStringLiteral("/logistics/22"), 200, QJsonObject{{QStringLiteral("status"), true}});
        profile->openCarrier(2);
        // The id has to come from the list just read. Had the row kept the old one, it would ask
        // to delete account 21 a second time.
        QCOMPARE(topState<DisconnectDialog>(t)->accountId(), 22);
        topState<DisconnectDialog>(t)->confirm();
        // With the last account of this carrier gone the row goes dark; account 23 is still listed
        // but has no row.
        QTRY_COMPARE(connectedCarriers(profile), QStringList());
        QCOMPARE(t.server.countTo(QStringLiteral("/logistics/22")), 1);
    }

    void disconnectFails()
    {
        TestApp t;
        ListProfile *profile = openProfile(t, {account(31, QStringLiteral("ອະນຸສິດ"))});
        QVERIFY(profile);
        // Added after openProfile, whose call to serverLists would have cleared it.
        t.server.onJson("DELETE", QStringLiteral("/logistics/31"), 500, QJsonObject{});
        profile->openCarrier(0);
        topState<DisconnectDialog>(t)->confirm();
        t.runAll();
        // The confirmation stays, with no error dialog over it; the accounts are read again.
        QCOMPARE(t.routes(), (QStringList{QStringLiteral("ListProfile"), QStringLiteral("DisconnectDialog")}));
        // The accounts are read again even after a failure, so the row shows what the server
        // really holds.
        QCOMPARE(t.server.countTo(QStringLiteral("/logistics/7")), 2);
        QCOMPARE(connectedCarriers(profile), QStringList{QStringLiteral("ອະນຸສິດ")});
        // "ຍົກເລີກ" closes it.
        topState<DisconnectDialog>(t)->cancel();
        QCOMPARE(t.routes(), QStringList{QStringLiteral("ListProfile")});
    }

    void connectReloadsWhenClosed()
    {
        TestApp t;
        ListProfile *profile = openProfile(t, {});
        QVERIFY(profile);
        QCOMPARE(connectedCarriers(profile), QStringList());
        profile->openCarrier(1);
        auto *form = topState<FormLogistics>(t);
        QVERIFY(form);
        QCOMPARE(form->logisticsName(), QStringLiteral("ຮຸ່ງອາຮຸນ"));
        QCOMPARE(t.nav().top()->kind(), Route::Kind::Dialog);
        // One read so far, from the opening: bringing up the form causes none.
        QCOMPARE(t.server.countTo(QStringLiteral("/logistics/7")), 1);
        // Closed by a tap outside: the list is read again all the same.
        serverLists(t, QJsonArray{account(41, QStringLiteral("ຮຸ່ງອາຮຸນ"))});
        // Leaves the form without submitting it. The list was changed on the server beforehand, so
        // the connected row can only come from a new read.
        t.nav().dismissTop();
        QTRY_COMPARE(connectedCarriers(profile), QStringList{QStringLiteral("ຮຸ່ງອາຮຸນ")});
        QCOMPARE(t.server.countTo(QStringLiteral("/logistics/7")), 2);
    }

    // Opens the screen by hand, because openProfile scripts a list that succeeds. When the
    // accounts cannot be read the three rows remain, all of them unconnected, so the screen is
    // still usable.
    void accountsFail()
    {
        TestApp t;
        t.signIn();
        t.server.onJson("GET", QStringLiteral("/logistics/7"), 500, QJsonObject{});
        t.nav().replaceAllWith(QStringLiteral("ListProfile"));
        auto *profile = qobject_cast<ListProfile *>(t.nav().topScreen()->screen());
        t.runAll();
        QCOMPARE(profile->carriers().size(), 3);
        QCOMPARE(connectedCarriers(profile), QStringList());
    }

    void logoUpload_data()
    {
        QTest::addColumn<bool>("camera");
        QTest::newRow("camera") << true;
        QTest::newRow("file chooser") << false;
    }

    // The camera's photo is sent as it was taken; a chosen file as a 200 by 200 JPEG. Either
    // way the record the server answers with is shown.
    void logoUpload()
    {
        QFETCH(bool, camera);
        TestApp t;
        ListProfile *profile = openProfile(t);
        QVERIFY(profile);
        const QString path = t.dir.filePath(camera ? QStringLiteral("shot.png") : QStringLiteral("chosen.png"));
        // The picture is not square, so the 200 by 200 result for a chosen file shows that it was
        // brought to a square and not merely made smaller.
        QImage picture(1000, 800, QImage::Format_RGB32);
        picture.fill(Qt::darkCyan);
        QVERIFY(picture.save(path, "PNG"));
        // The camera is asked first either way. With no photo set in the fake it returns nothing,
        // and the file chooser follows; that is why the camera count below is one in both rows and
        // the chooser's depends on the row.
        if (camera)
            t.camera.next = CameraResult{path, QString()};
        else
            t.files.next = path;
        // The answer carries a small yellow logo, unlike the picture sent, so the stored record
        // can only be the server's.
        QImage logo(40, 40, QImage::Format_RGB32);
        logo.fill(Qt::yellow);
        QByteArray logoPng;
        {
            QBuffer buffer(&logoPng);
            buffer.open(QIODevice::WriteOnly);
            logo.save(&buffer, "PNG");
        }
        QJsonObject answer = TestApp::defaultUser();
        answer.insert(QStringLiteral("logo"), QString::fromLatin1(logoPng.toBase64()));
        t.server.onJson("POST", QStringLiteral("/user/edit-logo"), 200, answer);
        const QString before = profile->logoSource();

        profile->changeLogo();
        t.runAll();
        QCOMPARE(t.camera.calls, 1);
        QCOMPARE(t.files.calls, camera ? 0 : 1);
        const QJsonObject body = t.server.requestsTo(QStringLiteral("/user/edit-logo")).value(0).json().toObject();
        // The user id goes as the text "7" here, while the profile edit and the carrier form send
        // it as a number.
        QCOMPARE(body.value(QStringLiteral("user_id")), QJsonValue(QStringLiteral("7")));
        const QByteArray sent = QByteArray::fromBase64(body.value(QStringLiteral("logo")).toString().toLatin1());
        if (camera) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadOnly));
            // Byte for byte the file the camera wrote: the photo is not decoded and encoded again
            // on the way.
            QCOMPARE(sent, file.readAll());
        } else {
            // FF D8 are the bytes that begin a JPEG file. The chosen file was a PNG, so it has
            // been converted.
            QVERIFY(sent.startsWith("\xFF\xD8"));
            QCOMPARE(QImage::fromData(sent, "JPEG").size(), QSize(200, 200));
        }
        QCOMPARE(storedUser(t), answer);
        // A new logo must get a new address; under the old one QML could go on showing the picture
        // it has cached.
        QVERIFY(profile->logoSource() != before);
        QVERIFY(profile->logoSource().startsWith(QStringLiteral("image://store/")));
    }

    // Neither fake has a picture to give, so the camera and then the chooser come back empty.
    // Nothing is uploaded, yet the accounts are read a second time.
    void logoNothingChosen()
    {
        TestApp t;
        ListProfile *profile = openProfile(t);
        QVERIFY(profile);
        profile->changeLogo();
        t.runAll();
        QCOMPARE(t.files.calls, 1);
        QCOMPARE(t.server.countTo(QStringLiteral("/user/edit-logo")), 0);
        QCOMPARE(t.server.countTo(QStringLiteral("/logistics/7")), 2); // the opening steps ran again
    }
};

// Supplies main() for this test program; the moc file is included below because the class is
// defined here.
QTEST_MAIN(TestListProfile)
#include "tst_list_profile.moc"
