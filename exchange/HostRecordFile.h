#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

// One exchange file as the program and the plug-in read and write it: int32
// values as four little-endian bytes, strings as an int32 length + 1 followed by
// the characters and a NUL, byte blocks as an int32 length followed by the bytes.
//
// A file opened for reading is read whole (at most maxFileBytes) and only if it
// is a regular file owned by this user, never through a symbolic link; every
// read checks what is left, so a short or hostile file makes a read fail instead
// of reading past the end. A file made for writing collects its bytes and is
// written on close through a temporary file (mode 0600) renamed over the target,
// so a reader never sees half a record.
class HostRecordFile
{
public:
    static constexpr size_t maxFileBytes = size_t(1) << 34;

    // Reads path; isOpen() is false when it cannot be read as an exchange file.
    static HostRecordFile openForReading(const std::filesystem::path& path);
    // Reads from bytes already in memory.
    static HostRecordFile fromBytes(std::vector<uint8_t> bytes);
    // Collects bytes for path, written by close().
    static HostRecordFile createForWriting(const std::filesystem::path& path);

    bool isOpen() const { return open; }

    // Each read returns false, leaving its output unspecified, when the file
    // holds too few bytes.
    bool readInt32(int32_t& value);
    bool readBytes(size_t count, std::vector<uint8_t>& bytes);
    bool skip(size_t count);
    // A string read keeps the text up to its first NUL.
    bool readString(std::string& text);
    // A length-prefixed block; false for a negative length or one past the end.
    bool readBlock(std::vector<uint8_t>& bytes);
    size_t remaining() const { return content.size() - position; }

    void writeInt32(int32_t value);
    // A length-prefixed block. A block longer than an int32 can say cannot be
    // written: the file then fails to close.
    void writeBytes(const uint8_t* bytes, size_t count);
    void writeBytes(const std::vector<uint8_t>& bytes) { writeBytes(bytes.data(), bytes.size()); }
    void writeString(const std::string& text);

    // The bytes written so far.
    const std::vector<uint8_t>& bytes() const { return content; }

    // For a file made for writing: writes it and says whether every byte reached
    // the file. For a file opened for reading: does nothing and returns true.
    bool close();

private:
    std::filesystem::path target;
    std::vector<uint8_t> content;
    size_t position = 0;
    bool open = false;
    bool writing = false;
    bool tooLong = false;
};

// Reads a whole regular file owned by this user without following a symbolic
// link at its name; false when that is not so or it is larger than maxBytes.
bool readOwnRegularFile(const std::filesystem::path& path, size_t maxBytes, std::vector<uint8_t>& bytes);
