/*
 * Keeps a picture's quantized JPEG blocks in planes allocated here and makes libjpeg use them by
 * replacing function pointers in an encoder's memory manager. The array handles libjpeg passes
 * around are opaque to it, so each is really the address of a Window: a plane plus a first block
 * row. A band encoder gets its windows from request while it starts, then reaches its rows through
 * access. Once the bands have run, wholePicture hands out windows starting at row 0 for the
 * encoder of the file.
 */
#include "JpegCoefficientPlanes.h"

#include "PixelMemory.h"

#include <jerror.h>

#include <algorithm>
#include <cstdint>

namespace
{
    JDIMENSION divideRoundingUp(int64_t value, int64_t divisor)
    {
        return static_cast<JDIMENSION>((value + divisor - 1) / divisor);
    }
} // namespace

JpegCoefficientPlanes::JpegCoefficientPlanes(const jpeg_compress_struct& encoder)
{
    int maxColumnsFactor = 1, maxRowsFactor = 1;
    for (int c = 0; c < encoder.num_components; ++c)
    {
        maxColumnsFactor = std::max(maxColumnsFactor, encoder.comp_info[c].h_samp_factor);
        maxRowsFactor = std::max(maxRowsFactor, encoder.comp_info[c].v_samp_factor);
    }
    rowsPerBlockRow = maxRowsFactor * DCTSIZE;
    // With 2x2 and 1x1 sampling, a picture 100 pixels wide has 7 MCUs of 16 pixels. The first
    // component has 13 picture columns (200 / 16 rounded up) in a plane of 14, the second 7 in 7.
    mcusAcross = divideRoundingUp(encoder.image_width, int64_t { maxColumnsFactor } * DCTSIZE);
    mcusDown = divideRoundingUp(encoder.image_height, rowsPerBlockRow);
    planes.resize(static_cast<size_t>(std::max(encoder.num_components, 0)));
    valid = !planes.empty();
    for (int c = 0; c < encoder.num_components && valid; ++c)
    {
        // The library's own buffer: whole blocks of the component, padded to whole MCUs.
        const jpeg_component_info& component = encoder.comp_info[c];
        Plane& plane = planes[static_cast<size_t>(c)];
        plane.pictureColumns = divideRoundingUp(int64_t { encoder.image_width } * component.h_samp_factor,
                                                int64_t { maxColumnsFactor } * DCTSIZE);
        plane.pictureRows = divideRoundingUp(int64_t { encoder.image_height } * component.v_samp_factor,
                                             int64_t { maxRowsFactor } * DCTSIZE);
        plane.columns = mcusAcross * static_cast<JDIMENSION>(component.h_samp_factor);
        const JDIMENSION rows = mcusDown * static_cast<JDIMENSION>(component.v_samp_factor);
        const int64_t bytes = int64_t { plane.columns } * rows * static_cast<int64_t>(sizeof(JBLOCK));
        plane.blocks = static_cast<JBLOCKROW>(PixelMemory::allocateZeroedBytes(bytes));
        valid = plane.blocks != nullptr;
        if (!valid)
            break;
        plane.rows.resize(rows);
        for (JDIMENSION row = 0; row < rows; ++row)
            plane.rows[row] = plane.blocks + static_cast<size_t>(row) * plane.columns;
    }
}

JpegCoefficientPlanes::~JpegCoefficientPlanes()
{
    for (const Plane& plane : planes)
        PixelMemory::free(plane.blocks);
}

jvirt_barray_ptr* JpegCoefficientPlanes::wholePicture(jpeg_compress_struct& encoder)
{
    wholeWindows.clear();
    wholeArrays.clear();
    // The handles are addresses of elements, so the vector must not grow while they are handed
    // out. A further call invalidates the earlier handles.
    wholeWindows.reserve(planes.size());
    for (const Plane& plane : planes)
    {
        wholeWindows.push_back({ &plane, 0 });
        wholeArrays.push_back(reinterpret_cast<jvirt_barray_ptr>(&wholeWindows.back()));
    }
    encoder.mem->access_virt_barray = access;
    return wholeArrays.data();
}

JBLOCKARRAY JpegCoefficientPlanes::access(j_common_ptr info, jvirt_barray_ptr array, JDIMENSION firstRow,
                                          JDIMENSION rows, boolean)
{
    const Window& window = *reinterpret_cast<const Window*>(array);
    const size_t first = size_t { window.firstRow } + firstRow;
    if (first + rows > window.plane->rows.size())
        ERREXIT(info, JERR_BAD_VIRTUAL_ACCESS);
    // The caller gets the plane's own row pointers, so blocks are written in place and nothing
    // needs copying back, whatever the writable flag says.
    return const_cast<JBLOCKARRAY>(window.plane->rows.data() + first);
}

JpegCoefficientPlanes::Band::Band(const JpegCoefficientPlanes& planesToFill, int first)
    : planes(planesToFill), firstRow(first)
{
    windows.reserve(planes.planes.size());
}

void JpegCoefficientPlanes::Band::receiveBlocks(jpeg_compress_struct& encoder)
{
    // With one scan and fixed Huffman tables libjpeg buffers a single MCU and would request no
    // arrays.
    encoder.optimize_coding = TRUE;
    // The static request function finds its band through this field, so it must stay untouched
    // while the encoder starts.
    encoder.client_data = this;
    encoder.mem->request_virt_barray = request;
    encoder.mem->access_virt_barray = access;
}

jvirt_barray_ptr JpegCoefficientPlanes::Band::request(j_common_ptr info, int, boolean, JDIMENSION blocksPerRow,
                                                      JDIMENSION rows, JDIMENSION)
{
    // The encoder asks for one array per component, in their order.
    Band& band = *static_cast<Band*>(info->client_data);
    // The windows made so far give the component's index, so a band serves one start of one
    // encoder.
    const size_t component = band.windows.size();
    if (component >= band.planes.planes.size())
        ERREXIT(info, JERR_BAD_VIRTUAL_ACCESS);
    const Plane& plane = band.planes.planes[component];
    const auto* encoder = reinterpret_cast<const jpeg_compress_struct*>(info);
    // For 16 pixel rows per MCU row, a band from row 32 starts at block row 4 of a component
    // sampled twice vertically, and at 2 of one sampled once.
    const JDIMENSION firstRow = static_cast<JDIMENSION>(band.firstRow / band.planes.rowsPerBlockRow) *
                                static_cast<JDIMENSION>(encoder->comp_info[component].v_samp_factor);
    if (blocksPerRow != plane.columns || size_t { firstRow } + rows > plane.rows.size())
        ERREXIT(info, JERR_BAD_VIRTUAL_ACCESS);
    band.windows.push_back({ &plane, firstRow });
    return reinterpret_cast<jvirt_barray_ptr>(&band.windows.back());
}
