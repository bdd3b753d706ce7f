#pragma once

#include "JpegCoefficientPlanes.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace juce
{
    class OutputStream;
}

// The Huffman coding of a baseline file's single interleaved scan from the
// blocks in the planes, in horizontal bands of MCU rows side by side: the
// symbol statistics of every band, summed into the optimal tables, then every
// band's coded bits, joined into the scan's data. Each step gives what one
// encoder of the whole picture with optimized coding gives, so the file keeps
// its bytes on any number of threads.
class JpegEntropyBands
{
public:
    // A table as the file's DHT segment holds it: the number of codes of each
    // length from 1 to 16 (bits[0] unused), then the symbols in code order.
    struct Table
    {
        std::array<UINT8, 17> bits {};
        std::array<UINT8, 256> symbols {};
    };

    // The encoder's parameters give the picture's size, sampling and the table
    // of every component; the planes hold the blocks of every component.
    JpegEntropyBands(const JpegCoefficientPlanes& planes, const jpeg_compress_struct& encoder);
    ~JpegEntropyBands();

    JpegEntropyBands(const JpegEntropyBands&) = delete;
    JpegEntropyBands& operator=(const JpegEntropyBands&) = delete;

    // Counts the symbols and makes the tables, and with them where each
    // band's bits will start. False when a block holds a value a baseline file
    // cannot code, or memory ran out.
    bool makeTables();

    // Puts the tables made into the encoder's table slots (allocated there
    // when missing), as the encoder's own optimization leaves them.
    void setTables(jpeg_compress_struct& encoder) const;

    // Codes the bands with the tables made and writes the scan's data, byte
    // stuffed and padded with one-bits, to the stream. The stream is written
    // from the render workers' threads, one write at a time, in order. False
    // when memory ran out or the stream refused a write.
    bool writeScan(juce::OutputStream& output);

private:
    struct Layout;

    // The table the encoder's optimization makes of the counts of symbols 0
    // to 255, which are used up; false where the library fails too (a code
    // longer than 32 bits before the limit to 16).
    static bool optimalTable(std::array<int64_t, 257>& counts, Table& table);

    std::unique_ptr<Layout> layout;
    std::array<Table, NUM_HUFF_TBLS> dcTables {}, acTables {};
    std::array<bool, NUM_HUFF_TBLS> dcUsed {}, acUsed {};
    // Where the coded bits of each band of MCU rows start, and after the last, where they end.
    std::vector<int64_t> bandFirstBits;
};
