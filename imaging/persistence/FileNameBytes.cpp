#include "FileNameBytes.h"

#include <cstdio>
#include <system_error>
#include <vector>

namespace
{
    constexpr juce::juce_wchar firstByteCode = 0xdc00;

    // The length of the well-formed UTF-8 sequence at `text` (at most four bytes, no overlong form,
    // no surrogate, nothing above U+10FFFF) and its code; 0 when the bytes there are not one.
    int sequenceAt(const unsigned char* text, juce::juce_wchar& code)
    {
        const unsigned char lead = text[0];
        int extra = 0;
        juce::juce_wchar lowest = 0;
        if ((lead & 0xe0) == 0xc0)
        {
            extra = 1;
            code = lead & 0x1f;
            lowest = 0x80;
        }
        else if ((lead & 0xf0) == 0xe0)
        {
            extra = 2;
            code = lead & 0x0f;
            lowest = 0x800;
        }
        else if ((lead & 0xf8) == 0xf0)
        {
            extra = 3;
            code = lead & 0x07;
            lowest = 0x10000;
        }
        else
            return 0;
        for (int i = 1; i <= extra; ++i)
        {
            // A cut sequence ends at the terminating zero, which is no continuation byte.
            if ((text[i] & 0xc0) != 0x80)
                return 0;
            code = (code << 6) | (text[i] & 0x3f);
        }
        if (code < lowest || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff))
            return 0;
        return extra + 1;
    }

    void appendUtf8(std::string& bytes, juce::juce_wchar code)
    {
        char encoded[4];
        juce::CharPointer_UTF8 end(encoded);
        end.write(code);
        bytes.append(encoded, static_cast<size_t>(end.getAddress() - encoded));
    }

    // A control character as it is written in a message: "\n", "\r", "\t", else
    // "\x1b" for the C0 codes and DEL, "\u0085" for the C1 codes.
    void appendEscaped(std::string& bytes, juce::juce_wchar code)
    {
        switch (code)
        {
        case '\n':
            bytes += "\\n";
            return;
        case '\r':
            bytes += "\\r";
            return;
        case '\t':
            bytes += "\\t";
            return;
        default:
            break;
        }
        char escaped[8];
        std::snprintf(escaped, sizeof escaped, code < 0x80 ? "\\x%02x" : "\\u%04x", static_cast<unsigned>(code));
        bytes += escaped;
    }

    bool isControl(juce::juce_wchar code)
    {
        return code < 0x20 || (code >= 0x7f && code <= 0x9f);
    }

    // The bytes the text stands for (see FileNameBytes::fromText), with
    // `escapeControls` each control character escaped.
    std::string bytesOf(const juce::String& text, bool escapeControls)
    {
        std::string bytes;
        for (auto character = text.getCharPointer(); !character.isEmpty(); ++character)
        {
            const juce::juce_wchar code = *character;
            if (code >= firstByteCode + 0x80 && code <= firstByteCode + 0xff)
                bytes.push_back(static_cast<char>(code - firstByteCode));
            else if (escapeControls && isControl(code))
                appendEscaped(bytes, code);
            else
                appendUtf8(bytes, code);
        }
        return bytes;
    }
} // namespace

namespace FileNameBytes
{
    juce::String toText(const char* bytes)
    {
        std::vector<juce::juce_wchar> codes;
        const auto* byte = reinterpret_cast<const unsigned char*>(bytes);
        while (*byte != 0)
        {
            juce::juce_wchar code = *byte;
            if (code < 0x80)
                ++byte;
            else if (const int length = sequenceAt(byte, code); length > 0)
                byte += length;
            else
                code = firstByteCode + *byte++;
            codes.push_back(code);
        }
        codes.push_back(0);
        return juce::String(juce::CharPointer_UTF32(codes.data()));
    }

    std::string fromText(const juce::String& text)
    {
        return bytesOf(text, false);
    }

    std::string forMessage(const juce::String& text)
    {
        return bytesOf(text, true);
    }

    std::filesystem::path pathOf(const juce::File& file)
    {
        return fromText(file.getFullPathName());
    }

    juce::File workingFolder()
    {
        std::error_code error;
        const std::filesystem::path folder = std::filesystem::current_path(error);
        return error ? juce::File::getCurrentWorkingDirectory() : juce::File(toText(folder.c_str()));
    }
} // namespace FileNameBytes
