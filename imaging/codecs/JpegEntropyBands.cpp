#include "JpegEntropyBands.h"

#include "RenderWorkers.h"

#include <juce_core/juce_core.h>

#include <algorithm>
#include <mutex>
#include <new>

namespace
{
    // The order in which a block's coefficients are coded: the index in the
    // block of the k-th coefficient along the zigzag.
    constexpr int zigzagOrder[DCTSIZE2] = { 0,  1,  8,  16, 9,  2,  3,  10, 17, 24, 32, 25, 18, 11, 4,  5,
                                            12, 19, 26, 33, 40, 48, 41, 34, 27, 20, 13, 6,  7,  14, 21, 28,
                                            35, 42, 49, 56, 57, 50, 43, 36, 29, 22, 15, 23, 30, 37, 44, 51,
                                            58, 59, 52, 45, 38, 31, 39, 46, 53, 60, 61, 54, 47, 55, 62, 63 };

    // The largest magnitude category of an 8-bit file's AC coefficients; a DC
    // difference may take one more.
    constexpr int maxAcBits = 10;
    constexpr int maxDcBits = maxAcBits + 1;

    constexpr int zeroRunSymbol = 0xF0;
    constexpr int endOfBlockSymbol = 0;

    // A value as coded after its symbol: the number of bits of its magnitude,
    // and those low bits of the value, one less when negative.
    struct Magnitude
    {
        int bits = 0;
        uint32_t value = 0;
    };

    Magnitude magnitudeOf(int value)
    {
        const int sign = value >> 31;
        const auto magnitude = static_cast<uint32_t>((value ^ sign) - sign);
        const int bits = magnitude == 0 ? 0 : 32 - __builtin_clz(magnitude);
        return { bits, static_cast<uint32_t>(value + sign) & ((1u << bits) - 1u) };
    }

    using Counts = std::array<int64_t, 257>;

    // Writes bits as the scan's data: each byte of all one-bits followed by a
    // zero byte.
    class StuffedOutput
    {
    public:
        explicit StuffedOutput(juce::OutputStream& stream) : output(stream) {}

        // Appends the low `count` bits of `value` (at most 24).
        void putBits(uint32_t value, int count)
        {
            pending = (pending << count) | value;
            pendingBits += count;
            while (pendingBits >= 8)
            {
                pendingBits -= 8;
                putByte(static_cast<uint8_t>(pending >> pendingBits));
            }
            pending &= (1u << pendingBits) - 1u;
        }

        // Appends bytes stuffed already, on a byte boundary.
        void putStuffedBytes(const void* bytes, size_t count)
        {
            flush();
            if (written && count > 0)
                written = output.write(bytes, count);
        }

        // The bits after the last whole byte.
        uint32_t openBits() const { return pending; }
        int openBitCount() const { return pendingBits; }

        // Writes the whole bytes put so far; false when the stream refused a
        // write, now or before.
        bool flush()
        {
            if (used > 0 && written)
                written = output.write(buffer.data(), used);
            used = 0;
            return written;
        }

        // Fills the last byte with one-bits and writes what is left.
        bool finish()
        {
            if (pendingBits > 0)
                putByte(static_cast<uint8_t>((pending << (8 - pendingBits)) | (0xFFu >> pendingBits)));
            pendingBits = 0;
            return flush();
        }

    private:
        void putByte(uint8_t byte)
        {
            if (used + 2 > buffer.size())
                flush();
            buffer[used++] = byte;
            if (byte == 0xFF)
                buffer[used++] = 0;
        }

        juce::OutputStream& output;
        std::vector<uint8_t> buffer = std::vector<uint8_t>(1 << 14);
        size_t used = 0;
        uint32_t pending = 0;
        int pendingBits = 0;
        bool written = true;
    };

    // A band's bits where they fall in the scan's data, from the bit offset
    // within a byte at which the bands before it end: the byte it shares with
    // them (the band's first bits below their zero bits), the whole bytes that
    // follow with their stuffing, then the bits of a byte left open.
    class PlacedBits
    {
    public:
        explicit PlacedBits(int bitsBefore) : before(bitsBefore), count(bitsBefore) {}

