#pragma once

#include "ExchangeFiles.h"

// A start by the filter plug-in, checked in the process entry before the
// framework or any window exists, so a refused start needs no display.
namespace PluginStart
{
    // The program was started by a filter host that left no usable request.
    constexpr int refusedExitCode = 174;
    // The plug-in ended the program (SIGTERM).
    constexpr int endedByPluginExitCode = 175;
    // How long the plug-in's files are given to settle before they are read.
    constexpr int settleMilliseconds = 500;

    // From now on SIGTERM ends the process at once with endedByPluginExitCode.
    void endOnTermination();

    // Waits settleMilliseconds, then checks the flag file and the whole request.
    // Returns 0 when the start can go on; otherwise prints one line on standard
    // error and returns refusedExitCode.
    int check(const ExchangePaths& paths);
} // namespace PluginStart
