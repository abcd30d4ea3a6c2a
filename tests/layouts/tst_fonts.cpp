// The typefaces the program carries are the ones its text is drawn with, also where the desktop
// has its own copies of them installed (Debian's fonts-noto-core and the Material icons' WOFF2
// and TTF files): every face comes from the program's resources, none from a system file.
#include "kit/fonts.h"

#include <QFont>
#include <QFontInfo>
#include <QGuiApplication>
#include <QtTest>
#include <private/qfont_p.h>
#include <private/qfontengine_p.h>

class TestFonts : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { Fonts::load(); }

    void builtInFaces_data()
    {
        QTest::addColumn<QString>("family");
        QTest::addColumn<bool>("bold");
        QTest::addColumn<QString>("sample");
        QTest::newRow("Lao") << QStringLiteral("Noto Sans Lao") << false << QStringLiteral("ເຂົ້າລະບົບ");
        QTest::newRow("Lao bold") << QStringLiteral("Noto Sans Lao") << true << QStringLiteral("ເຂົ້າລະບົບ");
        QTest::newRow("Latin") << QStringLiteral("Noto Sans") << false << QStringLiteral("demo@brisko.la 0205");
        QTest::newRow("Latin bold") << QStringLiteral("Noto Sans") << true << QStringLiteral("Brisko 1,250");
        QTest::newRow("icons") << QStringLiteral("Material Icons") << false << QStringLiteral("person");
    }

    void builtInFaces()
    {
        QFETCH(QString, family);
        QFETCH(bool, bold);
        QFETCH(QString, sample);
        QFont font(family);
        font.setPixelSize(16);
        font.setBold(bold);
        QCOMPARE(QFontInfo(font).family(), family);
        QFontEngine *engine = QFontPrivate::get(font)->engineForScript(QChar::Script_Common);
        QVERIFY(engine);
        if (engine->type() == QFontEngine::Multi)
            engine = static_cast<QFontEngineMulti *>(engine)->engine(0);
        // Faces registered from memory are named by Qt's own scheme, never a path on disk.
        const QByteArray file = engine->faceId().filename;
        QVERIFY2(file.startsWith(":qmemoryfonts/"), file.constData());
        QVERIFY(QFontMetricsF(font).horizontalAdvance(sample) > 0);
    }
};

QTEST_MAIN(TestFonts)
#include "tst_fonts.moc"
