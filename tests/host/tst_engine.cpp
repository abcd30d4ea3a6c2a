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

    // A host that embeds the view gets a native window before the application starts; the
    // application's window is placed in it and fills it, and a host that keeps its own window
    // hidden until then still hears of the first frame.
    void embeddedView()
    {
        BriskoEngine engine = createEngine(BRISKO_FAKE_APP, {QByteArray("embedded")});
        BriskoViewController controller = brisko_view_controller_create(640, 480, engine);
        QVERIFY(controller);
        void *native = brisko_view_controller_get_native_window(controller);
        QVERIFY(native);
        int code = 6;
        brisko_engine_set_next_frame_callback(brisko_view_controller_get_engine(controller), quitWith, &code);
        brisko_view_controller_force_redraw(controller);
        QCOMPARE(brisko_run_event_loop(), 6);
        QQuickWindow *window = fakeAppWindow();
        QVERIFY(window);
        QVERIFY(window->parent());
        QCOMPARE(reinterpret_cast<void *>(window->parent()->winId()), native);
        QVERIFY(!window->parent()->isVisible());
        QCOMPARE(window->size() * window->devicePixelRatio(), QSize(640, 480));
        QCOMPARE(window->property("arguments").toStringList(), QStringList{QStringLiteral("embedded")});
        brisko_view_controller_destroy(controller);
    }
};

QTEST_MAIN(TestEngine)
#include "tst_engine.moc"