        // Appends the low `length` bits of `bits` (at most 27).
        void put(uint64_t bits, int length)
        {
            pending = (pending << length) | bits;
            count += length;
            if (count >= 32)
            {
                count -= 32;
                putWord(static_cast<uint32_t>(pending >> count));
            }
        }

        // Makes whole bytes of the bits put, but for those of an open byte.
        void finish()
        {
            while (count >= 8)
            {
                count -= 8;
                putByte(static_cast<uint8_t>(pending >> count));
            }
            pending &= (uint64_t { 1 } << count) - 1u;
        }

        // Writes the band after the bands before it.
        void joinTo(StuffedOutput& scan) const
        {
            // The band's own bits of the shared byte, then of the open byte.
            if (headMade)
                scan.putBits(head & (0xFFu >> before), 8 - before);
            for (const Chunk& chunk : chunks)
                scan.putStuffedBytes(chunk.bytes.get(), chunk.used);
            const int openBefore = headMade ? 0 : before;
            scan.putBits(static_cast<uint32_t>(pending) & ((1u << (count - openBefore)) - 1u), count - openBefore);
        }

    private:
        struct Chunk
        {
            std::unique_ptr<uint8_t[]> bytes;
            size_t used = 0;
        };

        static constexpr size_t chunkBytes = 1 << 18;

        // Four bytes at once unless one is all one-bits or is the shared byte.
        void putWord(uint32_t word)
        {
            const bool hasAllOnes = ((~word - 0x01010101u) & word & 0x80808080u) != 0;
            if (hasAllOnes || !headMade || free < 4)
            {
                for (int shift = 24; shift >= 0; shift -= 8)
                    putByte(static_cast<uint8_t>(word >> shift));
                return;
            }
            next[0] = static_cast<uint8_t>(word >> 24);
            next[1] = static_cast<uint8_t>(word >> 16);
            next[2] = static_cast<uint8_t>(word >> 8);
            next[3] = static_cast<uint8_t>(word);
            next += 4;
            free -= 4;
            chunks.back().used += 4;
        }

        void putByte(uint8_t byte)
        {
            if (!headMade)
            {
                head = byte;
                headMade = true;
                return;
            }
            const size_t size = byte == 0xFF ? 2 : 1;
            if (free < size)
            {
                chunks.push_back({ std::unique_ptr<uint8_t[]>(new uint8_t[chunkBytes]), 0 });
                next = chunks.back().bytes.get();
                free = chunkBytes;
            }
            next[0] = byte;
            next[size - 1] = byte == 0xFF ? 0 : byte;
            next += size;
            free -= size;
            chunks.back().used += size;
        }

        const int before;
        uint64_t pending = 0;
        int count;
        uint32_t head = 0;
        bool headMade = false;
        std::vector<Chunk> chunks;
        uint8_t* next = nullptr;
        size_t free = 0;
    };

    // Walks one block's symbols: the DC difference from the component's DC
    // before, then the AC coefficients along the zigzag as runs of zeros
    // (sixteen at a time as their own symbol) ending in a non-zero value, and
    // the end-of-block symbol when the last ones are zero.
    template <typename Sink, typename ComponentInfo>
    void walkBlock(const ComponentInfo& component, const JCOEF* block, int previousDc, Sink& sink)
    {
        sink.dc(component, magnitudeOf(block[0] - previousDc));
        uint64_t nonZero = 0;
        for (int k = 1; k < DCTSIZE2; ++k)
            nonZero |= uint64_t { block[zigzagOrder[k]] != 0 } << k;
        int last = 0;
        while (nonZero != 0)
        {
            const int k = __builtin_ctzll(nonZero);
            nonZero &= nonZero - 1;
            int run = k - last - 1;
            for (; run > 15; run -= 16)
                sink.ac(component, zeroRunSymbol, Magnitude {});
            const Magnitude magnitude = magnitudeOf(block[zigzagOrder[k]]);
            sink.ac(component, (run << 4) + magnitude.bits, magnitude);
            last = k;
        }
        if (last < DCTSIZE2 - 1)
            sink.ac(component, endOfBlockSymbol, Magnitude {});
    }

