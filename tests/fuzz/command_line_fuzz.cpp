#include "BatchCommandLine.h"
#include "FileNameBytes.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

// The input is split at zero bytes into program arguments, joined into one
// command line and read for the batch mode: a line is a batch exactly when it
// starts with "-r", an input path found is an existing file named in the line,
// and there is no output path without an input path.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<std::string> arguments { "program" };
    std::string current;
    for (size_t i = 0; i < size; ++i)
    {
        if (data[i] == 0)
        {
            arguments.push_back(current);
            current.clear();
        }
        else
            current.push_back(static_cast<char>(data[i]));
    }
    arguments.push_back(current);
    std::vector<const char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(argument.c_str());

    const juce::String line = commandLineFromArguments(static_cast<int>(argv.size()), argv.data());
    const BatchCommandLine parsed = parseBatchCommandLine(line);
    if (parsed.isBatch != line.trimStart().startsWith("-r"))
        __builtin_trap();
    std::error_code error;
    if (parsed.inputPath.isNotEmpty()
        && (!line.contains(parsed.inputPath)
            || !std::filesystem::is_regular_file(FileNameBytes::fromText(parsed.inputPath), error)))
        __builtin_trap();
    if (parsed.outputPath.isNotEmpty() && parsed.inputPath.isEmpty())
        __builtin_trap();

    return 0;
}
