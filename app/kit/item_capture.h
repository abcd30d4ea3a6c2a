#pragma once

#include <QCoroTask>
#include <QImage>
#include <QPointer>
#include <QQuickItem>

// Pictures of laid-out items, taken for printing.
namespace ItemCapture {

// The item's picture at `pixelRatio` pixels per logical pixel, whatever the screen's scale;
// a null picture when the item is gone, not in a window, of no size, when its size does not
// settle, or when the picture does not come within ten seconds.
QCoro::Task<QImage> grab(QPointer<QQuickItem> item, qreal pixelRatio);

} // namespace ItemCapture
