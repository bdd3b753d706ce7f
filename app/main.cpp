#include "BatchMode.h"
#include "CrashHandler.h"
#include "EffectCategories.h"
#include "Folders.h"
#include "LayerRegistry.h"
#include "MainWindow.h"
#include "ProductDefinition.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <iostream>

namespace
{
    // The empty canvas the program shows until a photo is opened.
    class EmptyCanvas : public juce::Component
    {
    public:
        EmptyCanvas() { setSize(1280, 800); }

        void paint(juce::Graphics& g) override { g.fillAll(juce::Colour(0xff3a3a3a)); }
    };

    class ZarnelloApp : public juce::JUCEApplication
    {
    public:
        const juce::String getApplicationName() override { return "Zarnello Pro"; }
        const juce::String getApplicationVersion() override { return "1.0.0"; }
        bool moreThanOneInstanceAllowed() override { return true; }

        void initialise(const juce::String&) override
        {
            // Without a display no window can be made: say so and end.
            if (juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() == nullptr)
            {
                std::cerr << "Zarnello Pro: no display to show the window on (is DISPLAY set?); "
                             "to work without one, run: \"Zarnello Pro\" -r <input>,<output>"
                          << std::endl;
                setApplicationReturnValue(1);
                quit();
                return;
            }
            mainWindow = std::make_unique<MainWindow>(getApplicationName(), std::make_unique<EmptyCanvas>());
            mainWindow->setVisible(true);
        }

        void shutdown() override { mainWindow.reset(); }

        void systemRequestedQuit() override { quit(); }

    private:
        std::unique_ptr<MainWindow> mainWindow;
    };

    juce::JUCEApplicationBase* createApplication()
    {
        return new ZarnelloApp();
    }

    // The batch mode runs without the application object: no window, no
    // display, no single-instance lock, no settings.
    int runBatchMode(const BatchCommandLine& commandLine)
    {
        const juce::ScopedJuceInitialiser_GUI framework;
        EffectCategories effects;
        registerLayerTypes(effects);
        const BatchOutcome outcome = runBatchJob(commandLine, effects);
        LayerRegistry::layers().clear();
        if (outcome.warning.isNotEmpty())
            std::cerr << outcome.warning << std::endl;
        if (outcome.message.isNotEmpty())
            std::cerr << outcome.message << std::endl;
        return outcome.exitCode;
    }
} // namespace

int main(int argc, char* argv[])
{
    platform::installCrashHandler(platform::crashDumpFolder());
    const BatchCommandLine batch = parseBatchCommandLine(commandLineFromArguments(argc, argv));
    if (batch.isBatch)
        return runBatchMode(batch);
    juce::JUCEApplicationBase::createInstance = &createApplication;
    return juce::JUCEApplicationBase::main(argc, const_cast<const char**>(argv));
}
