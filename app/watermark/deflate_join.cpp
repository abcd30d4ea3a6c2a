/*
 * Turns a finished raw deflate stream into one that more deflate data can follow.
 * makeContinuable() first has walk() step through the blocks, because blocks carry no compressed
 * size and the last one can only be found by decoding those before it. The walk reads bits with
 * BitReader and codes with HuffmanTable, using either the fixed tables or the ones
 * readDynamicTables() takes from the block. Bytes are changed only after the walk has succeeded,
 * so a refused stream stays as it was.
 */
#include "deflate_join.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace DeflateJoin {
namespace {

// Reads the stream least significant bit first, as deflate packs it. Reads past the end give zeros;
// callers check overrun() before trusting what they read.
class BitReader
{
public:
    BitReader(const std::uint8_t *data, std::size_t size) : m_data(data), m_size(size) {}

    // Gathers up to 8 bytes from the current one and drops the 0 to 7 bits already used. At least
    // 57 bits remain, well above the 16 that the largest request here needs.
    std::uint32_t peek(int bits) const
    {
        const std::size_t byte = std::size_t(m_position >> 3);
        std::uint64_t window = 0;
        if (byte + 8 <= m_size) {
            // The direct load relies on a little-endian machine, where the first byte becomes the
            // lowest, just as the loop below builds it.
            std::memcpy(&window, m_data + byte, 8);
        } else {
            for (std::size_t i = 0; i < 8 && byte + i < m_size; ++i)
                window |= std::uint64_t(m_data[byte + i]) << (8 * i);
        }
        return std::uint32_t((window >> (m_position & 7)) & ((std::uint64_t(1) << bits) - 1));
    }
    std::uint32_t take(int bits)
    {
        const std::uint32_t value = peek(bits);
        m_position += std::uint64_t(bits);
        return value;
    }
    void skip(std::uint64_t bits) { m_position += bits; }
    // Rounds up to a multiple of 8: position 13 becomes 16, while 16 stays 16.
    void alignToByte() { m_position = (m_position + 7) & ~std::uint64_t(7); }
    std::uint64_t position() const { return m_position; }
    bool overrun() const { return m_position > std::uint64_t(m_size) * 8; }

private:
    const std::uint8_t *m_data;
    std::size_t m_size;
    std::uint64_t m_position = 0;
};

// A canonical Huffman code as one lookup table indexed by the next `bits` input bits.
class HuffmanTable
{
public:
    // Counts the codes of each length, works out the first code of each length, then fills the
    // table. An incomplete set of codes is accepted: its unused slots stay 0, which decode()
    // reports as -1.
    bool build(const std::uint8_t *lengths, int count)
    {
        std::array<int, 16> perLength{};
        int longest = 0;
        for (int i = 0; i < count; ++i) {
            if (lengths[i] > 15)
                return false;
            ++perLength[lengths[i]];
            longest = std::max<int>(longest, lengths[i]);
        }
        m_bits = longest;
        m_table.assign(std::size_t(1) << longest, 0);
        if (longest == 0)
            return true; // no codes: using this table at all is an error
        // Symbols of length 0 have no code, so their count must not shift the first code of length
        // 1.
        perLength[0] = 0;
        int left = 1;
        std::array<int, 16> next{};
        for (int length = 1, code = 0; length <= 15; ++length) {
            // The number of codes still free doubles with each extra bit and drops by those used.
            // Three codes of length 1 give 2 - 3 = -1 and are refused.
            left = (left << 1) - perLength[length];
            if (left < 0)
                return false; // over-subscribed
            code = (code + perLength[length - 1]) << 1;
            // Lengths 1, 2, 2 give first codes 0 for length 1 and (0 + 1) << 1 = 2 for length 2,
            // so the codes are 0, 10 and 11.
            next[length] = code;
        }
        for (int symbol = 0; symbol < count; ++symbol) {
            const int length = lengths[symbol];
            if (length == 0)
                continue;
            const int code = next[length]++;
            // Codes are packed from their top bit on, but peek() puts the first bit lowest, so the
            // code is mirrored to serve as an index: 110 becomes 011.
            int reversed = 0;
            for (int i = 0; i < length; ++i)
                reversed |= ((code >> i) & 1) << (length - 1 - i);
            // The index bits above the code belong to whatever follows it, so each index with
            // these low bits gets the same entry. In a 3-bit table the one-bit code 0 fills slots
            // 0, 2, 4 and 6. An entry holds the symbol above four bits of length.
            for (std::size_t i = std::size_t(reversed); i < m_table.size(); i += std::size_t(1) << length)
                m_table[i] = std::uint16_t(symbol << 4 | length);
        }
        return true;
    }

