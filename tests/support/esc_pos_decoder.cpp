/*
 * Walks the job from the front, matching one command at a time and adding it to a Decoded. The
 * first thing it cannot read sets the error and ends the walk, with all that was read before it
 * still in the result.
 */
#include "esc_pos_decoder.h"

Decoded decode(const QByteArray &job)
{
    Decoded d;
    const auto at = [&](qsizetype i) { return uchar(job.at(i)); };
    qsizetype i = 0;
    while (i < job.size() && d.error.isEmpty()) {
        // A command cut short by the job's end fails its length check and is reported as an
        // unknown byte.
        const qsizetype left = job.size() - i;
        if (at(i) == 0x1b && left >= 2 && at(i + 1) == '@') {
            d.commands << QStringLiteral("reset");
            i += 2;
        } else if (at(i) == 0x1b && left >= 3 && (at(i + 1) == 'a' || at(i + 1) == 'd')) {
            d.commands << (at(i + 1) == 'a' ? QStringLiteral("align %1") : QStringLiteral("feed %1")).arg(at(i + 2));
            i += 3;
        } else if (at(i) == 0x1d && left >= 3 && at(i + 1) == 'V') {
            d.commands << (at(i + 2) == 0 ? QStringLiteral("cut") : QStringLiteral("cut %1").arg(at(i + 2)));
            i += 3;
        } else if (at(i) == 0x1d && left >= 8 && at(i + 1) == 'v' && at(i + 2) == '0') {
            const int mode = at(i + 3);
            // Both sizes come low byte first, x in bytes and y in rows: 0x2c 0x01 is 44 + 256 =
            // 300.
            const int x = at(i + 4) | (at(i + 5) << 8);
            const int y = at(i + 6) | (at(i + 7) << 8);
            i += 8;
            if (mode != 0 || x == 0 || y == 0)
                d.error = QStringLiteral("raster header m=%1 x=%2 y=%3").arg(mode).arg(x).arg(y);
            else if (d.widthBytes && x != d.widthBytes)
                d.error = QStringLiteral("band width %1 after %2").arg(x).arg(d.widthBytes);
            else if (job.size() - i < qsizetype(x) * y)
                d.error = QStringLiteral("band of %1 rows runs past the job").arg(y);
            // Leaving here keeps a refused band out of the rows, heights and width.
            if (!d.error.isEmpty())
                break;
            d.widthBytes = x;
            for (int row = 0; row < y; ++row, i += x)
                d.rows << job.mid(i, x);
            d.bandHeights << y;
            // Consecutive bands count as one raster command; bandHeights still tells them apart.
            if (d.commands.isEmpty() || d.commands.last() != QStringLiteral("raster"))
                d.commands << QStringLiteral("raster");
        } else {
            d.error = QStringLiteral("unknown byte %1 at %2").arg(at(i), 2, 16, QLatin1Char('0')).arg(i);
        }
    }
    return d;
}
