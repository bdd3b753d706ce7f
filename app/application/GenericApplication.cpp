#include "GenericApplication.h"

#include "CommandLineUsage.h"
#include "CrashHandler.h"
#include "FileNameBytes.h"
#include "LaunchCommandLine.h"

#include <cstdlib>
#include <iostream>

namespace
{
    // Runs on the instance listener's thread: the message goes on to the
    // message thread.
    void forwardSecondLaunch(std::string message)
    {
        juce::MessageManager::callAsync(
            [text = juce::String::fromUTF8(message.data(), int(message.size()))]
            {
                if (auto* application = dynamic_cast<GenericApplication*>(juce::JUCEApplicationBase::getInstance()))
                    application->anotherInstanceStarted(text);
            });
    }
} // namespace

std::vector<std::string> GenericApplication::argumentsOfThisStart()
{
    std::vector<std::string> arguments;
    for (const juce::String& argument : juce::JUCEApplicationBase::getCommandLineParameterArray())
        arguments.push_back(argument.toStdString());
    return arguments;
}

bool GenericApplication::initialiseApp()
{
    if (!platform::isPluginStart(argumentsOfThisStart()))
    {
        singleInstance = std::make_unique<platform::SingleInstance>(platform::SingleInstance::defaultFolder());
        const juce::File workingFolder = juce::File::getCurrentWorkingDirectory();
        const std::optional<juce::String> message =
            LaunchCommandLine::messageForRunningInstance(getCommandLineParameters(), workingFolder);
        const platform::SingleInstance::Role role = singleInstance->start(
            message ? std::optional<std::string>(message->toStdString()) : std::nullopt, forwardSecondLaunch);
        if (role == platform::SingleInstance::Role::running)
        {
            std::cerr << getApplicationName() << ": "
                      << FileNameBytes::forMessage(
                             LaunchCommandLine::namedPath(getCommandLineParameters(), workingFolder).getFullPathName())
                      << " does not exist; nothing was handed to the running instance" << std::endl;
            setApplicationReturnValue(StartExitCode::badArguments);
            return false;
        }
        if (role == platform::SingleInstance::Role::forwarded)
            return false;
    }
    // The gui application class adds to this only on macOS, and keeps its own private.
    return juce::JUCEApplicationBase::initialiseApp();
}

void GenericApplication::initialise(const juce::String& text)
{
    commandLine = text;
    // Without a display no window can be made: say so and end.
    if (juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() == nullptr)
    {
        std::cerr << getApplicationName() << ": no display to show the window on (is DISPLAY set?); "
                  << "to work without one, run: \"" << getApplicationName() << "\" -r <input>,<output>" << std::endl;
        setApplicationReturnValue(StartExitCode::noDisplay);
        quit();
        return;
    }
    juce::Desktop::getInstance().setOrientationsEnabled(juce::Desktop::upright);
    mainWindow = std::make_unique<VoskMainWindow>(createMainComponent());
    GenericAppComponent& component = mainWindow->getMainComponent();
    mainWindow->setName(component.getProductName());
    terminationRequest = std::make_unique<TerminationRequest>([] { quit(); });
    handleCommandLine(text);
    juce::MessageManager::callAsync(
        [started = juce::Component::SafePointer<GenericAppComponent>(&component)]
        {
            if (started != nullptr)
                started->onInitializeComplete();
        });
    if (std::getenv(platform::crashInAllocatorVariable) != nullptr)
        juce::Timer::callAfterDelay(1000, [] { platform::crashInsideAllocator(); });
}

void GenericApplication::shutdown()
{
    terminationRequest.reset();
    if (GenericAppComponent* component = getMainComponent())
    {
        component->stopPresetPreviewThread();
        if (AppSettings* settings = component->getAppSettings())
            settings->saveIfNeeded();
    }
}

void GenericApplication::anotherInstanceStarted(const juce::String& text)
{
    GenericAppComponent* component = getMainComponent();
    if (component == nullptr)
        return;
    const LaunchCommandLine::SecondLaunch launch =
        LaunchCommandLine::secondLaunch(text, component->getProjectExtension());
    switch (launch.action)
    {
    case LaunchCommandLine::SecondLaunch::Action::openProject:
        component->openProjectFile(launch.file);
        break;
    case LaunchCommandLine::SecondLaunch::Action::openImage:
        component->openImage(launch.file, true);
        break;
    case LaunchCommandLine::SecondLaunch::Action::nothing:
        break;
    }
}

void GenericApplication::systemRequestedQuit()
{
    GenericAppComponent* component = getMainComponent();
    if (component == nullptr || component->confirmQuitWhileHosted())
        quit();
}

void GenericApplication::resumed()
{
    if (GenericAppComponent* component = getMainComponent())
        component->applicationResumed();
    setSuspended(false);
}

void GenericApplication::openFileList(const juce::StringArray& files)
{
    if (GenericAppComponent* component = getMainComponent())
        component->openFiles(files);
}

std::unique_ptr<GenericAppComponent> GenericApplication::createMainComponent()
{
    return std::make_unique<GenericAppComponent>();
}

GenericAppComponent* GenericApplication::getMainComponent() const
{
    return mainWindow != nullptr ? &mainWindow->getMainComponent() : nullptr;
}

void GenericApplication::handleCommandLine(const juce::String& text)
{
    const juce::File file = LaunchCommandLine::startupFile(text, juce::File::getCurrentWorkingDirectory());
    if (file != juce::File())
        if (GenericAppComponent* component = getMainComponent())
            component->openImage(file, true);
}
