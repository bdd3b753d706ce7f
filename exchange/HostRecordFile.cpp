#include "HostRecordFile.h"

#include "FileDescriptor.h"
#include "ReplacingFile.h"

#include <cerrno>
#include <fcntl.h>
#include <limits>
#include <sys/stat.h>
#include <unistd.h>

bool readOwnRegularFile(const std::filesystem::path& path, size_t maxBytes, std::vector<uint8_t>& bytes)
{
    const platform::FileDescriptor file(::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK));
    struct stat status
    {
    };
    if (file.fd < 0 || ::fstat(file.fd, &status) != 0 || !S_ISREG(status.st_mode) || status.st_uid != ::getuid() ||
        status.st_size < 0 || uint64_t(status.st_size) > maxBytes)
        return false;
    bytes.assign(size_t(status.st_size), 0);
    size_t done = 0;
    while (done < bytes.size())
    {
        const ssize_t got = ::read(file.fd, bytes.data() + done, bytes.size() - done);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        done += size_t(got);
    }
    // A file that shrank while being read keeps what was there.
    bytes.resize(done);
    return true;
}

HostRecordFile HostRecordFile::openForReading(const std::filesystem::path& path)
{
    HostRecordFile file;
    file.open = readOwnRegularFile(path, maxFileBytes, file.content);
    return file;
}

HostRecordFile HostRecordFile::fromBytes(std::vector<uint8_t> bytes)
{
    HostRecordFile file;
    file.content = std::move(bytes);
    file.open = true;
    return file;
}

HostRecordFile HostRecordFile::createForWriting(const std::filesystem::path& path)
{
    HostRecordFile file;
    file.target = path;
    file.open = true;
    file.writing = true;
    return file;
}

bool HostRecordFile::readInt32(int32_t& value)
{
    if (remaining() < 4)
        return false;
    const uint8_t* b = content.data() + position;
    value = int32_t(uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24);
    position += 4;
    return true;
}

bool HostRecordFile::readBytes(size_t count, std::vector<uint8_t>& bytes)
{
    if (remaining() < count)
        return false;
    bytes.assign(content.begin() + std::ptrdiff_t(position), content.begin() + std::ptrdiff_t(position + count));
    position += count;
    return true;
}

bool HostRecordFile::skip(size_t count)
{
    if (remaining() < count)
        return false;
    position += count;
    return true;
}

bool HostRecordFile::readString(std::string& text)
{
    std::vector<uint8_t> bytes;
    if (!readBlock(bytes))
        return false;
    size_t length = 0;
    while (length < bytes.size() && bytes[length] != 0)
        ++length;
    text.assign(reinterpret_cast<const char*>(bytes.data()), length);
    return true;
}

bool HostRecordFile::readBlock(std::vector<uint8_t>& bytes)
{
    int32_t length = 0;
    return readInt32(length) && length >= 0 && readBytes(size_t(length), bytes);
}

void HostRecordFile::writeInt32(int32_t value)
{
    const auto bits = uint32_t(value);
    for (int shift = 0; shift < 32; shift += 8)
        content.push_back(uint8_t(bits >> shift));
}

void HostRecordFile::writeBytes(const uint8_t* bytes, size_t count)
{
    if (count > size_t(std::numeric_limits<int32_t>::max()))
    {
        tooLong = true;
        return;
    }
    writeInt32(int32_t(count));
    content.insert(content.end(), bytes, bytes + count);
}

void HostRecordFile::writeString(const std::string& text)
{
    writeInt32(int32_t(text.size() + 1));
    content.insert(content.end(), text.begin(), text.end());
    content.push_back(0);
}

bool HostRecordFile::close()
{
    if (!writing)
        return true;
    writing = false;
    open = false;
    if (tooLong)
        return false;
    ReplacingFile file(target);
    return file.isOpen() && file.write(content.data(), content.size()) && file.commit();
}
