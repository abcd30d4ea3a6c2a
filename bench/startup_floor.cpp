// The floor for start-up measurements: a bare Qt Quick window showing one Lao label, reporting
// its first drawn frame the same way the program does.
//
// Built a second time as startup_floor_engine (BRISKO_FLOOR_AS_ENGINE): the same window under
// the application the program's engine makes, a QApplication (Qt Charts' views need one) with the
// drawing contexts shared (Qt WebEngine needs that decided before the application exists), so
// that what these two cost a bare window shows beside the program.
#include "core/startup_stages.h"
#include "resident_memory.h"

#if defined(BRISKO_FLOOR_AS_ENGINE)
#include <QApplication>
#endif
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <cstdio>

namespace {

// Once `window` has drawn its first frame: one line with the resident memory, then the end.
void reportFirstFrame(QQuickWindow *window)
{
    QObject::connect(window, &QQuickWindow::frameSwapped, window, [] {
        StartupStages::mark("first frame");
        StartupStages::report();
        std::printf("first-frame rss-kb=%ld\n", residentKilobytes());
        std::fflush(stdout);
        QCoreApplication::exit(0);
    }, static_cast<Qt::ConnectionType>(Qt::QueuedConnection | Qt::SingleShotConnection));
}

} // namespace

// The libraries are loaded and initialised once this runs.
[[maybe_unused]] const bool s_librariesMarked = (StartupStages::mark("libraries loaded"), true);

int main(int argc, char *argv[])
{
#if defined(BRISKO_FLOOR_AS_ENGINE)
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication application(argc, argv);
#else
    QGuiApplication application(argc, argv);
#endif
    StartupStages::mark("Qt application");
    QQmlApplicationEngine engine;
    StartupStages::mark("QML engine");
    if (argc > 1) {
        // Another floor to compare with, from a QML file.
        engine.load(QUrl::fromLocalFile(QString::fromLocal8Bit(argv[1])));
    } else {
        engine.loadData(R"(
import QtQuick
Window {
    width: 1280; height: 720; visible: true; title: "floor"
    Text { anchors.centerIn: parent; text: "ເຂົ້າລະບົບ"; font.family: "Noto Sans Lao"; font.pixelSize: 16 }
})");
    }
    if (engine.rootObjects().isEmpty())
        return 1;
    StartupStages::mark("window");
    if (auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().first()))
        reportFirstFrame(window);
    return application.exec();
}