    struct SymbolCounts
    {
        std::array<Counts, NUM_HUFF_TBLS> dcCounts {}, acCounts {};
        bool outOfRange = false;

        template <typename ComponentInfo> void dc(const ComponentInfo& component, Magnitude magnitude)
        {
            outOfRange |= magnitude.bits > maxDcBits;
            ++dcCounts[static_cast<size_t>(component.dcTable)][static_cast<size_t>(magnitude.bits)];
        }

        template <typename ComponentInfo> void ac(const ComponentInfo& component, int symbol, Magnitude magnitude)
        {
            outOfRange |= magnitude.bits > maxAcBits;
            ++acCounts[static_cast<size_t>(component.acTable)][static_cast<size_t>(symbol)];
        }
    };

    // The code of every symbol of a table, from the numbers of codes of each
    // length: consecutive values within a length, the next length starting
    // from the value after the last, doubled.
    struct Codes
    {
        std::array<uint32_t, 256> code {};
        std::array<int, 256> length {};

        explicit Codes(const JpegEntropyBands::Table& table)
        {
            uint32_t next = 0;
            size_t symbol = 0;
            for (int bits = 1; bits <= 16; ++bits, next <<= 1)
                for (int i = 0; i < table.bits[static_cast<size_t>(bits)]; ++i, ++symbol, ++next)
                {
                    code[table.symbols[symbol]] = next;
                    length[table.symbols[symbol]] = bits;
                }
        }
    };

    // Codes a band's symbols into its bits.
    class BitWriter
    {
    public:
        BitWriter(const std::vector<Codes>& dcCodes, const std::vector<Codes>& acCodes, PlacedBits& output)
            : dcCodes(dcCodes), acCodes(acCodes), bits(output)
        {
        }

        template <typename ComponentInfo> void dc(const ComponentInfo& component, Magnitude magnitude)
        {
            put(dcCodes[static_cast<size_t>(component.dcTable)], magnitude.bits, magnitude);
        }

        template <typename ComponentInfo> void ac(const ComponentInfo& component, int symbol, Magnitude magnitude)
        {
            put(acCodes[static_cast<size_t>(component.acTable)], symbol, magnitude);
        }

    private:
        void put(const Codes& codes, int symbol, Magnitude magnitude)
        {
            const auto index = static_cast<size_t>(symbol);
            bits.put((uint64_t { codes.code[index] } << magnitude.bits) | magnitude.value,
                     codes.length[index] + magnitude.bits);
        }

        const std::vector<Codes>& dcCodes;
        const std::vector<Codes>& acCodes;
        PlacedBits& bits;
    };

    // The codes of every table.
    std::vector<Codes> codesOf(const std::array<JpegEntropyBands::Table, NUM_HUFF_TBLS>& tables)
    {
        return std::vector<Codes>(tables.begin(), tables.end());
    }
} // namespace

struct JpegEntropyBands::Layout
{
    // A component as the scan's MCUs hold it.
    struct Component
    {
        int index = 0;
        int width = 1, height = 1;         // blocks per MCU across and down
        int lastWidth = 1, lastHeight = 1; // of those, real blocks in the last MCU column and row
        int dcTable = 0, acTable = 0;
    };

    Layout(const JpegCoefficientPlanes& planesToRead, const jpeg_compress_struct& encoder)
        : planes(planesToRead), mcusPerRow(planes.mcuColumns()), mcuRows(planes.mcuRows())
    {
        for (int c = 0; c < encoder.num_components; ++c)
        {
            const jpeg_component_info& info = encoder.comp_info[c];
            Component component;
            component.index = c;
            component.width = info.h_samp_factor;
            component.height = info.v_samp_factor;
            component.lastWidth =
                static_cast<int>((planes.pictureBlockColumns(c) - 1) % JDIMENSION(info.h_samp_factor)) + 1;
            component.lastHeight =
                static_cast<int>((planes.pictureBlockRows(c) - 1) % JDIMENSION(info.v_samp_factor)) + 1;
            component.dcTable = info.dc_tbl_no;
            component.acTable = info.ac_tbl_no;
            components.push_back(component);
        }
    }

