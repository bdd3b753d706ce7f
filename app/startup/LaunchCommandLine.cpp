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

    juce::File startupFile(const juce::String& commandLine, const juce::File& workingFolder)
    {
        const juce::String path = withoutQuotes(commandLine);
        if (path.isEmpty())
            return {};
        const juce::File file = workingFolder.getChildFile(path);
        return file.exists() ? file : juce::File();
    }

    juce::String messageForRunningInstance(const juce::String& commandLine, const juce::File& workingFolder)
    {
        const juce::String path = withoutQuotes(commandLine);
        return path.isEmpty() ? path : workingFolder.getChildFile(path).getFullPathName();
    }

    SecondLaunch secondLaunch(const juce::String& message, const juce::String& projectExtension)
    {
        const juce::String path = withoutQuotes(message);
        if (path.isEmpty() || !juce::File::isAbsolutePath(path))
            return {};
        const juce::File file(path);
        if (path.endsWith(".vxk") || path.endsWith(".vxr") || path.endsWith("." + projectExtension))
            return { SecondLaunch::Action::openProject, file };
        if (file.existsAsFile())
            return { SecondLaunch::Action::openImage, file };
        return {};
    }
} // namespace LaunchCommandLine
