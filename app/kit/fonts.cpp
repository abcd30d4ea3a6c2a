#include "kit/fonts.h"

#include "core/console.h"

#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QQuickWindow>

void Fonts::load()
{
    static bool s_loaded = false;
    if (s_loaded)
        return;
    s_loaded = true;
    for (const char *file : {"NotoSansLao-Regular.ttf", "NotoSansLao-Bold.ttf", "NotoSans-Regular.ttf", "NotoSans-Bold.ttf", "MaterialIcons-Regular.ttf"}) {
        if (QFontDatabase::addApplicationFont(QStringLiteral(":/fonts/") + QString::fromLatin1(file)) < 0)
            console(QStringLiteral("Could not load the built-in font ") + QString::fromLatin1(file));
    }
    // Lao text in Noto Sans Lao; Latin letters and digits, which it lacks, in Noto Sans.
    QFont font(QStringLiteral("Noto Sans Lao"));
    font.setFamilies({QStringLiteral("Noto Sans Lao"), QStringLiteral("Noto Sans")});
    font.setPixelSize(14);
    QGuiApplication::setFont(font);
    // Glyphs rasterised by the font engine: crisp at the small sizes of a desktop form, and
    // quicker to prepare for the first frame than distance fields.
    QQuickWindow::setTextRenderType(QQuickWindow::NativeTextRendering);
}
