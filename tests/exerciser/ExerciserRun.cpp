#include "ExerciserRun.h"

#include "CropFlow.h"
#include "GenericAppComponent.h"
#include "HostExchange.h"
#include "SxCallOutBox.h"
#include "SxComponentTree.h"
#include "SxLayoutController.h"

#include <iostream>

using testing_support::ScriptedFileDialogs;

namespace
{
    constexpr int tickMilliseconds = 300;
    // 60 s of ticks.
    constexpr int heldTickLimit = 200;

    std::unique_ptr<ScriptedFileDialogs> numberedSaves(const juce::File& folder)
    {
        auto count = std::make_shared<int>(0);
        return std::make_unique<ScriptedFileDialogs>(
            [folder, count](const FileDialogs::Request&)
            { return folder.getChildFile("saved-" + juce::String(++*count) + ".png"); });
    }

    void printLine(const juce::String& line)
    {
        std::cout << line << std::endl;
    }

    // The stored text with every number written "-0" written "0", at any
    // depth of nesting (where the angle brackets are escaped).
    std::string withoutNegativeZeros(std::string text)
    {
        for (size_t at = text.find("-0"); at != std::string::npos; at = text.find("-0", at + 1))
        {
            const bool afterValueStart = at > 0 && (text[at - 1] == '>' || text[at - 1] == ';');
            const bool beforeValueEnd = at + 2 < text.size() && (text[at + 2] == '<' || text[at + 2] == '&');
            if (afterValueStart && beforeValueEnd)
                text.erase(at, 1);
        }
        return text;
    }
    // Whether rows of the screen are still fading in or out on their layout's
    // timers: until they have, which sliders show depends on the moment.
    bool rowsChanging(const juce::Component& screen)
    {
        juce::Array<juce::Component*> below;
        sx::collectDescendants(screen, below);
        for (juce::Component* component : below)
            if (const auto* rows = dynamic_cast<const SxLayoutController*>(component))
                for (const int timer : { SxLayoutController::makeRoomTimer, SxLayoutController::fadeInTimer,
                                         SxLayoutController::closeGapsTimer, SxLayoutController::clearTimer })
                    if (rows->isTimerRunning(timer))
                        return true;
        return false;
    }
} // namespace

ExerciserRun::ExerciserRun(const Options& runOptions) : options(runOptions), stepSeeds(runOptions.seed)
{
    auto dialogs = numberedSaves(options.saveFolder);
    dialogLog = dialogs->log;
    FileDialogs::replaceCurrent(std::move(dialogs));
    addon.statusLabel = &statusLabel;
    statusLabel.addListener(this);
    if (options.randomActions == 0)
        script = addon.getActionList();
}

ExerciserRun::~ExerciserRun()
{
    stopTimer();
    statusLabel.removeListener(this);
    FileDialogs::replaceCurrent(nullptr);
}

void ExerciserRun::start(GenericAppComponent& program)
{
    component = &program;
    if (options.photo != juce::File())
        program.openImage(options.photo, false);
    startTimer(tickMilliseconds);
}

bool ExerciserRun::isHeld() const
{
    if (*stepSettling || dialogLog->unanswered > 0)
        return true;
    if (component->getDocument().getOriginalImage() == nullptr || component->isRenderInProgress() ||
        component->getBusyOverlay() != nullptr || component->getFullSizeJob() != nullptr ||
        component->getTimers().isRunning(GenericAppComponent::presetTimer))
        return true;
    return juce::ModalComponentManager::getInstance()->getNumModalComponents() > 0 || rowsChanging(*component);
}

void ExerciserRun::timerCallback()
{
    if (component == nullptr)
    {
        finish(3);
        return;
    }
    if (addon.cropRequested && !*stepSettling)
    {
        addon.cropRequested = false;
        if (CropFlow* crop = component->getCropFlow(); crop != nullptr && crop->isOpen())
            crop->getBox()->dismiss();
        return;
    }
    if (isHeld())
    {
        if (++heldTicks > heldTickLimit)
        {
            printLine("exerciser: the program stayed busy for 60 s");
            finish(3);
        }
        return;
    }
    heldTicks = 0;
    const int stepCount = options.randomActions > 0 ? options.randomActions : script.size();
    if (stepsRun < stepCount)
    {
        runStep();
        return;
    }
    printLine("done" + stackSuffix());
    finish(0);
}

void ExerciserRun::runStep()
{
    const int step = stepsRun++;
    const bool random = options.randomActions > 0;
    printLine("step " + juce::String(step) + ": " +
              (random ? juce::String("random") : "code " + juce::String(script[step])) + stackSuffix());
    statusLabel.setText({}, juce::dontSendNotification);
    // The framework's setSeed refuses the system generator; a seeded copy takes its place.
    juce::Random::getSystemRandom() = juce::Random(stepSeeds.nextInt64());
    if (random)
        addon.performRandomAction();
    else
        addon.runScriptStep(script[step]);
    *stepSettling = true;
    juce::MessageManager::callAsync([settling = stepSettling] { *settling = false; });
}

void ExerciserRun::labelTextChanged(juce::Label* label)
{
    printLine("status: " + label->getText());
}

void ExerciserRun::finish(int exitCode)
{
    stopTimer();
    if (auto* application = juce::JUCEApplicationBase::getInstance())
    {
        application->setApplicationReturnValue(exitCode);
        application->quit();
    }
}

juce::String ExerciserRun::stackSuffix() const
{
    if (!options.fingerprints)
        return {};
    const std::string stored = withoutNegativeZeros(actionDataText(component->getDocument().getLayers()));
    return ", stack " +
           juce::String::toHexString(juce::String::fromUTF8(stored.data(), int(stored.size())).hashCode64());
}
