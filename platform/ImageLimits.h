#pragma once

#include <cstdint>

// The largest photo the program accepts. Every reader of outside image data
// checks declared sizes against these limits, in 64-bit arithmetic, before it
// allocates anything.
namespace ImageLimits
{
    constexpr int64_t maxSide = 32767;
    constexpr int64_t maxPixels = 250'000'000;

    // True when a width by height image may be allocated: both sides positive,
    // neither above maxSide, and no more than maxPixels in all.
    bool isAcceptableSize(int64_t width, int64_t height);

    // The message shown when a photo is refused for its size.
    const char* tooLargeMessage();

    // Tells whether isAcceptableSize refused a positive size for being too
    // large on the calling thread while the watch lives, so that the caller of
    // a reader can tell a photo refused for its size from one it cannot read.
    class SizeRefusalWatch
    {
    public:
        SizeRefusalWatch();
        bool sawRefusal() const;

    private:
        uint64_t refusalsBefore;
    };
}
