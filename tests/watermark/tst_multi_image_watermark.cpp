// The batch watermark screen: corner choice and what it stores, the photo and logo pickers, the
// run button, a run's dialogs and files, and a failed run.
#include "test_app.h"

#include "core/clock.h"

#include <QThreadPool>
#include "core/console.h"
#include "kit/route_names.h"
#include "watermark/watermark.h"
#include "watermark/watermark_progress.h"

#include <QDir>
#include <QImage>
#include <QImageReader>
#include <QtTest>

namespace {

// Replaces the whole route stack, so a test can compare the complete route list afterwards. The
// cast yields null when the top screen is of another type, and that null is passed on to the
// caller. Calling it again in one test opens the screen anew; use the pointer from the latest
// call, as corner() does.
MultiImageWatermark *open(TestApp &t)
{
    t.nav().replaceAllWith(RouteNames::MultiImageWatermark);
    auto *screen = qobject_cast<MultiImageWatermark *>(t.nav().topScreen()->screen());
    // Runs then write below the test's own folder, which is what lets savedFiles() count the files
    // of this test alone.
    if (screen)
        screen->setOutputFolder(t.dir.filePath(QStringLiteral("Pictures/Velmora")));
    return screen;
}

// A plain white photo (JPEG) or a logo of one colour (PNG) in the test's folder.
QString picture(TestApp &t, const QString &name, QSize size, QColor colour = Qt::white)
{
    // RGB32 has no transparency, so a logo made here is fully opaque and replaces the photo's
    // pixels outright instead of mixing with them.
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    const QString path = t.dir.filePath(name);
    // The suffix decides the format. A ".png" picture keeps its exact colours, which logo()
    // depends on when it compares pixels with pure blue and pure white; a JPEG may shift them
    // slightly.
    image.save(path, name.endsWith(QStringLiteral(".png")) ? "PNG" : "JPEG", 95);
    return path;
}

// Returns full paths sorted by name. An output folder that does not exist lists as empty, so a run
// that failed before saving anything counts as 0 files here.
QStringList savedFiles(MultiImageWatermark *screen)
{
    QStringList files;
    const QDir out(screen->outputFolder());
    for (const QString &name : out.entryList({QStringLiteral("brisko-*.png")}, QDir::Files, QDir::Name))
        files << out.filePath(name);
    return files;
}

// qWaitFor keeps handling events while it waits, so the signals and timers behind a run are
// served; a blocking wait would hold them up. The helper returns void because QVERIFY leaves its
// function with a plain return.
void finishRun(MultiImageWatermark *screen)
{
    QVERIFY(QTest::qWaitFor([screen] { return !screen->processing(); }, 60000));
}

} // namespace

