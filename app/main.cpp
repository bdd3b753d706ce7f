#include "MainWindow.h"

#include <juce_gui_basics/juce_gui_basics.h>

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
            mainWindow = std::make_unique<MainWindow>(getApplicationName(), std::make_unique<EmptyCanvas>());
            mainWindow->setVisible(true);
        }

        void shutdown() override { mainWindow.reset(); }

        void systemRequestedQuit() override { quit(); }

    private:
        std::unique_ptr<MainWindow> mainWindow;
    };
}

START_JUCE_APPLICATION(ZarnelloApp)
