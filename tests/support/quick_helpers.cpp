/*
 * Finds Quick items and sends mouse and key input to a window, with small aids for waiting and for
 * encoding pictures. A press by key walks the item tree in paint order, keeps the last match that
 * is on screen, and clicks its centre in scene coordinates. Keys enter through Qt's window system
 * interface, so they take the same path as keys from the platform.
 */
#include "quick_helpers.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QEventLoop>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <algorithm>
#include <QTimer>
#include <qpa/qwindowsysteminterface.h>
#include <functional>

QQuickItem *findItem(QQuickItem *root, const QString &name)
{
    if (!root)
        return nullptr;
    if (root->objectName() == name)
        return root;
    // Depth first, whatever the z order or visibility: the item returned may be hidden, unlike the
    // one from shownItem.
    for (QQuickItem *child : root->childItems())
        if (QQuickItem *found = findItem(child, name))
            return found;
    return nullptr;
}

void settle(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

QString jpegBase64(const QImage &image, int quality)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", quality);
    return QString::fromLatin1(bytes.toBase64());
}

namespace {

bool shownOnScreen(const QQuickItem *item, const QQuickWindow *window)
{
    // Opacity is not inherited as a value: a child at 1 under a page faded to 0 is found out only
    // by climbing to the root.
    for (const QQuickItem *at = item; at; at = at->parentItem())
        if (!at->isVisible() || at->opacity() <= 0)
            return false;
    if (item->width() <= 0 || item->height() <= 0)
        return false;
    // The far edges are outside: in a window 1280 wide, an item 100 wide at x 1230 has its centre
    // at 1280 and does not count; at 1229 it does.
    const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    return centre.x() >= 0 && centre.y() >= 0 && centre.x() < window->width() && centre.y() < window->height();
}

// Visits the items under `root` in the order they are drawn: later ones lie on top.
void inPaintOrder(QQuickItem *root, const std::function<void(QQuickItem *)> &visit)
{
    visit(root);
    QList<QQuickItem *> children = root->childItems();
    // Stable, because siblings of equal z are painted in child order: z values 0, 1, 0 give first,
    // third, second.
    std::stable_sort(children.begin(), children.end(), [](QQuickItem *a, QQuickItem *b) { return a->z() < b->z(); });
    for (QQuickItem *child : children)
        inPaintOrder(child, visit);
}

} // namespace

QQuickItem *shownItem(QQuickWindow *window, const QString &key)
{
    QQuickItem *found = nullptr;
    inPaintOrder(window->contentItem(), [&](QQuickItem *item) {
        if (item->objectName() != key && item->property("text").toString() != key)
            return;
        // A later match replaces an earlier one, so the topmost wins; a hidden match leaves the
        // earlier one standing.
        if (shownOnScreen(item, window))
            found = item;
    });
    return found;
}

bool clickShown(QQuickWindow *window, const QString &key)
{
    QQuickItem *item = shownItem(window, key);
    if (!item) {
        qWarning("Nothing shown to press for \"%s\"", qPrintable(key));
        return false;
    }
    clickAt(window, item->mapToScene(QPointF(item->width() / 2, item->height() / 2)));
    return true;
}

void clickAt(QQuickWindow *window, QPointF point)
{
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, point.toPoint());
}

void keyAt(QWindow *window, qint64 time, int key, const QString &text, Qt::KeyboardModifiers modifiers, KeyDelivery delivery)
{
    const auto stamp = ulong(time);
    if (delivery == KeyDelivery::Queued) {
        QWindowSystemInterface::handleKeyEvent<QWindowSystemInterface::AsynchronousDelivery>(window, stamp, QEvent::KeyPress, key, modifiers, text);
        QWindowSystemInterface::handleKeyEvent<QWindowSystemInterface::AsynchronousDelivery>(window, stamp, QEvent::KeyRelease, key, modifiers, text);
        return;
    }
    QWindowSystemInterface::handleKeyEvent<QWindowSystemInterface::SynchronousDelivery>(window, stamp, QEvent::KeyPress, key, modifiers, text);
    QWindowSystemInterface::handleKeyEvent<QWindowSystemInterface::SynchronousDelivery>(window, stamp, QEvent::KeyRelease, key, modifiers, text);
    // Runs what handling the key has left in the event queue before the caller looks at the
    // result.
    QCoreApplication::processEvents();
}