    // Calls visit(component, block) for the blocks of one MCU in coding order.
    // Where the MCU reaches past the picture's blocks, it gets the dummy blocks
    // the library's writer of blocks makes: no AC coefficients, and the DC of
    // the block before. `dummy` holds zero AC coefficients.
    template <typename Visit> void visitMcu(JDIMENSION row, JDIMENSION column, JBLOCK& dummy, Visit&& visit) const
    {
        const JCOEF* previous = nullptr;
        for (const Component& component : components)
        {
            const int across = column + 1 < mcusPerRow ? component.width : component.lastWidth;
            const int down = row + 1 < mcuRows ? component.height : component.lastHeight;
            for (int y = 0; y < component.height; ++y)
            {
                int x = 0;
                if (y < down)
                {
                    const JBLOCKROW blocks = planes.blockRow(component.index, row * JDIMENSION(component.height) + y) +
                                             column * JDIMENSION(component.width);
                    for (; x < across; ++x)
                    {
                        previous = blocks[x];
                        visit(component, previous);
                    }
                }
                for (; x < component.width; ++x)
                {
                    dummy[0] = previous[0];
                    previous = dummy;
                    visit(component, previous);
                }
            }
        }
    }

    // Walks the symbols of the MCU rows from `first` to before `end`. Each
    // component's first DC difference is taken from the component's last DC
    // before the rows, so bands walk what one walk of all rows does.
    template <typename Sink> void walkRows(JDIMENSION first, JDIMENSION end, Sink& sink) const
    {
        JBLOCK dummy {};
        std::array<int, MAX_COMPONENTS> previousDc {};
        if (first > 0)
            visitMcu(first - 1, mcusPerRow - 1, dummy,
                     [&](const Component& component, const JCOEF* block)
                     { previousDc[static_cast<size_t>(component.index)] = block[0]; });
        for (JDIMENSION row = first; row < end; ++row)
            for (JDIMENSION column = 0; column < mcusPerRow; ++column)
                visitMcu(row, column, dummy,
                         [&](const Component& component, const JCOEF* block)
                         {
                             int& previous = previousDc[static_cast<size_t>(component.index)];
                             walkBlock(component, block, previous, sink);
                             previous = block[0];
                         });
    }

    // A few bands per thread, so that a thread held up elsewhere delays little.
    int bandCount() const
    {
        return static_cast<int>(std::min<int64_t>(mcuRows, int64_t { RenderWorkers::threadCount() } * 4));
    }

    JDIMENSION bandStart(int band, int bands) const
    {
        return static_cast<JDIMENSION>(int64_t { mcuRows } * band / bands);
    }

    const JpegCoefficientPlanes& planes;
    const JDIMENSION mcusPerRow, mcuRows;
    std::vector<Component> components;
};

JpegEntropyBands::JpegEntropyBands(const JpegCoefficientPlanes& planes, const jpeg_compress_struct& encoder)
    : layout(std::make_unique<Layout>(planes, encoder))
{
}

JpegEntropyBands::~JpegEntropyBands() = default;

