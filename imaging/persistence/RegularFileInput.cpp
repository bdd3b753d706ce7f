/*
 * Reads a file through its own descriptor and tracks the position itself, because pread neither
 * uses nor moves the descriptor's offset. The length is measured once, at opening. A failed
 * opening leaves the descriptor negative: reads then give 0 bytes and seeks are refused.
 */
#include "RegularFileInput.h"

#include "FileNameBytes.h"
#include "RegularFileOpening.h"

#include <sys/stat.h>
#include <unistd.h>

RegularFileInput::RegularFileInput(const juce::File& file)
    : fd(platform::openRegularFile(FileNameBytes::pathOf(file)))
{
    struct stat status {};
    if (fd >= 0 && ::fstat(fd, &status) == 0)
        length = status.st_size;
}

RegularFileInput::~RegularFileInput()
{
    if (fd >= 0)
        ::close(fd);
}

std::optional<juce::MemoryBlock> RegularFileInput::readAll(const juce::File& file, juce::int64 limit)
{
    RegularFileInput input(file);
    if (!input.openedOk() || input.getTotalLength() > limit)
        return std::nullopt;
    juce::MemoryBlock bytes;
    // A file that grew since it was measured is read no further than the limit allows.
    input.readIntoMemoryBlock(bytes, limit + 1);
    // With a limit of 100, up to 101 bytes were requested, so a 101st byte shows that the file is
    // too large.
    if (static_cast<juce::int64>(bytes.getSize()) > limit)
        return std::nullopt;
    return bytes;
}

int RegularFileInput::read(void* destination, int bytes)
{
    if (fd < 0 || bytes <= 0)
        return 0;
    const ssize_t count = ::pread(fd, destination, static_cast<size_t>(bytes), static_cast<off_t>(position));
    if (count <= 0)
        return 0;
    position += count;
    return static_cast<int>(count);
}

bool RegularFileInput::setPosition(juce::int64 newPosition)
{
    if (fd < 0 || newPosition < 0)
        return false;
    position = newPosition;
    return true;
}
