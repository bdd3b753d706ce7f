#pragma once

#include <cstddef>
#include <filesystem>

// Writes a file through a temporary file in the target's folder. The target is
// replaced, in one rename, only when every byte was written and reached the
// disk; otherwise it is left as it was and the temporary file is removed.
class ReplacingFile
{
public:
    explicit ReplacingFile(std::filesystem::path target);
    ~ReplacingFile();
    ReplacingFile(const ReplacingFile&) = delete;
    ReplacingFile& operator=(const ReplacingFile&) = delete;

    // False when the temporary file could not be created (no folder, no permission).
    bool isOpen() const { return descriptor >= 0; }

    // Writes all bytes; false (and the file is then never committed) on any failure.
    bool write(const void* bytes, size_t size);

    // Flushes to disk, closes and renames over the target. False when any write,
    // the flush, the close or the rename failed.
    bool commit();

private:
    std::filesystem::path target;
    std::filesystem::path temporary;
    int descriptor = -1;
    bool failed = false;

    void discard();
};
