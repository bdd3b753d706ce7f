#pragma once

#include "BatchCommandLine.h"

#include <string>
#include <vector>

// Exit codes of a start with a window; a batch run ends with BatchExitCode's.
namespace StartExitCode
{
    inline constexpr int noDisplay = 1;
    // An unknown option, or a photo for the running instance that does not exist.
    inline constexpr int badArguments = BatchExitCode::badArguments;
} // namespace StartExitCode

// The options of a start besides a photo and "-r": "--help" and "-h" ask for
// the usage, and any other argument that starts with "-" is not known. Either
// is answered before any window or any contact with a running instance.
namespace CommandLineUsage
{
    struct Reading
    {
        enum class Ask
        {
            run,           // no option: the start goes on
            usage,         // "--help" or "-h", wherever it stands
            unknownOption, // an argument starting with "-" that no mode knows
        };
        Ask ask = Ask::run;
        // The first unknown option.
        std::string option;
    };
    Reading read(const std::vector<std::string>& arguments);

    // The usage of both modes and their exit codes, lines ending in newlines.
    std::string text();
} // namespace CommandLineUsage
