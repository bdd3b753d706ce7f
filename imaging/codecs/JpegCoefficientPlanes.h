#pragma once

#include <cstdio> // jpeglib.h needs size_t and FILE declared first

#include <jpeglib.h>

#include <vector>

// The quantized blocks of a whole picture, one plane per component, in memory
// of our own. Encoders of horizontal bands of the picture, side by side, keep
// their blocks straight in the planes instead of in a buffer of their own, and
// the file is then written from the planes (see JpegEntropyBands). A band that
// starts on a row of whole blocks of every component makes the blocks the
// encoder of the whole picture makes of its rows, so the file has the bytes of
// one encoder given every row, with the transform of the pixels shared out.
class JpegCoefficientPlanes
{
    struct Plane
    {
        JBLOCKROW blocks = nullptr;
        std::vector<JBLOCKROW> rows;
        JDIMENSION columns = 0;
        // The blocks that hold the picture; the rest pad the plane to whole MCUs.
        JDIMENSION pictureColumns = 0, pictureRows = 0;
    };

    // The rows of one plane from a block row on: what the library's handle of
    // a block array points to.
    struct Window
    {
        const Plane* plane = nullptr;
        JDIMENSION firstRow = 0;
    };

public:
    // A band encoder's view of the planes, from the band's first row down.
    // Kept alive while that encoder runs.
    class Band
    {
    public:
        Band(const JpegCoefficientPlanes& planes, int firstRow);

        // Makes the encoder, its parameters set for the band's rows and not yet
        // started, keep its blocks in the planes; it gets an optimized
        // (two-pass) encoding for that, whose first pass makes the blocks.
        void receiveBlocks(jpeg_compress_struct& encoder);

    private:
        static jvirt_barray_ptr request(j_common_ptr info, int pool, boolean zero, JDIMENSION blocksPerRow,
                                        JDIMENSION rows, JDIMENSION accessedRows);

        const JpegCoefficientPlanes& planes;
        const int firstRow;
        std::vector<Window> windows;
    };

    // Planes for the components of an encoder whose parameters are set.
    explicit JpegCoefficientPlanes(const jpeg_compress_struct& encoder);
    ~JpegCoefficientPlanes();

    JpegCoefficientPlanes(const JpegCoefficientPlanes&) = delete;
    JpegCoefficientPlanes& operator=(const JpegCoefficientPlanes&) = delete;

    // False when the memory for the planes was not there.
    bool isValid() const { return valid; }
    // Every band but the last holds a multiple of this many pixel rows.
    int bandRows() const { return rowsPerBlockRow; }
    // The blocks of one row of a component's plane.
    JBLOCKROW blockRow(int component, JDIMENSION row) const
    {
        return planes[static_cast<size_t>(component)].rows[row];
    }
    // The picture's MCUs across and down.
    JDIMENSION mcuColumns() const { return mcusAcross; }
    JDIMENSION mcuRows() const { return mcusDown; }
    // The blocks of a component that hold the picture, across and down; the planes pad them to whole MCUs.
    JDIMENSION pictureBlockColumns(int component) const
    {
        return planes[static_cast<size_t>(component)].pictureColumns;
    }
    JDIMENSION pictureBlockRows(int component) const { return planes[static_cast<size_t>(component)].pictureRows; }
    // Makes the encoder of the file read any blocks it reads from the planes;
    // gives the arrays for jpeg_write_coefficients.
    jvirt_barray_ptr* wholePicture(jpeg_compress_struct& encoder);

private:
    static JBLOCKARRAY access(j_common_ptr info, jvirt_barray_ptr array, JDIMENSION firstRow, JDIMENSION rows,
                              boolean writable);

    std::vector<Plane> planes;
    std::vector<Window> wholeWindows;
    std::vector<jvirt_barray_ptr> wholeArrays;
    int rowsPerBlockRow = DCTSIZE;
    JDIMENSION mcusAcross = 0, mcusDown = 0;
    bool valid = false;
};
