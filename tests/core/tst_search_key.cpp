// Texts that read the same find each other, whichever way they were typed.
#include "core/search_key.h"

#include <QTest>

using namespace Qt::StringLiterals;

class SearchKeyTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void sameKey_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        // "ນ້ຳ" (water) with the one-letter vowel, and spelt "ໍ" + "າ" with the tone mark on either side.
        QTest::newRow("vowel written as two, tone after") << u"ນໍ້າ"_s << u"ນ້ຳ"_s;
        QTest::newRow("vowel written as two, tone before") << u"ນ້ໍາ"_s << u"ນ້ຳ"_s;
        QTest::newRow("status as the list spells it") << u"ສຳເລັດ"_s << u"ສໍາເລັດ"_s;
        QTest::newRow("Latin in any case") << u"an-778899x"_s << u"AN-778899X"_s;
        QTest::newRow("full-width digits") << u"０２０５５"_s << u"02055"_s;
        QTest::newRow("plain text unchanged") << u"ກາເຟ 15000"_s << u"ກາເຟ 15000"_s;
    }
    void sameKey()
    {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        QCOMPARE(SearchKey::of(typed), SearchKey::of(stored));
    }

    // A typed part finds the whole: the key of a part is a part of the key.
    void partFindsWhole()
    {
        QVERIFY(SearchKey::of(u"ນໍ້າດື່ມ ຕຸກໃຫຍ່"_s).contains(SearchKey::of(u"ນ້ຳດື່ມ"_s)));
        QVERIFY(SearchKey::of(u"ເຄື່ອງຕີກັບສໍາເລັດ"_s).contains(SearchKey::of(u"ສຳເລັດ"_s)));
        QVERIFY(!SearchKey::of(u"ນາ"_s).contains(SearchKey::of(u"ນ້ຳ"_s)));
        // What is typed so far, up to the tone mark, is the start of the whole.
        QVERIFY(SearchKey::of(u"ນໍ້າປາ"_s).startsWith(SearchKey::of(u"ນ້"_s)));
    }
};

QTEST_APPLESS_MAIN(SearchKeyTest)
#include "tst_search_key.moc"