// Each test builds its own TestApp, so stored preferences, picker answers, the clock and the
// routes start afresh and the tests can run in any order. The slots ending in _data supply the
// rows for the test of the same name.
class TestMultiImageWatermark : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // A run's worker never outlives the test that started it (nor the program at exit).
    void cleanup() { QThreadPool::globalInstance()->waitForDone(); }

    // An invalid QVariant means that the key must be absent, which is a different result from a
    // stored number. Only the rows for corners 2 to 4 expect a value.
    void corner_data()
    {
        QTest::addColumn<int>("corner");
        QTest::addColumn<QVariant>("stored"); // "logo_option" afterwards; invalid: absent
        QTest::newRow("top left stores nothing") << 1 << QVariant();
        QTest::newRow("top right") << 2 << QVariant(2);
        QTest::newRow("bottom left") << 3 << QVariant(3);
        QTest::newRow("bottom right") << 4 << QVariant(4);
    }

    void corner()
    {
        QFETCH(int, corner);
        QFETCH(QVariant, stored);
        TestApp t;
        MultiImageWatermark *screen = open(t);
        QVERIFY(screen);
        // A newly opened screen starts at 1, so the first row sets the corner that is already
        // chosen.
        QCOMPARE(screen->corner(), 1);
        screen->setLogoOption(corner);
        QCOMPARE(screen->corner(), corner);
        QCOMPARE(screen->previewNumber(), QString::number(corner));
        QVERIFY(screen->previewSource().toString().endsWith(QStringLiteral("/assets/app/%1.jpeg").arg(corner)));
        // Putting a colon before the URL's path gives the resource path QImage can open, for
        // example ":/assets/app/2.jpeg". A picture that cannot be loaded has size 0 × 0, so this
        // also proves that each preview exists.
        QCOMPARE(QImage(QLatin1Char(':') + screen->previewSource().path()).size(), QSize(400, 400));
        // The optional keeps "no such key" apart from a stored value, and it is dereferenced below
        // only when the row expects one.
        const std::optional<int> value = t.prefs().getInt(QStringLiteral("logo_option"));
        QCOMPARE(value.has_value(), stored.isValid());
        if (stored.isValid())
            QCOMPARE(*value, stored.toInt());

        // Reopened: top left again, whatever was stored.
        screen = open(t);
        // The preferences are still the same ones here: in the "top right" row they hold 2 while
        // the new screen shows 1. The stored value therefore does not decide the corner a screen
        // opens with.
        QCOMPARE(screen->corner(), 1);
        QCOMPARE(screen->previewNumber(), QStringLiteral("1"));
    }

    // Choosing corner 1 writes nothing and removes nothing. After 3 and then 1 the screen shows 1
    // while "logo_option" still holds 3, so the stored number is the last corner other than top
    // left, not the current choice.
    void topLeftKeepsStoredCorner()
    {
        TestApp t;
        MultiImageWatermark *screen = open(t);
        screen->setLogoOption(3);
        screen->setLogoOption(1);
        QCOMPARE(screen->corner(), 1);
        QCOMPARE(t.prefs().getInt(QStringLiteral("logo_option")), std::optional<int>(3));
    }

    // Each row refuses one more permission than the row before, in the order storage, photos,
    // mediaLibrary. One grant among the three is enough; the denied line is expected when all
    // three are refused.
    void permissions_data()
    {
        QTest::addColumn<QStringList>("refused");
        QTest::addColumn<QString>("line");
        QTest::newRow("storage") << QStringList{} << "Permission granted!";
        QTest::newRow("photos") << QStringList{QStringLiteral("storage")} << "Permission granted!";
        QTest::newRow("media library") << QStringList{QStringLiteral("storage"), QStringLiteral("photos")} << "Permission granted!";
        QTest::newRow("none") << QStringList{QStringLiteral("storage"), QStringLiteral("photos"), QStringLiteral("mediaLibrary")}
                              << "Permission denied!";
    }

    void permissions()
    {
        QFETCH(QStringList, refused);
        QFETCH(QString, line);
        QStringList lines;
        // The sink holds a reference to `lines`, so it must be taken away before the list is
        // destroyed. Locals go in reverse order: first the TestApp, then `restore`, then `lines`,
        // so anything printed while the app closes still finds a live list.
        setConsoleSink([&lines](const QString &text) { lines << text; });
        auto restore = qScopeGuard([] { setConsoleSink({}); });
        TestApp t;
        // The answers have to be in place before open(), because opening the screen is what sets
        // off the requests.
        for (const QString &permission : refused)
            t.permissions.answers.insert(permission, PermissionService::Status::Denied);
        QVERIFY(open(t));
        // The answer may arrive after open() has returned, so the line is waited for. On failure
        // the message shows everything that was printed, joined with '#'.
        QTRY_VERIFY2(lines.contains(line), qPrintable(lines.join(QLatin1Char('#'))));
        // One verdict for the whole sequence: three refusals print a single denied line, not one
        // for each permission.
        QCOMPARE(lines.count(QStringLiteral("Permission granted!")) + lines.count(QStringLiteral("Permission denied!")), 1);
    }

    void pickPhotos()
    {
        TestApp t;
        MultiImageWatermark *screen = open(t);
        QVERIFY(!screen->hasPhotos());
        // The paths are plain strings with no files made for them, so picking must not depend on
        // reading the pictures. The two folders differ, which shows that the listed name is just
        // the last part of the path.
        t.files.nextMany = {QStringLiteral("/photos/shop/a.jpg"), QStringLiteral("/photos/b.png")};
        // waitFor runs an event loop until the coroutine ends, so the checks that follow see the
        // finished choice.
        QCoro::waitFor(screen->_pickImages());
        QCOMPARE(screen->chosenPhotos(), t.files.nextMany);
        QCOMPARE(screen->photos().value(0).toMap().value(QStringLiteral("name")).toString(), QStringLiteral("a.jpg"));
        QCOMPARE(screen->photos().value(1).toMap().value(QStringLiteral("source")).toUrl(), QUrl::fromLocalFile(QStringLiteral("/photos/b.png")));

        // Cancelled: the earlier choice stays.
        t.files.nextMany.clear();
        QCoro::waitFor(screen->_pickImages());
        // The expected list is written out because nextMany, used for the first comparison, is
        // empty by now.
        QCOMPARE(screen->chosenPhotos(), (QStringList{QStringLiteral("/photos/shop/a.jpg"), QStringLiteral("/photos/b.png")}));

        // Confirmed: replaced entirely.
        t.files.nextMany = {QStringLiteral("/photos/c.jpeg")};
        QCoro::waitFor(screen->_pickImages());
        QCOMPARE(screen->chosenPhotos(), QStringList{QStringLiteral("/photos/c.jpeg")});
        // The cancelled call counts too: one first choice, one cancellation and one replacement
        // make 3.
        QCOMPARE(t.files.manyCalls, 3);
        QVERIFY(t.files.lastExtensions.contains(QStringLiteral("jpg")));
    }

    // The first call runs with no answer set in `next`, which acts as a cancelled picker and must
    // leave "logoPath" absent. The second stores the path as it was given, without the file having
    // to exist; a missing logo shows up when a run starts, as in failure().
    void chooseLogo()
    {
        TestApp t;
        MultiImageWatermark *screen = open(t);
        QCoro::waitFor(screen->chooseLogo());
        QVERIFY(!t.prefs().contains(QStringLiteral("logoPath")));
        t.files.next = QStringLiteral("/logos/shop.png");
        QCoro::waitFor(screen->chooseLogo());
        QCOMPARE(t.prefs().string(QStringLiteral("logoPath")), QStringLiteral("/logos/shop.png"));
    }

    void runNeedsPhotosAndNoRun()
    {
        TestApp t;
        MultiImageWatermark *screen = open(t);
        QVERIFY(!screen->canRun());
        // runBatch() is called although canRun() is false: it has to refuse by itself and not rely
        // on a disabled button. The unchanged route list shows that no progress dialog was opened.
        screen->runBatch();
        QCOMPARE(t.routes(), QStringList{RouteNames::MultiImageWatermark});

        t.files.nextMany = {picture(t, QStringLiteral("a.jpg"), QSize(50, 40)), picture(t, QStringLiteral("b.jpg"), QSize(50, 40))};
        QCoro::waitFor(screen->_pickImages());
        QVERIFY(screen->canRun());
        screen->runBatch();
        // The flag is already set when runBatch() returns, before any event is handled. That
        // closes the gap in which a quick second press could start another run.
        QVERIFY(screen->processing());
        QVERIFY(!screen->canRun());
        screen->runBatch(); // refused: one run at a time
        QCOMPARE(t.routes().count(QStringLiteral("WatermarkProgress")), 1);
        finishRun(screen);
        // Two files for two photos confirm that the refused call did no work; a second run would
        // have made it 4.
        QCOMPARE(savedFiles(screen).size(), 2);
        QVERIFY(screen->canRun());
    }

    void twoPhotoRun()
    {
        TestApp t;
        MultiImageWatermark *screen = open(t);
        t.files.nextMany = {picture(t, QStringLiteral("one.jpg"), QSize(120, 90)), picture(t, QStringLiteral("two.png"), QSize(64, 48))};
        QCoro::waitFor(screen->_pickImages());
        screen->runBatch();
        QCOMPARE(t.nav().top()->name(), QStringLiteral("WatermarkProgress"));
        auto *progress = qobject_cast<WatermarkProgress *>(t.nav().top()->screen());
        QVERIFY(progress);
        // No events have been handled since runBatch(), so the dialog still shows its starting
        // count, 0 of 2.
        QCOMPARE(progress->countText(), QStringLiteral("ສຳເລັດແລ້ວ 0 / 2 ຮູບ"));
        QStringList counts;
        // Connected before finishRun() lets events through, so the first step is recorded as well.
        // The dialog is also the context object, which ends the connection when the dialog goes.
        connect(progress, &WatermarkProgress::changed, progress, [&counts, progress] { counts << progress->countText(); });
        finishRun(screen);
        QCOMPARE(counts, (QStringList{QStringLiteral("ສຳເລັດແລ້ວ 1 / 2 ຮູບ"), QStringLiteral("ສຳເລັດແລ້ວ 2 / 2 ຮູບ")}));

        const QStringList files = savedFiles(screen);
        QCOMPARE(files.size(), 2);
        // Either size is accepted for either file, so the check does not depend on the order in
        // which the names sort.
        const QList<QSize> sizes{QSize(120, 90), QSize(64, 48)};
        for (const QString &file : files) {
            QImageReader reader(file);
            QCOMPARE(reader.format(), QByteArray("png"));
            QVERIFY(sizes.contains(reader.size()));
        }
        // The completion dialog has taken the place of the progress dialog; it is not stacked on
        // top of it.
        QCOMPARE(t.routes(), (QStringList{RouteNames::MultiImageWatermark, QStringLiteral("WatermarkDone")}));
        QVERIFY(t.nav().messageBars().isEmpty());
        // The completion dialog closes by itself two seconds later.
        t.clock->advance(MultiImageWatermark::kDoneDialogTime - std::chrono::milliseconds(1));
        // The test's clock moves only when told to, so the limit is checked to the millisecond:
        // one short of kDoneDialogTime both routes remain, and the next millisecond removes the
        // dialog.
        QCOMPARE(t.routes().size(), 2);
        t.clock->advance(std::chrono::milliseconds(1));
        QCOMPARE(t.routes(), QStringList{RouteNames::MultiImageWatermark});
        // The photos stay chosen for another run.
        QVERIFY(screen->canRun());
    }

    void logo_data()
    {
        QTest::addColumn<bool>("chosen");
        QTest::newRow("built-in without logoPath") << false;
        QTest::newRow("chosen file") << true;
    }

    // A 200 by 100 white photo gets a 40 by 40 logo at (20, 20): the built-in logo is a red
    // disc, the chosen one a blue square.
    void logo()
    {
        QFETCH(bool, chosen);
        TestApp t;
        MultiImageWatermark *screen = open(t);
        if (chosen) {
            // The 30 × 30 logo is enlarged to 40 × 40 by repeating pixels, not by mixing them, so
            // each of its pixels stays exactly blue.
            t.files.next = picture(t, QStringLiteral("logo.png"), QSize(30, 30), QColor(0, 0, 255));
            QCoro::waitFor(screen->chooseLogo());
        }
        t.files.nextMany = {picture(t, QStringLiteral("photo.png"), QSize(200, 100))};
        QCoro::waitFor(screen->_pickImages());
        screen->runBatch();
        finishRun(screen);
        const QStringList files = savedFiles(screen);
        QCOMPARE(files.size(), 1);
        const QImage out = QImage(files.first()).convertToFormat(QImage::Format_RGB32);
        // Blue can be counted exactly, 40 × 40 = 1600 pixels. The disc leaves the square's corners
        // white and has softer colours, so its test accepts a range of reds and asks for more than
        // 1600 / 4 = 400; a full disc 40 across covers about 1256.
        int marked = 0;
        for (int y = 20; y < 60; ++y) {
            for (int x = 20; x < 60; ++x) {
                const QColor c = out.pixelColor(x, y);
                marked += chosen ? (c == QColor(0, 0, 255)) : (c.red() > 150 && c.green() < 100 && c.blue() < 100);
            }
        }
        if (chosen)
            QCOMPARE(marked, 40 * 40);
        else
            QVERIFY2(marked > 40 * 40 / 4, qPrintable(QString::number(marked)));
        // The logo covers 20 to 59 in both directions, so (19, 19) and (60, 60) are its nearest
        // diagonal neighbours outside. A logo one pixel too large or misplaced diagonally would
        // colour one of them.
        QCOMPARE(out.pixelColor(19, 19), QColor(Qt::white));
        QCOMPARE(out.pixelColor(60, 60), QColor(Qt::white));
        QCOMPARE(out.pixelColor(150, 80), QColor(Qt::white));
    }

    // Leaving the screen while the photos are stamped does not stop them: every photo is saved
    // and the done notice shows over the screen the owner went to.
    void runGoesOnAfterLeaving()
    {
        TestApp t;
        t.signIn();
        MultiImageWatermark *screen = open(t);
        // Read while the screen is still on the stack. After the routes are replaced the screen
        // may be gone, so nothing below uses the pointer.
        const QString folder = screen->outputFolder();
        QStringList photos;
        for (int i = 0; i < 4; ++i)
            photos << picture(t, QStringLiteral("photo-%1.jpg").arg(i), QSize(900, 700));
        t.files.nextMany = photos;
        QCoro::waitFor(screen->_pickImages());
        screen->runBatch();
        QCOMPARE(t.nav().top()->name(), QStringLiteral("WatermarkProgress"));
        t.nav().replaceAllWith(RouteNames::Home);
        // finishRun() needs the screen and cannot be used here; the notice's route is the sign
        // that the run has ended.
        QTRY_VERIFY_WITH_TIMEOUT(t.routes().contains(QStringLiteral("WatermarkDone")), 60000);
        QCOMPARE(t.routes().first(), RouteNames::Home);
        QCOMPARE(QDir(folder).entryList({QStringLiteral("brisko-*.png")}, QDir::Files).size(), 4);
    }

    // A missing logo stops the run before the first photo, so nothing is saved. An unreadable
    // second photo of three leaves the first one saved, and the third is not attempted.
    void failure_data()
    {
        QTest::addColumn<bool>("logoMoved");
        QTest::addColumn<int>("saved");
        QTest::newRow("logo moved since it was chosen") << true << 0;
        QTest::newRow("second photo not a picture") << false << 1;
    }

    void failure()
    {
        QFETCH(bool, logoMoved);
        QFETCH(int, saved);
        QStringList lines;
        setConsoleSink([&lines](const QString &text) { lines << text; });
        auto restore = qScopeGuard([] { setConsoleSink({}); });
        TestApp t;
        MultiImageWatermark *screen = open(t);
        const QString logo = picture(t, QStringLiteral("shop-logo.png"), QSize(30, 30), Qt::blue);
        t.files.next = logo;
        QCoro::waitFor(screen->chooseLogo());
        // The name ends in ".jpg" but the content is text, so the file is accepted when picked and
        // fails once the run tries to decode it.
        const QString text = t.dir.filePath(QStringLiteral("notes.jpg"));
        QFile notes(text);
        QVERIFY(notes.open(QIODevice::WriteOnly));
        notes.write("not a picture");
        notes.close();
        t.files.nextMany = {picture(t, QStringLiteral("first.jpg"), QSize(80, 60)), text, picture(t, QStringLiteral("third.jpg"), QSize(80, 60))};
        QCoro::waitFor(screen->_pickImages());
        // Moved after choosing and before running, so the stored path is out of date and the run
        // itself has to find that out.
        if (logoMoved)
            QVERIFY(QFile::rename(logo, t.dir.filePath(QStringLiteral("elsewhere.png"))));
        // The message shows paths with the platform's own separators, so the expected path is
        // converted the same way before it is searched for.
        const QString named = QDir::toNativeSeparators(logoMoved ? logo : text);

        screen->runBatch();
        finishRun(screen);
        QCOMPARE(savedFiles(screen).size(), saved);
        const QStringList bars = t.barTexts();
        QCOMPARE(bars.size(), 1);
        QVERIFY2(bars.first().startsWith(QStringLiteral("Error: ")), qPrintable(bars.first()));
        QVERIFY2(bars.first().contains(named), qPrintable(bars.first()));
        // section() takes the text before the first line break. The console must carry that line;
        // further lines of the bar are not compared with it.
        QVERIFY(lines.contains(bars.first().section(QLatin1Char('\n'), 0, 0)));
        // The photos saved before the stop stay, and the bar says how many.
        QCOMPARE(bars.first().contains(QStringLiteral("ບັນທຶກແລ້ວ 1 ຮູບ")), saved == 1);
        QCOMPARE(t.routes(), QStringList{RouteNames::MultiImageWatermark});
        // Runs every pending timer. A completion timer left over from a failed run would close a
        // route here, and the route list below would no longer match.
        t.clock->runAll();
        QCOMPARE(t.routes(), QStringList{RouteNames::MultiImageWatermark});
        QCOMPARE(savedFiles(screen).size(), saved);
        QVERIFY(screen->canRun());
    }

    // The stack holds two copies of the screen, and goHome() is called on the lower one. Both must
    // go, leaving a single Home route.
    void home()
    {
        TestApp t;
        t.signIn();
        MultiImageWatermark *screen = open(t);
        t.nav().pushNamed(RouteNames::MultiImageWatermark);
        screen->goHome();
        QCOMPARE(t.routes(), QStringList{RouteNames::Home});
    }
};

// Supplies main() and the application object that the event loops in these tests need.
QTEST_MAIN(TestMultiImageWatermark)
#include "tst_multi_image_watermark.moc"
