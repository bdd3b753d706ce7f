#pragma once

#include <juce_core/juce_core.h>

// Exit codes of a batch run ("-r <input>,<output>").
namespace BatchExitCode
{
    inline constexpr int written = 0;
    inline constexpr int badArguments = 2;
    inline constexpr int inputUnreadable = 3;
    inline constexpr int nothingRendered = 4;
    inline constexpr int outputNotWritten = 5;
} // namespace BatchExitCode

// A command line read for the batch mode.
struct BatchCommandLine
{
    // The line starts with "-r": the program runs as a batch job, never
    // interactively, even when the paths below are empty.
    bool isBatch = false;
    // Everything after "-r", for messages.
    juce::String arguments;
    // Empty when no comma leaves an existing file on its left, unless the
    // whole is one (the output is then missing). Non-UTF-8 bytes are held as
    // FileNameBytes gives them.
    juce::String inputPath;
    juce::String outputPath;
};

// Reads "-r <input>,<output>", with or without a blank after "-r". The two
// paths are split at the first comma that leaves the path of an existing file
// on its left, so either path may hold commas; a line that names one existing
// file and no comma after it gives that file with no output. Double quotes
// around the whole of the two paths, or around each of them, are removed;
// relative paths stay relative to the working folder.
BatchCommandLine parseBatchCommandLine(const juce::String& commandLine);

// The program's arguments as one command line, joined as the framework joins
// them for the application: separated by spaces, an argument holding a space
// put in double quotes unless it already is. Each argument is read as a file
// name (FileNameBytes), so that its bytes come back unchanged.
juce::String commandLineFromArguments(int argc, const char* const* argv);
