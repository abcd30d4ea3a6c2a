// The watermark screen's pictures: empty, a batch, each corner, the run and its end.
#include "render_fixtures.h"
#include "render_shots.h"

#include "quick_helpers.h"
#include "render_shots.h"
#include "kit/notifier.h"
#include "test_app.h"

#include "config/config.h"
#include "product/calculator.h"
#include "product/payment.h"
#include "product/pos.h"
#include "product/receipt.h"
#include "watermark/watermark.h"

#include <QBuffer>
#include <QCoroTask>
#include <QDir>
#include "qml_warning_net.h"

#include <QGuiApplication>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPainter>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTimer>
#include <QtTest/QTest>
#include <cstdio>

namespace {

using namespace Fixtures;

// The corner pictures pass 1 to 4 to watermarkPanel(); the batch pictures hand watermark() a list
// of files, and an empty list gives the empty screen. The last three entries also start a run and
// hold the picture until the state they show is reached.
QList<Shot> watermarkShots()
{
    using RenderShots::narrow;
    using RenderShots::wide;
    return {
        {QStringLiteral("watermark-empty"), narrow, [](TestApp &t, QQuickWindow &) { watermark(t, {}); }},
        {QStringLiteral("watermark-empty-wide"), wide, [](TestApp &t, QQuickWindow &) { watermark(t, {}); }},
        {QStringLiteral("watermark-batch"), narrow, [](TestApp &t, QQuickWindow &) { watermark(t, watermarkBatch(t)); }},
        {QStringLiteral("watermark-batch-wide"), wide, [](TestApp &t, QQuickWindow &) { watermark(t, watermarkBatch(t)); }},
        {QStringLiteral("watermark-corner-1"), narrow, [](TestApp &t, QQuickWindow &window) { watermarkPanel(t, window, 1); }},
        {QStringLiteral("watermark-corner-2"), narrow, [](TestApp &t, QQuickWindow &window) { watermarkPanel(t, window, 2); }},
        {QStringLiteral("watermark-corner-3"), narrow, [](TestApp &t, QQuickWindow &window) { watermarkPanel(t, window, 3); }},
        {QStringLiteral("watermark-corner-4"), wide, [](TestApp &t, QQuickWindow &window) { watermarkPanel(t, window, 4); }},
        {QStringLiteral("watermark-progress"), narrow,
         [](TestApp &t, QQuickWindow &) {
             // Large photos, so that the run is still going when the picture is taken.
             const QString big = watermarkPhoto(t, QStringLiteral("big.jpg"), QSize(6000, 4000), QColor(0xFF2E7D32));
             // The same path twelve times: one 24-megapixel file on disk gives the run 288
             // megapixels to work through.
             MultiImageWatermark *screen = watermark(t, QStringList(12, big));
             screen->runBatch();
             // Looks up the top screen anew at each test and reads its `done` property by name, so
             // the wait ends once at least one of the twelve photos is counted.
             awaitRun([&t] { return t.nav().top()->screen()->property("done").toInt() >= 1; }, "its first photo");
         }},
        {QStringLiteral("watermark-done"), narrow,
         [](TestApp &t, QQuickWindow &) {
             // Only the first two photos of the batch, so the run to wait for is short.
             MultiImageWatermark *screen = watermark(t, watermarkBatch(t).mid(0, 2));
             screen->runBatch();
             awaitRun([screen] { return !screen->processing(); }, "its end");
         }},
        {QStringLiteral("watermark-error"), narrow,
         [](TestApp &t, QQuickWindow &) {
             // Set before watermark() opens the screen, so the path is in the preferences whenever
             // the screen or the run reads it.
             t.prefs().setString(QStringLiteral("logoPath"), t.dir.filePath(QStringLiteral("ໂລໂກ້ ຮ້ານ.png")));
             MultiImageWatermark *screen = watermark(t, watermarkBatch(t));
             screen->runBatch();
             // The condition is the same as for a run that succeeds: processing() turning false
             // tells that the run is over, not how it went.
             awaitRun([screen] { return !screen->processing(); }, "its end");
         }},
    };
}

const RenderShots::Register registerWatermarkShots(watermarkShots);

} // namespace
