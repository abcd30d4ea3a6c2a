// The shop profile against the real local shop server and its demo shop: the carrier accounts
// connected and disconnected through the screens, and the shop's details edited.
#include "shop_server_process.h"
#include "test_app.h"
#include "carrier_rows.h"

#include "config/preference_keys.h"
#include "logistics/form_logistics.h"
#include "profile/disconnect_dialog.h"
#include "profile/list_profile.h"
#include "profile/profile_dialog.h"

#include <QJsonDocument>
#include <QtTest>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

template<typename T>
T *topState(TestApp &t)
{
    return t.nav().top() ? qobject_cast<T *>(t.nav().top()->screen()) : nullptr;
}

} // namespace

class TestProfileLive : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void carriersAndDetails()
    {
        ShopServerProcess server;
        QVERIFY2(server.start(QStringLiteral(BRISKO_SERVER_BINARY)), server.output().constData());
        TestApp t;
        QVERIFY(t.signInToDemoShop(server.baseUrl()));
        t.nav().replaceAllWith(u"ListProfile"_s);
        auto *profile = qobject_cast<ListProfile *>(t.nav().topScreen()->screen());
        t.runAll();
        // The demo shop has its Anousith account connected.
        QCOMPARE(connectedCarriers(profile), QStringList{u"ອະນຸສິດ"_s});

        // Connecting Mixay through the form.
        profile->openCarrier(2);
        auto *form = topState<FormLogistics>(t);
        QVERIFY(form);
        form->setLogin(u" 02055512345 "_s);
        form->setPassword(u" carrier-pw "_s);
        form->submit();
        QTRY_COMPARE(t.barTexts(), QStringList{u"ການເຊື່ອມຕໍ່ສຳເລັດ"_s});
        t.runAll();
        QCOMPARE(t.routes(), QStringList{u"ListProfile"_s});
        QCOMPARE(connectedCarriers(profile), (QStringList{u"ອະນຸສິດ"_s, u"ມິໄຊ"_s}));

        // Disconnecting Anousith.
        profile->openCarrier(0);
        topState<DisconnectDialog>(t)->confirm();
        QTRY_COMPARE(t.barTexts(), QStringList{u"ປິດການເຊື່ອມຕໍ່ແລ້ວ"_s});
        t.runAll();
        QCOMPARE(t.routes(), QStringList{u"ListProfile"_s});
        QCOMPARE(connectedCarriers(profile), QStringList{u"ມິໄຊ"_s});

        // The shop's details: the server's answer becomes the stored record, which still
        // refreshes the session.
        profile->editProfile();
        auto *dialog = topState<ProfileDialog>(t);
        QVERIFY(dialog);
        dialog->setName(u"ຮ້ານ ບຣິສໂກ ໃໝ່"_s);
        dialog->setPlatformOrder(u"Facebook, TikTok"_s);
        dialog->confirm();
        QTRY_VERIFY(t.routes().contains(u"SuccessDialog"_s));
        t.clock->advance(3s);
        t.runAll();
        const QJsonObject stored = QJsonDocument::fromJson(t.prefs().string(PrefKeys::user).toUtf8()).object();
        QCOMPARE(stored.value(u"name"_s).toString(), u"ຮ້ານ ບຣິສໂກ ໃໝ່"_s);
        QCOMPARE(stored.value(u"platform_order"_s).toString(), u"Facebook, TikTok"_s);
        QVERIFY(!stored.value(u"key_active"_s).toString().isEmpty());
        QCOMPARE(profile->shopName(), u"ຮ້ານ ບຣິສໂກ ໃໝ່"_s);
        QCOMPARE(t.webBrowser.clears, 0);
    }
};

QTEST_MAIN(TestProfileLive)
#include "tst_profile_live.moc"