bool JpegEntropyBands::makeTables()
{
    try
    {
        const int bands = layout->bandCount();
        std::vector<SymbolCounts> counts(static_cast<size_t>(bands));
        RenderWorkers::forEach(bands,
                               [&](int band)
                               {
                                   layout->walkRows(layout->bandStart(band, bands), layout->bandStart(band + 1, bands),
                                                    counts[static_cast<size_t>(band)]);
                               });
        SymbolCounts total;
        for (const SymbolCounts& band : counts)
        {
            total.outOfRange |= band.outOfRange;
            for (size_t table = 0; table < NUM_HUFF_TBLS; ++table)
                for (size_t symbol = 0; symbol < total.dcCounts[table].size(); ++symbol)
                {
                    total.dcCounts[table][symbol] += band.dcCounts[table][symbol];
                    total.acCounts[table][symbol] += band.acCounts[table][symbol];
                }
        }
        if (total.outOfRange)
            return false;
        for (const Layout::Component& component : layout->components)
        {
            const auto dc = static_cast<size_t>(component.dcTable);
            const auto ac = static_cast<size_t>(component.acTable);
            if (!dcUsed[dc] && !optimalTable(total.dcCounts[dc], dcTables[dc]))
                return false;
            if (!acUsed[ac] && !optimalTable(total.acCounts[ac], acTables[ac]))
                return false;
            dcUsed[dc] = acUsed[ac] = true;
        }

        // Where each band's bits start: the bits of the bands before, each symbol's code followed by the
        // bits of its value (as many as the symbol's low four bits say; a DC symbol is that number).
        const std::vector<Codes> dcCodes = codesOf(dcTables), acCodes = codesOf(acTables);
        bandFirstBits.assign(counts.size() + 1, 0);
        for (size_t band = 0; band < counts.size(); ++band)
        {
            int64_t bits = 0;
            for (size_t table = 0; table < NUM_HUFF_TBLS; ++table)
                for (size_t symbol = 0; symbol < 256; ++symbol)
                    bits += counts[band].dcCounts[table][symbol] *
                                (dcCodes[table].length[symbol] + static_cast<int64_t>(symbol)) +
                            counts[band].acCounts[table][symbol] *
                                (acCodes[table].length[symbol] + static_cast<int64_t>(symbol & 15));
            bandFirstBits[band + 1] = bandFirstBits[band] + bits;
        }
        return true;
    }
    catch (const std::bad_alloc&)
    {
        return false;
    }
}

void JpegEntropyBands::setTables(jpeg_compress_struct& encoder) const
{
    const auto set = [&](JHUFF_TBL*& slot, const Table& table)
    {
        if (slot == nullptr)
            slot = jpeg_alloc_huff_table(reinterpret_cast<j_common_ptr>(&encoder));
        std::copy(table.bits.begin(), table.bits.end(), slot->bits);
        std::copy(table.symbols.begin(), table.symbols.end(), slot->huffval);
        slot->sent_table = FALSE;
    };
    for (size_t table = 0; table < NUM_HUFF_TBLS; ++table)
    {
        if (dcUsed[table])
            set(encoder.dc_huff_tbl_ptrs[table], dcTables[table]);
        if (acUsed[table])
            set(encoder.ac_huff_tbl_ptrs[table], acTables[table]);
    }
}

bool JpegEntropyBands::writeScan(juce::OutputStream& output)
{
    try
    {
        const std::vector<Codes> dcCodes = codesOf(dcTables), acCodes = codesOf(acTables);
        const int bands = static_cast<int>(bandFirstBits.size()) - 1;
        std::vector<std::unique_ptr<PlacedBits>> placed(static_cast<size_t>(bands));

        // Bands are written in turn as soon as they and those before are coded, by the thread that
        // coded the last of them, while the other threads go on coding.
        StuffedOutput scan(output);
        std::mutex turn;
        int nextToWrite = 0;
        bool writing = false;
        const auto writeCodedBands = [&]
        {
            std::unique_lock<std::mutex> lock(turn);
            if (writing)
                return;
            writing = true;
            while (nextToWrite < bands && placed[static_cast<size_t>(nextToWrite)] != nullptr)
            {
                std::unique_ptr<PlacedBits>& next = placed[static_cast<size_t>(nextToWrite++)];
                lock.unlock();
                next->joinTo(scan);
                next.reset();
                lock.lock();
            }
            writing = false;
        };
        RenderWorkers::forEach(
            bands,
            [&](int band)
            {
                auto bits =
                    std::make_unique<PlacedBits>(static_cast<int>(bandFirstBits[static_cast<size_t>(band)] % 8));
                BitWriter writer(dcCodes, acCodes, *bits);
                layout->walkRows(layout->bandStart(band, bands), layout->bandStart(band + 1, bands), writer);
                bits->finish();
                {
                    const std::lock_guard<std::mutex> lock(turn);
                    placed[static_cast<size_t>(band)] = std::move(bits);
                }
                writeCodedBands();
            });
        return nextToWrite == bands && scan.finish();
    }
    catch (const std::bad_alloc&)
    {
        return false;
    }
}

