#include "JpegCoefficientPlanes.h"

#include "PixelMemory.h"

#include <jerror.h>

#include <algorithm>
#include <cstdint>

namespace
{
    JDIMENSION roundUp(int64_t value, int64_t step)
    {
        return static_cast<JDIMENSION>((value + step - 1) / step * step);
    }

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
    planes.resize(static_cast<size_t>(std::max(encoder.num_components, 0)));
    valid = !planes.empty();
    for (int c = 0; c < encoder.num_components && valid; ++c)
    {
        // The library's own buffer: whole blocks of the component, padded to whole units of its sampling.
        const jpeg_component_info& component = encoder.comp_info[c];
        const JDIMENSION columns = roundUp(divideRoundingUp(int64_t { encoder.image_width } * component.h_samp_factor,
                                                            int64_t { maxColumnsFactor } * DCTSIZE),
                                           component.h_samp_factor);
        const JDIMENSION rows = roundUp(divideRoundingUp(int64_t { encoder.image_height } * component.v_samp_factor,
                                                         int64_t { maxRowsFactor } * DCTSIZE),
                                        component.v_samp_factor);
        const int64_t bytes = int64_t { columns } * rows * static_cast<int64_t>(sizeof(JBLOCK));
        Plane& plane = planes[static_cast<size_t>(c)];
        plane.blocks = static_cast<JBLOCKROW>(std::malloc(static_cast<size_t>(bytes)));
        valid = plane.blocks != nullptr;
        if (!valid)
            break;
        PixelMemory::preferLargePages(plane.blocks, bytes);
        plane.columns = columns;
        plane.rows.resize(rows);
        for (JDIMENSION row = 0; row < rows; ++row)
            plane.rows[row] = plane.blocks + static_cast<size_t>(row) * columns;
    }
}

JpegCoefficientPlanes::~JpegCoefficientPlanes()
{
    for (const Plane& plane : planes)
        std::free(plane.blocks);
}

jvirt_barray_ptr* JpegCoefficientPlanes::wholePicture(jpeg_compress_struct& encoder)
{
    wholeWindows.clear();
    wholeArrays.clear();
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
    return const_cast<JBLOCKARRAY>(window.plane->rows.data() + first);
}

JpegCoefficientPlanes::Band::Band(const JpegCoefficientPlanes& planesToFill, int first)
    : planes(planesToFill), firstRow(first)
{
    windows.reserve(planes.planes.size());
}

void JpegCoefficientPlanes::Band::receiveBlocks(jpeg_compress_struct& encoder)
{
    encoder.optimize_coding = TRUE;
    encoder.client_data = this;
    encoder.mem->request_virt_barray = request;
    encoder.mem->access_virt_barray = access;
}

jvirt_barray_ptr JpegCoefficientPlanes::Band::request(j_common_ptr info, int, boolean, JDIMENSION blocksPerRow,
                                                      JDIMENSION rows, JDIMENSION)
{
    // The encoder asks for one array per component, in their order.
    Band& band = *static_cast<Band*>(info->client_data);
    const size_t component = band.windows.size();
    if (component >= band.planes.planes.size())
        ERREXIT(info, JERR_BAD_VIRTUAL_ACCESS);
    const Plane& plane = band.planes.planes[component];
    const auto* encoder = reinterpret_cast<const jpeg_compress_struct*>(info);
    const JDIMENSION firstRow = static_cast<JDIMENSION>(band.firstRow / band.planes.rowsPerBlockRow) *
                                static_cast<JDIMENSION>(encoder->comp_info[component].v_samp_factor);
    if (blocksPerRow != plane.columns || size_t { firstRow } + rows > plane.rows.size())
        ERREXIT(info, JERR_BAD_VIRTUAL_ACCESS);
    band.windows.push_back({ &plane, firstRow });
    return reinterpret_cast<jvirt_barray_ptr>(&band.windows.back());
}
