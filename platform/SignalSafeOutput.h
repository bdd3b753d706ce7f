/*
 * Formats text and numbers in stack buffers and hands them straight to write(2), so nothing waits
 * for a flush and calls can be chained.
 */
#pragma once

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <unistd.h>

namespace platform
{
    // A small writer into a file descriptor that needs no allocation and makes only
    // async-signal-safe calls: for signal handlers.
    class SignalSafeOutput
    {
    public:
        explicit SignalSafeOutput(int fd) : fd(fd) {}
        SignalSafeOutput& text(const char* s)
        {
            write(s, std::strlen(s));
            return *this;
        }
        SignalSafeOutput& hex(uint64_t value)
        {
            // Two bytes of prefix, 16 digits and the final zero make 19. Digits run from the top
            // four bits (shift 60) to the lowest (shift 0), leading zeros included.
            char digits[19] = "0x";
            for (int i = 0; i < 16; ++i)
                digits[2 + i] = "0123456789abcdef"[(value >> (60 - 4 * i)) & 15];
            write(digits, 18);
            return *this;
        }
        SignalSafeOutput& number(long value)
        {
            char digits[24];
            int length = 0;
            const bool negative = value < 0;
            // Negated as unsigned, since -LONG_MIN does not fit a long. Digits fill the buffer
            // from its end: -42 puts 2, 4 and then '-', and the last three bytes are written.
            unsigned long magnitude = negative ? 0ul - (unsigned long)value : (unsigned long)value;
            do
                digits[sizeof digits - 1 - length++] = char('0' + magnitude % 10);
            while ((magnitude /= 10) != 0);
            if (negative)
                digits[sizeof digits - 1 - length++] = '-';
            write(digits + sizeof digits - length, size_t(length));
            return *this;
        }
        void write(const char* bytes, size_t size)
        {
            while (size > 0)
            {
                const ssize_t written = ::write(fd, bytes, size);
                if (written < 0 && errno == EINTR)
                    continue;
                // The rest is dropped on an error, without a report to the caller.
                if (written <= 0)
                    return;
                bytes += written;
                size -= size_t(written);
            }
        }

    private:
        int fd;
    };
} // namespace platform
