#include "BatchCommandLine.h"

#include <filesystem>
#include <system_error>

namespace
{
    // A path with the double quotes around it (or left over from quotes around
    // both paths) removed.
    juce::String withoutQuotes(const juce::String& text)
    {
        return text.trimCharactersAtStart("\" \t").trimCharactersAtEnd("\" \t");
    }

    // True when the bytes are well-formed UTF-8: sequences of at most four
    // bytes, no overlong forms, no surrogates, nothing above U+10FFFF. The
    // framework's own check lets five- and six-byte forms through, which its
    // string copy then measures and writes differently (a read past the end).
    bool isWellFormedUtf8(const char* text)
    {
        const auto* byte = reinterpret_cast<const unsigned char*>(text);
        while (*byte != 0)
        {
            const unsigned char lead = *byte++;
            if (lead < 0x80)
                continue;
            int extra = 0;
            juce::juce_wchar code = 0;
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
                return false;
            for (int i = 0; i < extra; ++i, ++byte)
            {
                if ((*byte & 0xc0) != 0x80)
                    return false;
                code = (code << 6) | (*byte & 0x3f);
            }
            if (code < lowest || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff))
                return false;
        }
        return true;
    }

    // An argument as text. The framework's text must be valid UTF-8 (it reads
    // past the end of anything else), so an argument that is not, such as a
    // file name in another encoding, is taken byte by byte as Latin-1; such a
    // path names no existing file and is reported as not found.
    juce::String argumentText(const char* argument)
    {
        if (isWellFormedUtf8(argument))
            return juce::CharPointer_UTF8(argument);
        juce::String text;
        for (const char* byte = argument; *byte != 0; ++byte)
            text += juce::String::charToString(static_cast<juce::juce_wchar>(static_cast<juce::uint8>(*byte)));
        return text;
    }

    bool isExistingFile(const juce::String& path)
    {
        std::error_code error;
        return path.isNotEmpty() && std::filesystem::is_regular_file(path.toStdString(), error);
    }
} // namespace

BatchCommandLine parseBatchCommandLine(const juce::String& commandLine)
{
    BatchCommandLine result;
    const juce::String line = commandLine.trimStart();
    if (!line.startsWith("-r"))
        return result;
    result.isBatch = true;

    const juce::String paths = line.substring(2).trim();
    result.arguments = paths;
    for (int comma = paths.indexOfChar(','); comma >= 0; comma = paths.indexOfChar(comma + 1, ','))
    {
        const juce::String input = withoutQuotes(paths.substring(0, comma));
        if (isExistingFile(input))
        {
            result.inputPath = input;
            result.outputPath = withoutQuotes(paths.substring(comma + 1));
            break;
        }
    }
    return result;
}

juce::String commandLineFromArguments(int argc, const char* const* argv)
{
    juce::StringArray arguments;
    for (int i = 1; i < argc; ++i)
    {
        const juce::String argument = argumentText(argv[i]);
        arguments.add(argument.containsChar(' ') && !argument.isQuotedString() ? argument.quoted('"') : argument);
    }
    return arguments.joinIntoString(" ");
}
