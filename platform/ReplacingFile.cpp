#include "ReplacingFile.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <string>
#include <system_error>
#include <unistd.h>
#include <vector>

ReplacingFile::ReplacingFile(std::filesystem::path targetPath) : target(std::move(targetPath))
{
    std::string pattern = target.string() + ".XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back(0);
    descriptor = mkostemp(name.data(), O_CLOEXEC);
    if (descriptor >= 0)
        temporary = name.data();
}

ReplacingFile::~ReplacingFile()
{
    discard();
}

bool ReplacingFile::write(const void* bytes, size_t size)
{
    const auto* next = static_cast<const char*>(bytes);
    while (!failed && descriptor >= 0 && size > 0)
    {
        const ssize_t written = ::write(descriptor, next, size);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
        {
            failed = true;
            break;
        }
        next += written;
        size -= (size_t) written;
    }
    return !failed && descriptor >= 0;
}

bool ReplacingFile::commit()
{
    if (descriptor < 0 || failed)
    {
        discard();
        return false;
    }
    const bool synced = ::fsync(descriptor) == 0;
    const bool closed = ::close(descriptor) == 0;
    descriptor = -1;
    if (!synced || !closed || std::rename(temporary.c_str(), target.c_str()) != 0)
    {
        discard();
        return false;
    }
    temporary.clear();
    return true;
}

void ReplacingFile::discard()
{
    if (descriptor >= 0)
        ::close(descriptor);
    descriptor = -1;
    if (!temporary.empty())
    {
        std::error_code ignored;
        std::filesystem::remove(temporary, ignored);
        temporary.clear();
    }
}
