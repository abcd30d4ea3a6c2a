#pragma once

#include <cstdint>
#include <vector>

// Joining separately compressed pieces into one deflate stream, so that the pieces of one picture
// can be compressed on several cores and still make one valid zlib stream.
namespace DeflateJoin {

// `stream` holds one complete raw deflate stream as a compressor writes it, ending with its final
// block. Rewrites its end so that more deflate data may follow: the final-block flag is cleared and
// an empty stored block brings the stream to a byte boundary (the ending a zlib sync flush writes).
// Returns false, leaving `stream` unchanged, when it is not a well-formed deflate stream.
bool makeContinuable(std::vector<std::uint8_t> &stream);

} // namespace DeflateJoin