    // The next symbol, or -1 for a code that does not exist.
    int decode(BitReader &in) const
    {
        if (m_bits == 0)
            return -1;
        // Near the end some peeked bits may be padding zeros. Only the code's own length is
        // skipped, so overrun() still shows whether bits beyond the data were used.
        const std::uint16_t entry = m_table[in.peek(m_bits)];
        if ((entry & 15) == 0)
            return -1;
        in.skip(entry & 15);
        return entry >> 4;
    }

private:
    std::vector<std::uint16_t> m_table;
    int m_bits = 0;
};

constexpr std::array<std::uint8_t, 29> kLengthExtraBits{0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                                         2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr std::array<std::uint8_t, 30> kDistanceExtraBits{0, 0, 0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6,
                                                           6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};
constexpr std::array<std::uint8_t, 19> kCodeLengthOrder{16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15};

// Reads a dynamic block's header: first a small code for the code lengths, then, through it, the
// lengths of both alphabets as one run. They share one array because a repeat may cross from the
// literals into the distances.
bool readDynamicTables(BitReader &in, HuffmanTable &literals, HuffmanTable &distances)
{
    const int literalCount = int(in.take(5)) + 257;
    const int distanceCount = int(in.take(5)) + 1;
    const int codeLengthCount = int(in.take(4)) + 4;
    std::array<std::uint8_t, 19> codeLengthLengths{};
    for (int i = 0; i < codeLengthCount; ++i)
        codeLengthLengths[kCodeLengthOrder[std::size_t(i)]] = std::uint8_t(in.take(3));
    HuffmanTable codeLengths;
    if (!codeLengths.build(codeLengthLengths.data(), 19))
        return false;
    // Fits the largest counts the header can state: 31 + 257 = 288 literals and 31 + 1 = 32
    // distances.
    std::array<std::uint8_t, 288 + 32> lengths{};
    const int total = literalCount + distanceCount;
    for (int i = 0; i < total;) {
        if (in.overrun())
            return false;
        const int symbol = codeLengths.decode(in);
        if (symbol < 0)
            return false;
        if (symbol < 16) {
            lengths[std::size_t(i++)] = std::uint8_t(symbol);
            continue;
        }
        int repeat = 0;
        std::uint8_t value = 0;
        if (symbol == 16) {
            if (i == 0)
                return false;
            value = lengths[std::size_t(i - 1)];
            repeat = 3 + int(in.take(2));
        } else if (symbol == 17) {
            repeat = 3 + int(in.take(3));
        } else {
            repeat = 11 + int(in.take(7));
        }
        // Checked before writing, so a repeat cannot pass the declared lengths: with total 258 and
        // i at 250, a repeat of 11 is refused.
        if (i + repeat > total)
            return false;
        while (repeat-- > 0)
            lengths[std::size_t(i++)] = value;
    }
    if (lengths[256] == 0)
        return false; // no end-of-block code
    return literals.build(lengths.data(), literalCount) && distances.build(lengths.data() + literalCount, distanceCount);
}

struct Walk
{
    // Stays false in the empty Walk that walk() returns for a broken stream.
    bool ok = false;
    std::uint64_t finalBlockStart = 0; // bit position of the final block's header
    std::uint64_t end = 0;             // bit position just after its end-of-block code
};

// Steps through every block without producing output, to find where the final block starts and ends.
Walk walk(const std::uint8_t *data, std::size_t size)
{
    BitReader in(data, size);
    HuffmanTable fixedLiterals, fixedDistances, literals, distances;
    // The fixed tables do not depend on the data, so they are built once, at the first block that
    // needs them.
    bool fixedBuilt = false;
    for (;;) {
        // Noted before the header is read, so it points at the final flag itself, the bit
        // makeContinuable() clears.
        const std::uint64_t start = in.position();
        const bool final = in.take(1);
        const std::uint32_t type = in.take(2);
        if (type == 0) {
            in.alignToByte();
            // The length is followed by its complement: 5 is stored as 0x0005 and then 0xFFFA.
            const std::uint32_t length = in.take(16);
            if ((length ^ 0xFFFF) != in.take(16))
                return {};
            // This may jump past the end of the data; the overrun check after the block catches
            // it.
            in.skip(std::uint64_t(length) * 8);
        } else if (type == 1 || type == 2) {
            const HuffmanTable *lit = &literals;
            const HuffmanTable *dist = &distances;
            if (type == 1) {
                if (!fixedBuilt) {
                    std::array<std::uint8_t, 288> fixed{};
                    std::fill(fixed.begin(), fixed.begin() + 144, 8);
                    std::fill(fixed.begin() + 144, fixed.begin() + 256, 9);
                    std::fill(fixed.begin() + 256, fixed.begin() + 280, 7);
                    std::fill(fixed.begin() + 280, fixed.end(), 8);
                    const std::array<std::uint8_t, 30> fixedDist = [] {
                        std::array<std::uint8_t, 30> d{};
                        d.fill(5);
                        return d;
                    }();
                    fixedLiterals.build(fixed.data(), 288);
                    fixedDistances.build(fixedDist.data(), 30);
                    fixedBuilt = true;
                }
                lit = &fixedLiterals;
                dist = &fixedDistances;
            } else if (!readDynamicTables(in, literals, distances)) {
                return {};
            }
            for (;;) {
                // Past the end the reader supplies zeros, which could go on decoding as valid
                // symbols, so this check is what ends the loop on a cut-off stream.
                if (in.overrun())
                    return {};
                const int symbol = lit->decode(in);
                if (symbol < 0)
                    return {};
                if (symbol < 256)
                    continue;
                if (symbol == 256)
                    break;
                // The fixed table also holds symbols 286 and 287, which stand for no length; 286 -
                // 257 = 29 is already past the array.
                if (symbol - 257 >= int(kLengthExtraBits.size()))
                    return {};
                in.skip(kLengthExtraBits[std::size_t(symbol - 257)]);
                const int distance = dist->decode(in);
                if (distance < 0 || distance >= int(kDistanceExtraBits.size()))
                    return {};
                in.skip(kDistanceExtraBits[std::size_t(distance)]);
            }
        } else {
            return {};
        }
        if (in.overrun())
            return {};
        if (final)
            return Walk{true, start, in.position()};
    }
}

} // namespace

bool makeContinuable(std::vector<std::uint8_t> &stream)
{
    const Walk w = walk(stream.data(), stream.size());
    // Anything after the final block would be lost data, not padding.
    if (!w.ok || (w.end + 7) / 8 != stream.size())
        return false;
    // Bits count from the low end of a byte: a header at bit 19 is bit 3 of byte 2, and the mask
    // is 0xF7.
    stream[std::size_t(w.finalBlockStart >> 3)] &= std::uint8_t(~(1u << (w.finalBlockStart & 7)));
    // An empty stored block right after the last code: three zero header bits (not final, stored),
    // zero bits up to the byte boundary, then LEN 0 and NLEN 0xFFFF.
    const std::size_t headerEnd = std::size_t((w.end + 3 + 7) / 8);
    // With w.end at 21 the three header bits still fit and (21 + 10) / 8 keeps 3 bytes; with 23
    // they do not, and (23 + 10) / 8 adds a fourth, zeroed byte.
    stream.resize(headerEnd, 0);
    // The old padding bits now act as the new block's header, so they must be zero. For w.end at
    // 21 the mask 0x1F keeps the five bits in use.
    if (w.end & 7)
        stream[std::size_t(w.end >> 3)] &= std::uint8_t((1u << (w.end & 7)) - 1);
    const std::uint8_t emptyStored[4] = {0x00, 0x00, 0xFF, 0xFF};
    stream.insert(stream.end(), emptyStored, emptyStored + 4);
    return true;
}

} // namespace DeflateJoin
