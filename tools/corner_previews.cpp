// Draws the watermark screen's four corner previews at build time:
//   corner_previews LOGO.png OUTPUT_DIR
// writes OUTPUT_DIR/1.jpeg to 4.jpeg: a product photo with LOGO where a run puts it for that corner
// (a fifth of the photo's width, 20 pixels in), its place outlined.
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPolygonF>
#include <QRadialGradient>
#include <cstdio>

namespace {

constexpr int kSide = 400; // shown at 200 by 200: sharp on a high-density display
constexpr int kMargin = 20;

// The photo: a parcel box on a table against a soft wall.
void drawPhoto(QPainter &painter)
{
    QLinearGradient wall(0, 0, 0, kSide);
    wall.setColorAt(0, QColor(0xFFECEFF1));
    wall.setColorAt(1, QColor(0xFFCFD8DC));
    painter.fillRect(QRect(0, 0, kSide, kSide), wall);
    painter.fillRect(QRect(0, 280, kSide, kSide - 280), QColor(0xFFB0A18F));
    painter.fillRect(QRect(0, 280, kSide, 6), QColor(0xFF8D7B68));

    QRadialGradient shadow(QPointF(200, 318), 150);
    shadow.setColorAt(0, QColor(0, 0, 0, 90));
    shadow.setColorAt(1, QColor(0, 0, 0, 0));
    painter.setPen(Qt::NoPen);
    painter.setBrush(shadow);
    painter.drawEllipse(QPointF(200, 318), 150, 26);

    // Front, top and side of the box.
    painter.setBrush(QColor(0xFFD7A86E));
    painter.drawRect(QRect(110, 170, 180, 140));
    painter.setBrush(QColor(0xFFE6BE8A));
    painter.drawPolygon(QPolygonF{QPointF(110, 170), QPointF(150, 135), QPointF(330, 135), QPointF(290, 170)});
    painter.setBrush(QColor(0xFFB98A52));
    painter.drawPolygon(QPolygonF{QPointF(290, 170), QPointF(330, 135), QPointF(330, 275), QPointF(290, 310)});
    // Tape and a label.
    painter.setBrush(QColor(0xFFC49A63));
    painter.drawRect(QRect(190, 170, 20, 140));
    painter.setBrush(QColor(0xFFFAFAFA));
    painter.drawRoundedRect(QRect(128, 240, 50, 36), 4, 4);
    painter.setBrush(QColor(0xFF90A4AE));
    for (int line = 0; line < 3; ++line)
        painter.drawRect(QRect(134, 248 + line * 9, 38 - line * 8, 4));
}

QImage preview(const QImage &logo, int corner)
{
    QImage image(kSide, kSide, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    drawPhoto(painter);

    const int w = kSide / 5;
    const int h = logo.width() > 0 ? int(double(logo.height()) * w / logo.width()) : w;
    const int x = (corner == 2 || corner == 4) ? kSide - w - kMargin : kMargin;
    const int y = (corner == 3 || corner == 4) ? kSide - h - kMargin : kMargin;
    const QRect place(x, y, w, h);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(255, 255, 255, 140));
    painter.drawRoundedRect(place.adjusted(-8, -8, 8, 8), 10, 10);
    painter.drawImage(place, logo);
    QPen outline(QColor(0xFF1B5E20), 4, Qt::DashLine);
    painter.setPen(outline);
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(place.adjusted(-8, -8, 8, 8), 10, 10);
    painter.end();
    return image;
}

} // namespace

int main(int argc, char *argv[])
{
    QGuiApplication application(argc, argv);
    const QStringList args = application.arguments().mid(1);
    if (args.size() != 2) {
        std::fprintf(stderr, "usage: corner_previews LOGO.png OUTPUT_DIR\n");
        return 2;
    }
    const QImage logo(args.at(0));
    if (logo.isNull()) {
        std::fprintf(stderr, "corner_previews: cannot read %s\n", qPrintable(args.at(0)));
        return 1;
    }
    const QDir out(args.at(1));
    if (!QDir().mkpath(out.path()))
        return 1;
    for (int corner = 1; corner <= 4; ++corner) {
        const QString path = out.filePath(QString::number(corner) + QStringLiteral(".jpeg"));
        if (!preview(logo, corner).save(path, "JPEG", 90)) {
            std::fprintf(stderr, "corner_previews: cannot write %s\n", qPrintable(path));
            return 1;
        }
    }
    return 0;
}
