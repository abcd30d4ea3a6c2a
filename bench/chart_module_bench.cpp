// What the QApplication (Qt Widgets) that Qt Charts' QML view needs, since it draws through the
// Graphics View framework, costs a start beside a bare QGuiApplication. (The program's engine
// makes a QApplication already.) Starts itself alternately as either kind of application showing
// one Lao label, and reports the median time to the first drawn frame and the resident memory
// of each, in one run.
//
//   xvfb-run -a build/bin/chart_module_bench [runs]
#include "bench_measure.h"

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QProcess>
#include <QQuickItem>
#include <QQuickView>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>

namespace {

// One child run: the application, a window with one label, until its first frame is drawn.
int child(int argc, char **argv, bool widgets)
{
    QElapsedTimer timer;
    timer.start();
    std::unique_ptr<QGuiApplication> application(widgets ? new QApplication(argc, argv) : new QGuiApplication(argc, argv));
    QQuickView view;
    view.setResizeMode(QQuickView::SizeRootObjectToView);
    view.setSource(QUrl(QStringLiteral("data:text/plain,import QtQuick%0ARectangle { width: 400; height: 200; Text { text: \"ສະຫຼຸບການຂາຍ\" } }")));
    QObject::connect(&view, &QQuickWindow::frameSwapped, application.get(), [&] {
        std::printf("%.2f %.1f\n", double(timer.nsecsElapsed()) / 1e6, BenchMeasure::residentMiB());
        std::fflush(stdout);
        QTimer::singleShot(0, application.get(), &QCoreApplication::quit);
    }, Qt::SingleShotConnection);
    view.show();
    return application->exec();
}

double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values.isEmpty() ? 0 : values.at(values.size() / 2);
}

} // namespace

int main(int argc, char **argv)
{
    if (argc > 1 && (std::strcmp(argv[1], "--gui") == 0 || std::strcmp(argv[1], "--widgets") == 0))
        return child(argc, argv, std::strcmp(argv[1], "--widgets") == 0);
    QCoreApplication application(argc, argv);
    const int runs = argc > 1 ? std::max(1, QString::fromLocal8Bit(argv[1]).toInt()) : 9;
    QList<double> times[2];
    QList<double> memory[2];
    for (int run = 0; run < runs; ++run) {
        for (int kind = 0; kind < 2; ++kind) {
            QProcess process;
            process.start(QCoreApplication::applicationFilePath(), {kind == 0 ? QStringLiteral("--gui") : QStringLiteral("--widgets")});
            process.waitForFinished(60000);
            const QList<QByteArray> figures = process.readAllStandardOutput().trimmed().split(' ');
            if (figures.size() == 2) {
                times[kind] << figures.at(0).toDouble();
                memory[kind] << figures.at(1).toDouble();
            }
        }
    }
    std::printf("first frame  QGuiApplication %.1f ms, QApplication %.1f ms (%.2fx)\n", median(times[0]), median(times[1]),
                median(times[1]) / std::max(median(times[0]), 0.001));
    std::printf("resident     QGuiApplication %.1f MiB, QApplication %.1f MiB (%.2fx)\n", median(memory[0]), median(memory[1]),
                median(memory[1]) / std::max(median(memory[0]), 0.001));
    return 0;
}
