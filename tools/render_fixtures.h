#pragma once

#include "test_app.h"

#include <QColor>
#include <QJsonArray>
#include <QSize>
#include <QStringList>
#include <QVariantMap>
#include <QtTest/QTest>
#include <cstdio>

class MultiImageWatermark;
class Payment;
class Pos;
class QQuickWindow;

// The fixture shop the pictures draw: its data, and the screens opened with it.
namespace Fixtures {

QString fixtureLogo();
QString fixturePhoto(const QColor &colour, int variant);
QString fixturePhoto(QColor face, QColor mark);
QJsonArray fixtureProducts();
// The counter with the fixture catalogue; `full`: with a cart of several lines.
Pos *counter(TestApp &t, bool full);
void counterSearch(TestApp &t, const QString &typed, bool entered);
Payment *payment(TestApp &t);
QVariantMap fixtureSale();
QJsonArray shipments(int count);
void signedInShop(TestApp &t);
QJsonArray catalogue(bool photos);
QJsonArray onlineOrders();
void catalogueShop(TestApp &t, bool photos);
void orderShop(TestApp &t, const QJsonArray &orders);
QObject *findNamed(QObject *root, const QString &name);
QString watermarkPhoto(TestApp &t, const QString &name, QSize size, const QColor &colour);
MultiImageWatermark *watermark(TestApp &t, const QStringList &photos);
QStringList watermarkBatch(TestApp &t);
void watermarkPanel(TestApp &t, QQuickWindow &window, int corner);

// Waits for a run to reach a state worth drawing; says so when it did not.
template<typename Condition>
void awaitRun(Condition condition, const char *what)
{
    if (!QTest::qWaitFor(condition, 20000))
        std::fprintf(stderr, "the watermark run did not reach %s\n", what);
}

} // namespace Fixtures
