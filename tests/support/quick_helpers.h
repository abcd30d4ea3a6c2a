#pragma once

#include <QImage>
#include <QString>

class QQuickItem;

// Small helpers shared by the tests, the screen renderer and the benchmarks.

// The first item named `name` in the visual tree under `root`, or nullptr.
QQuickItem *findItem(QQuickItem *root, const QString &name);
// Runs the event loop for `ms` milliseconds.
void settle(int ms);
// The picture as a JPEG of `quality`, in Base64: how the server sends photos.
QString jpegBase64(const QImage &image, int quality);
