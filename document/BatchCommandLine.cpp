#include "BatchCommandLine.h"

#include <filesystem>
#include <limits>
#include <system_error>

namespace
{
    // A path with the double quotes around it (or left over from quotes around
    // both paths) removed.
    juce::String withoutQuotes(const juce::String& text)
    {
        return text.trimCharactersAtStart("\" \t").trimCharactersAtEnd("\" \t");
    }

    // An argument as text. The framework's text must be valid UTF-8 (it reads
    // past the end of anything else), so an argument that is not, such as a
    // file name in another encoding, is taken byte by byte as Latin-1; such a
    // path names no existing file and is reported as not found.
    juce::String argumentText(const char* argument)
    {
        if (juce::CharPointer_UTF8::isValidString(argument, std::numeric_limits<int>::max()))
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
