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

class QQuickWindow;

// The item a user would press for `key`: of the items shown in `window` whose objectName is
// `key` or whose text is `key`, the one drawn on top; nullptr when none is shown.
QQuickItem *shownItem(QQuickWindow *window, const QString &key);
// Clicks the centre of `shownItem(window, key)` with the left button, as a user would; false
// (and a warning naming `key`) when no such item is shown.
bool clickShown(QQuickWindow *window, const QString &key);
// Clicks the window at `point` (a tap outside a dialog, on the dimmed layer).
void clickAt(QQuickWindow *window, QPointF point);

class QWindow;

// A key pressed and released in `window` as the windowing system reports it (shortcuts
// included), stamped as pressed at `time` milliseconds. Queued, it waits, like a key the
// program has not read yet, until the event loop next runs.
enum class KeyDelivery { Now, Queued };
void keyAt(QWindow *window, qint64 time, int key, const QString &text = {}, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
           KeyDelivery delivery = KeyDelivery::Now);
