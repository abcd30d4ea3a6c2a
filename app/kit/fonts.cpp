#include "kit/fonts.h"

#include "core/console.h"

#include <QByteArray>
#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QQuickWindow>
#include <QResource>

namespace {

// The typeface file `name` of the resources, registered from the resource's own bytes: the
// resources are stored uncompressed and mapped with the library, so nothing is copied or
// unpacked. False when it is not there or not a font.
bool addBuiltInFont(const char *name)
{
    const QResource resource(QStringLiteral(":/fonts/") + QString::fromLatin1(name));
    if (!resource.isValid())
        return false;
    if (resource.compressionAlgorithm() != QResource::NoCompression)
        return QFontDatabase::addApplicationFontFromData(resource.uncompressedData()) >= 0;
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(resource.data()), qsizetype(resource.size()));
    return QFontDatabase::addApplicationFontFromData(bytes) >= 0;
}

} // namespace

void Fonts::load()
{
    static bool s_loaded = false;
    if (s_loaded)
        return;
    s_loaded = true;
    // Lao first: every screen's text is Lao, and the first screen waits for it.
    for (const char *file : {"NotoSansLao-Regular.ttf", "NotoSansLao-Bold.ttf", "NotoSans-Regular.ttf", "NotoSans-Bold.ttf", "MaterialIcons-Regular.ttf"}) {
        if (!addBuiltInFont(file))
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
