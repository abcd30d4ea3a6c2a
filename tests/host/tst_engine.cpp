// The engine's C interface in this process, over the tests' application library (fake_app.cpp):
// plug-in registrars, the view a host embeds, and the refusals.
#include "engine_api.h"

#include <QGuiApplication>
#include <QQuickWindow>
#include <QtTest>

namespace {

BriskoEngine createEngine(const char *library, const QList<QByteArray> &arguments = {})
{
    QList<const char *> pointers;
    for (const QByteArray &argument : arguments)
        pointers << argument.constData();
    static const QByteArray assets = QDir::tempPath().toUtf8();
    const BriskoEngineProject project{assets.constData(), "icudtl.dat", library, nullptr, int(pointers.size()), pointers.constData()};
    return brisko_engine_create(&project);
}

QQuickWindow *fakeAppWindow()
{
    for (QWindow *window : QGuiApplication::allWindows())
        if (window->objectName() == QStringLiteral("fakeApp"))
            return qobject_cast<QQuickWindow *>(window);
    return nullptr;
}

void quitWith(void *code)
{
    brisko_quit_event_loop(*static_cast<int *>(code));
}

} // namespace

class TestEngine : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void refusesToStart_data()
    {
        QTest::addColumn<QByteArray>("library");
        QTest::newRow("no library") << QByteArray("/nonexistent/app.so");
        QTest::newRow("library without the entry") << QByteArray(BRISKO_LIBRARY_WITHOUT_ENTRY);
    }

    void refusesToStart()
    {
        QFETCH(QByteArray, library);
        QVERIFY(!createEngine(library.constData()));
    }

    void viewNeedsASize()
    {
        BriskoEngine engine = createEngine(BRISKO_FAKE_APP);
        QVERIFY(engine);
        // The controller takes the engine over, also when it fails.
        QVERIFY(!brisko_view_controller_create(0, 720, engine));
    }

    void registrars()
    {
        BriskoEngine engine = createEngine(BRISKO_FAKE_APP);
        QVERIFY(engine);
        BriskoViewController controller = brisko_view_controller_create(640, 480, engine);
        QVERIFY(controller);
        QVERIFY(!brisko_engine_get_registrar(engine, "web_view_of_another_build"));
        BriskoPluginRegistrar links = brisko_engine_get_registrar(engine, "link_opening");
        QVERIFY(links);
        QVERIFY(brisko_registrar_register_plugin(links));
        QVERIFY(!brisko_registrar_register_plugin(links));

        int code = 5;
        brisko_engine_set_next_frame_callback(engine, quitWith, &code);
        brisko_view_controller_show_window(controller, "engine test");
        QCOMPARE(brisko_run_event_loop(), 5);
        QQuickWindow *window = fakeAppWindow();
        QVERIFY(window);
        QCOMPARE(window->title(), QStringLiteral("engine test"));
        QCOMPARE(window->property("services").toStringList(), (QStringList{QStringLiteral("links"), QStringLiteral("clipboard")}));
        // The application took its services when it started: a plug-in cannot join later.
        QVERIFY(!brisko_registrar_register_plugin(brisko_engine_get_registrar(engine, "file_chooser")));
        brisko_view_controller_destroy(controller);
        QVERIFY(!fakeAppWindow());
    }

    // A host that embeds the view hands over its own window before the application starts: the
    // view becomes a shown child of it, and the application's window a shown, frameless child of
    // the view that fills it. A host that keeps its own window hidden until then still hears of
    // the first frame. Needs a windowing system with windows of other programs (X11 here; the
    // program itself is tested so in tst_embedding).
    void embeddedView()
    {
        if (!QGuiApplication::platformName().startsWith(QStringLiteral("xcb")))
            QSKIP("embedding needs X11: run by tst_engine_x11");
        QWindow host;
        host.resize(640, 480);
        host.create();
        void *hostWindow = reinterpret_cast<void *>(host.winId());

        BriskoEngine engine = createEngine(BRISKO_FAKE_APP, {QByteArray("embedded")});
        BriskoViewController controller = brisko_view_controller_create(640, 480, engine);
        QVERIFY(controller);
        QVERIFY(!brisko_view_controller_embed(controller, nullptr));
        void *view = brisko_view_controller_embed(controller, hostWindow);
        QVERIFY(view);
        QCOMPARE(brisko_view_controller_embed(controller, hostWindow), view);
        QVERIFY(!brisko_view_controller_embed(controller, reinterpret_cast<void *>(quintptr(host.winId()) + 1)));
        int code = 6;
        brisko_engine_set_next_frame_callback(brisko_view_controller_get_engine(controller), quitWith, &code);
        brisko_view_controller_force_redraw(controller);
        QCOMPARE(brisko_run_event_loop(), 6);
        QQuickWindow *window = fakeAppWindow();
        QVERIFY(window);
        QWindow *viewWindow = window->parent();
        QVERIFY(viewWindow);
        QCOMPARE(reinterpret_cast<void *>(viewWindow->winId()), view);
        QVERIFY(viewWindow->parent());
        QCOMPARE(reinterpret_cast<void *>(viewWindow->parent()->winId()), hostWindow);
        QVERIFY(viewWindow->isVisible());
        QVERIFY(window->isVisible());
        QVERIFY(window->flags() & Qt::FramelessWindowHint);
        QCOMPARE(window->size() * window->devicePixelRatio(), QSize(640, 480));
        QCOMPARE(window->property("arguments").toStringList(), QStringList{QStringLiteral("embedded")});
        brisko_view_controller_destroy(controller);
        QVERIFY(!fakeAppWindow());
    }

    // A view shown as the program's window is not embedded as well.
    void shownViewIsNotEmbedded()
    {
        BriskoEngine engine = createEngine(BRISKO_FAKE_APP);
        BriskoViewController controller = brisko_view_controller_create(640, 480, engine);
        QVERIFY(controller);
        brisko_view_controller_show_window(controller, "engine test");
        int someWindow = 0;
        QVERIFY(!brisko_view_controller_embed(controller, &someWindow));
        brisko_view_controller_destroy(controller);
    }
};

QTEST_MAIN(TestEngine)
#include "tst_engine.moc"
