/*
 * Joins program arguments into one line and splits such a line into an input and an output path.
 * The split asks the disk which comma ends the input, so its result depends on the files present
 * and on the working folder.
 */
#include "BatchCommandLine.h"

#include "FileNameBytes.h"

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

    bool isExistingFile(const juce::String& path)
    {
        // With the error argument a path that cannot be examined counts as missing instead of
        // throwing.
        std::error_code error;
        return path.isNotEmpty() && std::filesystem::is_regular_file(FileNameBytes::fromText(path), error);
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
    // For "a,b.jpg,out.png" the left side is tried as "a", then as "a,b.jpg"; if that file exists,
    // the output is "out.png".
    for (int comma = paths.indexOfChar(','); comma >= 0; comma = paths.indexOfChar(comma + 1, ','))
    {
        const juce::String input = withoutQuotes(paths.substring(0, comma));
        if (isExistingFile(input))
        {
            result.inputPath = input;
            result.outputPath = withoutQuotes(paths.substring(comma + 1));
            return result;
        }
    }
    // A single existing file: the output is missing.
    if (const juce::String input = withoutQuotes(paths); isExistingFile(input))
        result.inputPath = input;
    return result;
}

juce::String commandLineFromArguments(int argc, const char* const* argv)
{
    juce::StringArray arguments;
    // Starts at 1, as argv[0] is the program itself.
    for (int i = 1; i < argc; ++i)
    {
        const juce::String argument = FileNameBytes::toText(argv[i]);
        arguments.add(argument.containsChar(' ') && !argument.isQuotedString() ? argument.quoted('"') : argument);
    }
    return arguments.joinIntoString(" ");
}
