#pragma once

#include "SxBounds.h"

#include <thread>

class SxImageAlphaByte;
class SxImageAlphaFloat;
class SxImageRgbaBytes;
class SxMaterial;
class SxShading;

// Lights one band of an image on a thread of its own. Everything it reads is
// only read while it runs; it writes the band's pixels of the destination
// only. The thread is joined by waitForThreadToExit or, at the latest, by the
// destructor.
class Illuminate3DThread
{
public:
    Illuminate3DThread(const SxShading& shading, const SxImageRgbaBytes& source, SxImageRgbaBytes& destination,
                       const SxImageAlphaByte* mask, const SxImageAlphaFloat& heightMap, const SxMaterial& material,
                       float factor, const SxBounds& band);
    Illuminate3DThread(const Illuminate3DThread&) = delete;
    Illuminate3DThread& operator=(const Illuminate3DThread&) = delete;
    ~Illuminate3DThread();

    // Starts lighting the band on a new thread. When no thread can be made the
    // band is lit on the calling thread before this returns.
    void startThread();
    // Returns once the band is lit.
    void waitForThreadToExit();

private:
    // Lights the band on the calling thread.
    void run();

    const SxShading& shading;
    const SxImageRgbaBytes& source;
    SxImageRgbaBytes& destination;
    const SxImageAlphaByte* mask;
    const SxImageAlphaFloat& heightMap;
    const SxMaterial& material;
    const float factor;
    const SxBounds band;
    std::thread thread;
};
