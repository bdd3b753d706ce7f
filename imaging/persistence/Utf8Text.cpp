/*
 * Walks UTF-8 text one character at a time, with a single judge of what is well formed behind both
 * the check and the repair. The check gives up at the first failure, while the repair substitutes
 * one byte and tries again at the next.
 */
#include "Utf8Text.h"

namespace Utf8Text
{
    size_t wellFormedLength(const uint8_t* bytes, size_t available)
    {
        // Reads a byte before looking at available, so callers must pass at least 1; both loops
        // below do, since i < size.
        const uint8_t lead = bytes[0];
        if (lead < 0x80)
            return lead == 0 ? 0 : 1;

        // The ranges of the second byte exclude overlong forms, surrogates and
        // characters above U+10FFFF.
        size_t length = 0;
        uint8_t low = 0x80, high = 0xbf;
        if (lead >= 0xc2 && lead <= 0xdf)
        {
            length = 2;
        }
        else if (lead >= 0xe0 && lead <= 0xef)
        {
            length = 3;
            low = lead == 0xe0 ? 0xa0 : 0x80;
            high = lead == 0xed ? 0x9f : 0xbf;
        }
        else if (lead >= 0xf0 && lead <= 0xf4)
        {
            length = 4;
            low = lead == 0xf0 ? 0x90 : 0x80;
            high = lead == 0xf4 ? 0x8f : 0xbf;
        }
        // The length test must come before bytes[1] is read, or a cut-off character would be read
        // past its end.
        if (length == 0 || available < length || bytes[1] < low || bytes[1] > high)
            return 0;
        for (size_t k = 2; k < length; ++k)
            if ((bytes[k] & 0xc0) != 0x80)
                return 0;
        return length;
    }

    bool isWellFormed(const char* text, size_t size)
    {
        const auto* bytes = reinterpret_cast<const uint8_t*>(text);
        for (size_t i = 0; i < size;)
        {
            // A 0 byte wraps to the largest unsigned value, so one comparison accepts just 1 to
            // 127.
            if (bytes[i] - 1u < 0x7fu)
            {
                ++i;
                continue;
            }
            const size_t length = wellFormedLength(bytes + i, size - i);
            if (length == 0)
                return false;
            i += length;
        }
        return true;
    }

    std::string replaceMalformed(const char* text, size_t size)
    {
        std::string result;
        result.reserve(size);
        const auto* bytes = reinterpret_cast<const uint8_t*>(text);
        for (size_t i = 0; i < size;)
        {
            const size_t length = wellFormedLength(bytes + i, size - i);
            if (length == 0)
            {
                // Skipping a single byte keeps what follows: E2 82 41 gives two replacements, then
                // "A".
                result.append("\xef\xbf\xbd");
                ++i;
                continue;
            }
            result.append(text + i, length);
            i += length;
        }
        return result;
    }
}
