#pragma once

#include "SxImageRgbaBytes.h"

#include <cstddef>
#include <thread>

// Writes the raw copy of an opened photo ("origBeforeEdit.tmp" in the product's
// folder) on a thread of its own, so that opening the photo does not wait for
// the disk. The writer keeps its own reference to the image, which it only
// reads; going away, it waits for the write to end. The raw copy is a cache for
// later comparison: a failure to write it does not stop the photo from opening.
// The file's name is the same for every program of the user, so what is read
// back from it is checked against what this writer wrote.
class RawCopyWriter
{
public:
    explicit RawCopyWriter(SxRef<SxImageRgbaBytes> image);
    ~RawCopyWriter();

    RawCopyWriter(const RawCopyWriter&) = delete;
    RawCopyWriter& operator=(const RawCopyWriter&) = delete;

    // Waits for the write to end; true when the raw copy was written.
    bool finish();

    // Waits for the write to end; why the raw copy could not be written, in
    // words for the user, or nothing when it was written.
    juce::String failure();

    // Waits for the write to end; true when the raw copy was written and
    // `readBack` holds the very size and pixels written, false when the file
    // has since been replaced by another photo's copy.
    bool isWhatItWrote(const SxImageRgbaBytes& readBack);

private:
    void write();

    const SxRef<SxImageRgbaBytes> image;
    bool written = false;
    juce::String failureReason;
    // A hash of the pixels written.
    size_t writtenFingerprint = 0;
    std::thread thread;
};
