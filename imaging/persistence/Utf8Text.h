#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// Checks of UTF-8 text that comes from outside. The framework's text classes
// assume well-formed UTF-8: a stray continuation byte can make its decoder step
// back before the start of a character, and some malformed bytes decode to
// character 0, which ends a text early.
namespace Utf8Text
{
    // The byte length of the well-formed, nonzero character at bytes, or 0.
    size_t wellFormedLength(const uint8_t* bytes, size_t available);

    // True when the bytes are well-formed UTF-8 without a 0 byte.
    bool isWellFormed(const char* text, size_t size);

    // The text with every byte that does not start a well-formed character
    // replaced by U+FFFD.
    std::string replaceMalformed(const char* text, size_t size);
}
