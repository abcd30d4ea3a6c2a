#pragma once

#include <cstddef>
#include <cstdint>

// Joining separately compressed pieces into one deflate stream, so that the pieces of one picture
// can be compressed on several cores and still make one valid zlib stream.
namespace DeflateJoin {

// Room a stream's buffer needs after its data for makeContinuable().
inline constexpr std::size_t kSpareBytes = 32;

// `stream` holds `size` bytes: one complete raw deflate stream as a compressor writes it, ending
// with its final block, in a buffer of at least size + kSpareBytes. Rewrites its end so that more
// deflate data may follow: the final-block flag is cleared and an empty stored block brings the
// stream to a byte boundary (the ending a zlib sync flush writes). Returns the new size, or 0 when
// the data is not a well-formed deflate stream (the data is then left as it was).
std::size_t makeContinuable(std::uint8_t *stream, std::size_t size);

} // namespace DeflateJoin
