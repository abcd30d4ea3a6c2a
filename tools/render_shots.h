#pragma once

#include <QList>
#include <QSize>
#include <QString>
#include <functional>

class QQuickWindow;
class TestApp;

// One picture of the screen renderer: a name (the PNG's), a window size, and what to show.
struct Shot
{
    QString name;
    QSize size;
    std::function<void(TestApp &, QQuickWindow &)> show;
};

// The renderer's pictures come from several files, one per area: each registers its list with
// a static `RenderShots` object, and the renderer draws them in the order the files registered.
namespace RenderShots {
inline const QSize wide(1280, 720);
inline const QSize narrow(480, 800);

QList<Shot> &all();
// Where the pictures go; some shots write a second picture of their own.
QString &outDir();

struct Register
{
    explicit Register(const std::function<QList<Shot>()> &shots) { all() << shots(); }
};
} // namespace RenderShots
