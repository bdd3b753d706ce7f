/*
 * Turns a command line into a file to open or into a message for the running instance, and turns
 * such a message back into an action. Sender and receiver both strip quotes with withoutQuotes.
 */
#include "LaunchCommandLine.h"

namespace LaunchCommandLine
{
    juce::String withoutQuotes(const juce::String& commandLine)
    {
        juce::String text = commandLine;
        if (text.startsWithChar('"'))
            text = text.trimCharactersAtStart("\"").trimCharactersAtStart("\\");
        if (text.endsWithChar('"'))
            text = text.dropLastCharacters(1);
        return text;
    }

    juce::File namedPath(const juce::String& commandLine, const juce::File& workingFolder)
    {
        const juce::String path = withoutQuotes(commandLine);
        // getChildFile returns an absolute path as it stands, so the working folder matters for
        // relative ones.
        return path.isEmpty() ? juce::File() : workingFolder.getChildFile(path);
    }

    juce::File startupFile(const juce::String& commandLine, const juce::File& workingFolder)
    {
        const juce::File file = namedPath(commandLine, workingFolder);
        return file.exists() ? file : juce::File();
    }

    std::optional<juce::String> messageForRunningInstance(const juce::String& commandLine,
                                                          const juce::File& workingFolder)
    {
        const juce::File file = namedPath(commandLine, workingFolder);
        // An empty string means that no path was named; nullopt below means that the named one
        // does not exist.
        if (file == juce::File())
            return juce::String();
        if (!file.exists())
            return std::nullopt;
        return file.getFullPathName();
    }

    SecondLaunch secondLaunch(const juce::String& message, const juce::String& projectExtension)
    {
        const juce::String path = withoutQuotes(message);
        if (path.isEmpty() || !juce::File::isAbsolutePath(path))
            return {};
        const juce::File file(path);
        // The name decides before the disk is asked, so a missing "a.vxk" still gives openProject,
        // while an image must exist.
        if (path.endsWith(".vxk") || path.endsWith(".vxr") || path.endsWith("." + projectExtension))
            return { SecondLaunch::Action::openProject, file };
        if (file.existsAsFile())
            return { SecondLaunch::Action::openImage, file };
        return {};
    }
} // namespace LaunchCommandLine
