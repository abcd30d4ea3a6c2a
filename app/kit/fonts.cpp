#include "kit/fonts.h"

#include "core/console.h"

#include <QByteArray>
#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QQuickWindow>
#include <QResource>

#if defined(BRISKO_HAVE_FONTCONFIG)
#include <fontconfig/fontconfig.h>
#endif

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

#if defined(BRISKO_HAVE_FONTCONFIG)
// Where the desktop has the same faces installed (Debian's font packages), its font list would
// offer both copies under one name and Qt takes the system's: the icons' WOFF2 file, unpacked
// with Brotli in the GUI and the render thread, and another reading of the Noto Sans files, all
// before the first frame. The desktop's copies of the faces the program carries are left out of
// the list fontconfig gives this process; every other system font stays for the characters the
// program's own faces lack. Done before Qt first lists the fonts; the system's configuration
// stays as it is (and is used unchanged when this one cannot be made).
void leaveOutSystemCopies()
{
    static const char rules[] = R"(<?xml version="1.0"?>
<fontconfig>
  <selectfont>
    <rejectfont>
      <pattern><patelt name="family"><string>Noto Sans Lao</string></patelt><patelt name="style"><string>Regular</string></patelt></pattern>
      <pattern><patelt name="family"><string>Noto Sans Lao</string></patelt><patelt name="style"><string>Bold</string></patelt></pattern>
      <pattern><patelt name="family"><string>Noto Sans</string></patelt><patelt name="style"><string>Regular</string></patelt></pattern>
      <pattern><patelt name="family"><string>Noto Sans</string></patelt><patelt name="style"><string>Bold</string></patelt></pattern>
      <pattern><patelt name="family"><string>Material Icons</string></patelt></pattern>
    </rejectfont>
  </selectfont>
</fontconfig>
)";
    FcConfig *config = FcInitLoadConfig();
    if (!config)
        return;
    if (FcConfigParseAndLoadFromMemory(config, reinterpret_cast<const FcChar8 *>(rules), FcTrue) && FcConfigBuildFonts(config))
        FcConfigSetCurrent(config); // takes its own reference
    FcConfigDestroy(config);
}
#endif

} // namespace

void Fonts::load()
{
    static bool s_loaded = false;
    if (s_loaded)
        return;
    s_loaded = true;
#if defined(BRISKO_HAVE_FONTCONFIG)
    leaveOutSystemCopies();
#endif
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
