#pragma once

#include <juce_events/juce_events.h>

// The program's process entry, shared by the program and by test programs
// that run its application object. It answers "--help", "-h" and an unknown
// option with the usage before anything else; installs the crash handler; runs a
// "-r <input>,<output>" command line as the batch mode, with no window;
// refuses a filter host's start whose exchange files are not usable, before
// any window; and otherwise runs the framework's application with the object
// that `createApplication` makes (the crash notice's own on a notice start).
// Returns the process's exit code.
int runProgram(int argc, char* argv[], juce::JUCEApplicationBase::CreateInstanceFunction createApplication);
