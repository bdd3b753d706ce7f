#pragma once

#include "BatchCommandLine.h"

class EffectCategories;

// How a batch run ended: its exit code and, for a failure, the one line that
// goes to standard error.
struct BatchOutcome
{
    int exitCode = BatchExitCode::written;
    juce::String message;
    // The file written: the output name, numbered when a file of that name exists.
    juce::File written;
    // For a run that went on from a damaged photo, the one line that goes to
    // standard error before any message.
    juce::String warning;
};

// The batch job of "-r <input>,<output>": opens the input photo as the program
// does, makes the product's new document for it with the effects offered,
// renders it at full size and writes the result with the photo's resolution
// and metadata. Nothing is written unless the whole picture is; nothing is
// shown, no settings are touched and no raw copy of the photo is written.
BatchOutcome runBatchJob(const BatchCommandLine& commandLine, EffectCategories& effects);
