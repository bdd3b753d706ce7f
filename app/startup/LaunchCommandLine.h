#pragma once

#include <juce_core/juce_core.h>

#include <optional>

// How the program reads the command line of an interactive start and of a
// second launch. The command line is the arguments joined by spaces, an
// argument holding a space put in double quotes (as the framework joins them).
namespace LaunchCommandLine
{
    // The command line without its surrounding quotes: when it starts with a
    // double quote, every leading double quote and then every leading
    // backslash go; when it then ends with a double quote, that one goes.
    juce::String withoutQuotes(const juce::String& commandLine);

    // The path the command line names: unquoted, made absolute against
    // workingFolder; nothing (juce::File()) for an empty line.
    juce::File namedPath(const juce::String& commandLine, const juce::File& workingFolder);

    // The file an interactive start opens at once: the named path when it
    // names an existing file or folder; otherwise nothing (juce::File()).
    juce::File startupFile(const juce::String& commandLine, const juce::File& workingFolder);

    // What a second launch sends to the running instance: the named path,
    // absolute since the running instance has another working folder; empty
    // stays empty. None when the path names nothing that exists: the launch
    // hands nothing over and says so itself.
    std::optional<juce::String> messageForRunningInstance(const juce::String& commandLine,
                                                          const juce::File& workingFolder);

    // What the running instance does with a second launch's message.
    struct SecondLaunch
    {
        enum class Action
        {
            nothing,
            openProject, // a name ending ".vxk", ".vxr" or "." + the project extension
            openImage,   // an existing file that is not a folder
        };
        Action action = Action::nothing;
        juce::File file;
    };
    // Quotes are stripped as at start; a text that is not an absolute path
    // does nothing.
    SecondLaunch secondLaunch(const juce::String& message, const juce::String& projectExtension);
} // namespace LaunchCommandLine
