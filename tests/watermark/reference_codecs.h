#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <vector>

// Test-side encoders and decoders straight over libpng, libjpeg and zlib, independent of the code
// under test: they make the fixtures and read back what the pipeline wrote.

// 8-bit samples, rows packed; 3 (RGB) or 4 (RGBA, straight alpha) channels.
struct Pixels
{
    int width = 0;
    int height = 0;
    int channels = 0;
    std::vector<std::uint8_t> data;

    Pixels() = default;
    Pixels(int w, int h, int c) : width(w), height(h), channels(c), data(std::size_t(w) * std::size_t(h) * std::size_t(c)) {}
    std::uint8_t *at(int x, int y) { return &data[(std::size_t(y) * std::size_t(width) + std::size_t(x)) * std::size_t(channels)]; }
    const std::uint8_t *at(int x, int y) const { return &data[(std::size_t(y) * std::size_t(width) + std::size_t(x)) * std::size_t(channels)]; }
    Pixels toRgba() const;
};

// Where the first difference is, or an empty text when both are the same.
QString firstDifference(const Pixels &actual, const Pixels &expected);

struct PngFixture
{
    int colorType = 2;  // PNG colour type: 0 grey, 2 RGB, 3 palette, 4 grey+alpha, 6 RGBA
    int bitDepth = 8;
    bool interlaced = false;
    std::vector<std::uint8_t> palette; // RGB triples
    std::vector<std::uint8_t> transparency; // tRNS alphas for palette entries
    // One value per sample (palette index for colour type 3), at the file's bit depth.
    std::vector<std::uint16_t> samples;
};

QByteArray writePng(int width, int height, const PngFixture &fixture);
QByteArray writeJpeg(const Pixels &rgb, int quality);
// libjpeg with its default settings, to RGB.
Pixels readJpeg(const QByteArray &file);

struct PngRead
{
    Pixels pixels;
    QString error;
    std::vector<int> rowFilters; // the filter type byte of each row
};

// Reads an 8-bit RGB or RGBA PNG with libpng, and separately inflates its IDAT stream with zlib
// to collect every row's filter type; any other kind of PNG is reported as an error.
PngRead readPng(const QByteArray &file);
