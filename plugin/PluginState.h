#pragma once

#include "ChildProcess.h"
#include "ExchangeFiles.h"
#include "FilterHost.h"

#include <cstdint>
#include <string>

// What the plug-in keeps in the host's data slot between the selectors of one
// run.
struct PluginGlobals
{
    int32_t actionLength;
    bool resultRead;
    // The layout of the request written at start, which the result must match.
    int64_t requestBlockLength;
    int32_t requestRowBytes;
    int32_t requestRowLength; // bytes of pixels in one row
    int32_t requestHeight;
};

// The module's state for the host's current call and the running program.
struct PluginModule
{
    void* basicSuite = nullptr;
    FilterRecord* record = nullptr;
    int16_t* result = nullptr;
    ExchangePaths paths;
    // Read from the host's descriptor at start, handed to the program.
    std::string startActionText;
    // Returned by the program, recorded with the step at finish.
    std::string returnedActionText;
    platform::ChildProcess program;
    bool launched = false;
    bool cancelled = false;
};

PluginModule& pluginModule();

// Writes code to the current result location, if any.
void setFilterResult(int16_t code);

// Runs the wait dialog: starts the program, waits for it to end, lets the host's
// abort answer cancel it. Writes 0 or -128 to the result location.
void showWaitDialog();
