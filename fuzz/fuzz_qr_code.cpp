// The QR code of a parcel bill: a text the server sent (the sale's code after the bill's
// label), encoded at the margins and sizes the bill draws it, and at any margin and side.
//
// Input: a margin byte, a side byte, then the text (UTF-8).
#include "fuzz_support.h"

#include "printing/qr_code.h"

#include <QGuiApplication>
#include <QImage>

namespace {

void check(const QString &text, int margin, int side)
{
    const QImage modules = QrCode::modules(text, margin);
    if (modules.isNull())
        return;
    FUZZ_CHECK(modules.width() == modules.height());
    FUZZ_CHECK(modules.width() >= 21 + 2 * margin);
    // The quiet zone is white.
    for (int i = 0; i < margin; ++i)
        FUZZ_CHECK(qGray(modules.pixel(i, i)) == 255 && qGray(modules.pixel(modules.width() - 1 - i, i)) == 255);
    const QImage drawn = QrCode::render(text, side, margin);
    FUZZ_CHECK(drawn.isNull() == (side < modules.width()));
    if (!drawn.isNull())
        FUZZ_CHECK(drawn.width() == side && drawn.height() == side);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    FuzzSupport::startApplication<QGuiApplication>();
    if (size < 2)
        return 0;
    const int margin = data[0] % 16;
    const int side = data[1] * 4;
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data + 2), qsizetype(size - 2));
    // As the bill draws it: its label before the code, two modules of margin, a side of at least
    // 80 pixels and two pixels a module.
    const QString bill = QStringLiteral("ເລກທີ່: ") + text;
    const QImage modules = QrCode::modules(bill, 2);
    check(bill, 2, qMax(80, modules.width() * 2));
    check(text, margin, side);
    return 0;
}
