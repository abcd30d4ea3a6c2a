#pragma once

#include <QtGlobal>

#include <cstdint>
#include <memory>

// A picture in memory as the watermark pipeline works on it: 8 bits per sample, rows packed
// without padding, RGB (3 channels) or RGBA (4 channels) with straight, not premultiplied, alpha.
struct Picture
{
    int width = 0;
    int height = 0;
    int channels = 0;
    std::unique_ptr<std::uint8_t[]> pixels;

    qsizetype rowBytes() const { return qsizetype(width) * channels; }
    std::uint8_t *row(int y) { return pixels.get() + y * rowBytes(); }
    const std::uint8_t *row(int y) const { return pixels.get() + y * rowBytes(); }
    // Sets the size and allocates the samples, left uninitialised; throws std::bad_alloc.
    void allocate(int w, int h, int c)
    {
        width = w;
        height = h;
        channels = c;
        pixels = std::make_unique_for_overwrite<std::uint8_t[]>(std::size_t(w) * std::size_t(h) * std::size_t(c));
    }
};
