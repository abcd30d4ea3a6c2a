#include "deflate_join.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

namespace DeflateJoin {
namespace {

// Reads the stream least significant bit first, as deflate packs it, through a 64-bit buffer that
// one unaligned load tops up to at least 56 bits. The data must be followed by kSpareBytes zero bytes;
// callers check overrun() before trusting what they read.
class BitReader
{
public:
    BitReader(const std::uint8_t *data, std::size_t size) : m_begin(data), m_next(data), m_end(data + size) {}

    void refill()
    {
        std::uint64_t word;
        std::memcpy(&word, m_next, 8);
        m_buffer |= word << m_available;
        m_next += (63 - m_available) >> 3;
        m_available |= 56;
    }
    std::uint64_t bits() const { return m_buffer; }
    void skip(unsigned count)
    {
        m_buffer >>= count;
        m_available -= count;
    }
    std::uint32_t take(unsigned count)
    {
        refill();
        const std::uint32_t value = std::uint32_t(m_buffer & ((std::uint64_t(1) << count) - 1));
        skip(count);
        return value;
    }
    std::uint64_t position() const { return std::uint64_t(m_next - m_begin) * 8 - m_available; }
    void alignToByte() { skip(m_available & 7); }
    // Moves `bytes` ahead of a byte-aligned position.
    void skipBytes(std::uint64_t bytes)
    {
        const std::uint64_t target = position() / 8 + bytes;
        m_next = m_begin + std::min<std::uint64_t>(target, std::uint64_t(m_end - m_begin) + 1);
        m_buffer = 0;
        m_available = 0;
    }
    // Read past the data (a sound stream never does). Checked at least every few dozen bits read,
    // which keeps every load inside the slack.
    bool overrun() const { return position() > std::uint64_t(m_end - m_begin) * 8; }

private:
    const std::uint8_t *m_begin;
    const std::uint8_t *m_next;
    const std::uint8_t *m_end;
    std::uint64_t m_buffer = 0;
    unsigned m_available = 0;
};

// A canonical Huffman code: codes up to kPrimaryBits long are found with one lookup in a small
// table; the rare longer ones bit by bit.
class HuffmanTable
{
public:
    static constexpr int kPrimaryBits = 10;

    bool build(const std::uint8_t *lengths, int count)
    {
        m_perLength.fill(0);
        for (int i = 0; i < count; ++i) {
            if (lengths[i] > 15)
                return false;
            ++m_perLength[lengths[i]];
        }
        m_perLength[0] = 0;
        int left = 1;
        for (int length = 1; length <= 15; ++length) {
            left = (left << 1) - m_perLength[length];
            if (left < 0)
                return false; // over-subscribed
        }
        // Symbols in canonical order (by code length, then by symbol).
        std::array<int, 16> offset{};
        for (int length = 1; length < 15; ++length)
            offset[length + 1] = offset[length] + m_perLength[length];
        m_symbols.assign(std::size_t(count), 0);
        for (int symbol = 0; symbol < count; ++symbol)
            if (lengths[symbol] != 0)
                m_symbols[std::size_t(offset[lengths[symbol]]++)] = std::uint16_t(symbol);

        m_primary.fill(0);
        for (int length = 1, code = 0, index = 0; length <= kPrimaryBits; ++length, code <<= 1) {
            for (int i = 0; i < m_perLength[length]; ++i, ++code, ++index) {
                int reversed = 0;
                for (int b = 0; b < length; ++b)
                    reversed |= ((code >> b) & 1) << (length - 1 - b);
                for (int slot = reversed; slot < (1 << kPrimaryBits); slot += 1 << length)
                    m_primary[std::size_t(slot)] = std::uint16_t(m_symbols[std::size_t(index)] << 4 | length);
            }
        }
        return true;
    }

    // The next symbol, or -1 for a code that does not exist.
    // The reader must hold at least 15 bits.
    int decode(BitReader &in) const
    {
        const std::uint64_t window = in.bits();
        const std::uint16_t entry = m_primary[window & ((1u << kPrimaryBits) - 1)];
        if (entry & 15) {
            in.skip(entry & 15u);
            return entry >> 4;
        }
        // Longer than the table: walk the canonical code one bit at a time.
        int code = 0, first = 0, index = 0;
        for (int length = 1; length <= 15; ++length) {
            code |= int((window >> (length - 1)) & 1);
            const int count = m_perLength[length];
            if (code - first < count) {
                in.skip(unsigned(length));
                return m_symbols[std::size_t(index + code - first)];
            }
            index += count;
            first = (first + count) << 1;
            code <<= 1;
        }
        return -1;
    }

private:
    std::array<std::uint16_t, 1 << kPrimaryBits> m_primary{};
    std::array<int, 16> m_perLength{};
    std::vector<std::uint16_t> m_symbols;
};

constexpr std::array<std::uint8_t, 29> kLengthExtraBits{0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                                         2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr std::array<std::uint8_t, 30> kDistanceExtraBits{0, 0, 0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6,
                                                           6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};
constexpr std::array<std::uint8_t, 19> kCodeLengthOrder{16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15};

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
    std::array<std::uint8_t, 288 + 32> lengths{};
    const int total = literalCount + distanceCount;
    for (int i = 0; i < total;) {
        if (in.overrun())
            return false;
        in.refill();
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
    bool ok = false;
    std::uint64_t finalBlockStart = 0; // bit position of the final block's header
    std::uint64_t end = 0;             // bit position just after its end-of-block code
};

// Steps through every block without producing output, to find where the final block starts and ends.
Walk walk(const std::uint8_t *data, std::size_t size)
{
    BitReader in(data, size);
    HuffmanTable fixedLiterals, fixedDistances, literals, distances;
    bool fixedBuilt = false;
    for (;;) {
        const std::uint64_t start = in.position();
        const bool final = in.take(1);
        const std::uint32_t type = in.take(2);
        if (type == 0) {
            in.alignToByte();
            const std::uint32_t length = in.take(16);
            if ((length ^ 0xFFFF) != in.take(16))
                return {};
            in.skipBytes(length);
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
                if (in.overrun())
                    return {};
                // One top-up covers a whole length and distance: at most 15 + 5 + 15 + 13 bits.
                in.refill();
                const int symbol = lit->decode(in);
                if (symbol < 0)
                    return {};
                if (symbol < 256)
                    continue;
                if (symbol == 256)
                    break;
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

std::size_t makeContinuable(std::uint8_t *stream, std::size_t size)
{
    std::memset(stream + size, 0, kSpareBytes); // what the reader may load past the end
    const Walk w = walk(stream, size);
    // Anything after the final block would be lost data, not padding.
    if (!w.ok || (w.end + 7) / 8 != size)
        return 0;
    stream[w.finalBlockStart >> 3] &= std::uint8_t(~(1u << (w.finalBlockStart & 7)));
    // An empty stored block right after the last code: three zero header bits (not final, stored),
    // zero bits up to the byte boundary, then LEN 0 and NLEN 0xFFFF.
    if (w.end & 7)
        stream[w.end >> 3] &= std::uint8_t((1u << (w.end & 7)) - 1);
    std::size_t end = std::size_t((w.end + 3 + 7) / 8); // bytes past the old end are already zero
    const std::uint8_t emptyStored[4] = {0x00, 0x00, 0xFF, 0xFF};
    std::memcpy(stream + end, emptyStored, 4);
    return end + 4;
}

} // namespace DeflateJoin
