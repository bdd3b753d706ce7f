#pragma once

#include "PixelRegion.h"

#include <cstdint>
#include <functional>
#include <vector>

// The threads a render shares its work among. Work is only ever split where
// the result does not depend on how it is split, so any count gives the same
// bytes. The helper threads are started once and kept for the process, so a
// parallel call costs no thread start; calls may come from several threads at
// once and from inside a task, and each finishes even when no helper is free.
// An exception thrown by a body or task on any thread (memory running out)
// reaches the caller once every thread of the call has stopped; work not yet
// started then may not run.
namespace RenderWorkers
{
    // The number of threads a render may use, the calling thread included: the
    // processor count unless a count was set.
    int threadCount();
    // Sets the count; 0 or below goes back to the processor count.
    void setThreadCount(int count);

    // Runs body(i) for every i in [0, count) on up to threadCount() threads and
    // returns when all are done. The calling thread takes part.
    void forEach(int count, const std::function<void(int)>& body);

    // Below this many pixels a region's plain per-pixel work (copies, fills,
    // blends) costs less than sharing it out.
    constexpr int64_t plainWorkPixels = 1 << 16;
    // Work that costs as much per pixel as drawing a piece or lighting it is
    // worth sharing out from this many pixels.
    constexpr int64_t costlyWorkPixels = 2048;

    // Runs body(firstRow, lastRow) over the rows of the region in bands, in
    // parallel; a region of fewer than smallRegion pixels runs in one band on
    // the calling thread. Nothing for an empty region.
    void forEachBand(const PixelRegion& region, const std::function<void(int, int)>& body,
                     int64_t smallRegion = plainWorkPixels);

    // Runs task(i) for every region in parallel such that two tasks whose
    // regions share a pixel run one after the other in list order. Tasks that
    // only write inside their own region therefore leave the same result as
    // running them all in list order.
    void forEachInRegionOrder(const std::vector<PixelRegion>& regions, const std::function<void(int)>& task);

    // Two steps for every region: prepare(i, slot), which may run beside any other step, then
    // lay(i, slot), which runs as forEachInRegionOrder runs its tasks. Regions are prepared in list
    // order as slots come free; a slot in [0, slots) is held by one region from its preparation until
    // it has been laid, so the caller's buffers per slot bound what is held at once. Workers move on
    // to the next region as soon as one is done, with no wait between batches.
    void forEachPreparedInRegionOrder(const std::vector<PixelRegion>& regions, int slots,
                                      const std::function<void(int, int)>& prepare,
                                      const std::function<void(int, int)>& lay);
} // namespace RenderWorkers
