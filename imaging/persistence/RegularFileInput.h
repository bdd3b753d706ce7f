#pragma once

#include <juce_core/juce_core.h>

#include <optional>

// A file the program reads from outside (a photo, a preset, a shape, a palette,
// a settings or news file) as a stream: opened without blocking and read only
// when it is a regular file (platform::openRegularFile), so a FIFO, a device or
// a folder of that name reads as a file that could not be opened.
class RegularFileInput : public juce::InputStream
{
public:
    explicit RegularFileInput(const juce::File& file);
    ~RegularFileInput() override;

    bool openedOk() const { return fd >= 0; }

    // The whole file when it opens as above and holds at most `limit` bytes.
    static std::optional<juce::MemoryBlock> readAll(const juce::File& file, juce::int64 limit);

    juce::int64 getTotalLength() override { return length; }
    bool isExhausted() override { return position >= length; }
    int read(void* destination, int bytes) override;
    juce::int64 getPosition() override { return position; }
    bool setPosition(juce::int64 newPosition) override;

private:
    const int fd;
    juce::int64 length = 0;
    juce::int64 position = 0;
};