bool JpegEntropyBands::optimalTable(Counts& counts, Table& table)
{
    // Huffman's procedure over the symbols with a count, with a symbol 256 of
    // count 1 so that no real symbol gets the code of all one-bits: the two
    // smallest counts merged first, the larger symbol taken among equal counts.
    constexpr int64_t noCount = 1000000000;
    constexpr int longestCode = 32;
    std::array<int, 257> codeLength {}, nextInBranch {};
    nextInBranch.fill(-1);
    counts[256] = 1;
    const auto smallestExcept = [&](int except)
    {
        int smallest = -1;
        int64_t value = noCount;
        for (int symbol = 0; symbol <= 256; ++symbol)
            if (counts[static_cast<size_t>(symbol)] != 0 && counts[static_cast<size_t>(symbol)] <= value &&
                symbol != except)
            {
                value = counts[static_cast<size_t>(symbol)];
                smallest = symbol;
            }
        return smallest;
    };
    const auto lengthenBranch = [&](int symbol)
    {
        ++codeLength[static_cast<size_t>(symbol)];
        while (nextInBranch[static_cast<size_t>(symbol)] >= 0)
        {
            symbol = nextInBranch[static_cast<size_t>(symbol)];
            ++codeLength[static_cast<size_t>(symbol)];
        }
        return symbol;
    };
    for (;;)
    {
        const int first = smallestExcept(-1);
        const int second = smallestExcept(first);
        if (second < 0)
            break;
        counts[static_cast<size_t>(first)] += counts[static_cast<size_t>(second)];
        counts[static_cast<size_t>(second)] = 0;
        nextInBranch[static_cast<size_t>(lengthenBranch(first))] = second;
        lengthenBranch(second);
    }

    // The number of codes of each length; uint8_t as the table keeps them.
    std::array<uint8_t, longestCode + 1> lengths {};
    for (const int length : codeLength)
    {
        if (length > longestCode)
            return false;
        if (length > 0)
            ++lengths[static_cast<size_t>(length)];
    }
    // No code may be longer than 16 bits: two codes of the longest length
    // give way to one a bit shorter and two after a prefix of the next
    // shorter length in use.
    int length = longestCode;
    for (; length > 16; --length)
        while (lengths[static_cast<size_t>(length)] > 0)
        {
            int prefix = length - 2;
            while (lengths[static_cast<size_t>(prefix)] == 0)
                --prefix;
            lengths[static_cast<size_t>(length)] -= 2;
            ++lengths[static_cast<size_t>(length - 1)];
            lengths[static_cast<size_t>(prefix + 1)] += 2;
            --lengths[static_cast<size_t>(prefix)];
        }
    // Symbol 256 leaves the longest length in use.
    while (lengths[static_cast<size_t>(length)] == 0)
        --length;
    --lengths[static_cast<size_t>(length)];

    std::copy(lengths.begin(), lengths.begin() + static_cast<long>(table.bits.size()), table.bits.begin());
    // The symbols in the order of the lengths Huffman's procedure gave them.
    size_t next = 0;
    for (int codeBits = 1; codeBits <= longestCode; ++codeBits)
        for (int symbol = 0; symbol < 256; ++symbol)
            if (codeLength[static_cast<size_t>(symbol)] == codeBits)
                table.symbols[next++] = static_cast<UINT8>(symbol);
    return true;
}
