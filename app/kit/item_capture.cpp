#include "kit/item_capture.h"

#include "core/delays.h"

#include <QQuickItemGrabResult>
#include <QtMath>

using namespace std::chrono_literals;

QCoro::Task<QImage> ItemCapture::grab(QPointer<QQuickItem> item, qreal pixelRatio)
{
    // Positioners settle their size only when the window next polishes, which a picture asked
    // for makes happen: a picture taken while the size was changing is taken again.
    for (int attempt = 0; attempt < 3; ++attempt) {
        if (!item || !item->window() || item->width() <= 0 || item->height() <= 0 || pixelRatio <= 0)
            co_return QImage();
        const QSize size(qCeil(item->width() * pixelRatio), qCeil(item->height() * pixelRatio));
        QSharedPointer<QQuickItemGrabResult> result = item->grabToImage(size);
        if (!result)
            co_return QImage();
        if (!co_await Delays::signalWithin(result.data(), &QQuickItemGrabResult::ready, 10s))
            co_return QImage();
        if (item && QSize(qCeil(item->width() * pixelRatio), qCeil(item->height() * pixelRatio)) == size)
            co_return result->image();
    }
    co_return QImage();
}
