#pragma once

#include <QByteArray>
#include <QList>
#include <QStringList>

// What a printer would make of an ESC/POS job: the commands in order and the dots of every
// raster band, for tests that check what reaches a printer.
struct Decoded
{
    QStringList commands; // "reset", "align 1", "raster", "feed 2", "cut"...
    QList<int> bandHeights;
    int widthBytes = 0;
    QList<QByteArray> rows; // the raster's rows, packed as MonoRaster packs them
    QString error;          // what could not be read; empty when the whole job was read
};

Decoded decode(const QByteArray &job);
