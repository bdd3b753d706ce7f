/*
 * Lights one band on a worker thread, or on the caller when no thread can be made; in both cases
 * the band is done once waitForThreadToExit returns.
 */
#include "Illuminate3DThread.h"

#include "SxShading.h"

#include <system_error>

Illuminate3DThread::Illuminate3DThread(const SxShading& shadingToUse, const SxImageRgbaBytes& sourceImage,
                                       SxImageRgbaBytes& destinationImage, const SxImageAlphaByte* maskImage,
                                       const SxImageAlphaFloat& heights, const SxMaterial& surface, float opacity,
                                       const SxBounds& rows)
    : shading(shadingToUse), source(sourceImage), destination(destinationImage), mask(maskImage), heightMap(heights),
      material(surface), factor(opacity), band(rows)
{
}

Illuminate3DThread::~Illuminate3DThread()
{
    // Destroying a std::thread that is still joinable terminates the program, and run() uses this
    // object's members until it ends.
    waitForThreadToExit();
}

void Illuminate3DThread::startThread()
{
    try
    {
        thread = std::thread([this] { run(); });
    }
    catch (const std::system_error&)
    {
        run();
    }
}

void Illuminate3DThread::waitForThreadToExit()
{
    // Not joinable after the fallback in startThread, before any start, or after an earlier join.
    if (thread.joinable())
        thread.join();
}

void Illuminate3DThread::run()
{
    shading.illuminateBand(source, destination, mask, heightMap, material, factor, band);
}
