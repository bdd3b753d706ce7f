#pragma once

#include "GenericAppComponent.h"
#include "SingleInstance.h"
#include "SxMainLookAndFeel.h"
#include "TerminationRequest.h"
#include "VoskMainWindow.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <string>
#include <vector>

// The application object. It keeps the program to one running instance per
// user: a second launch hands its command line (made absolute) to the running
// instance and ends with 0, and the running instance opens the photo it names.
// It makes the main window (which starts the main component), opens the photo
// named on the command line, tells the component once the window is up, asks
// the component before it quits and saves pending settings at shutdown; a TERM,
// INT or HUP quits as well. A product derives from it and names its main component.
class GenericApplication : public juce::JUCEApplication
{
public:
    const juce::String getApplicationName() override { return "GenericApp"; }
    const juce::String getApplicationVersion() override { return "1.0.5"; }
    // The framework's own lock is shared by every user of the machine and
    // forwards nothing; the program keeps its own (initialiseApp).
    bool moreThanOneInstanceAllowed() override { return true; }

    // Takes the per-user instance lock (a plug-in start takes none), or hands
    // the command line over and ends; then the framework's start.
    bool initialiseApp() override;
    void initialise(const juce::String& commandLine) override;
    void shutdown() override;
    void anotherInstanceStarted(const juce::String& commandLine) override;
    // Quits when the main component agrees (it refuses while a host waits).
    void systemRequestedQuit() override;
    // The system suspends the program and resumes it; a resume is told to the
    // main component before the flag clears. The framework calls these on
    // other systems only, never on Linux, so here only the tests do.
    void suspended() override { setSuspended(true); }
    void resumed() override;
    void setSuspended(bool isNowSuspended) { suspendedFlag = isNowSuspended; }
    bool isSuspended() const { return suspendedFlag; }
    // Files the system hands the program to open go to the main component.
    // Nothing on Linux hands files over this way (a second start forwards its
    // command line instead), so here only the tests call it.
    virtual void openFileList(const juce::StringArray& files);
    void unhandledException(const std::exception*, const juce::String&, int) override {}

    // A new main component of the product.
    virtual std::unique_ptr<GenericAppComponent> createMainComponent();

    // The arguments of this start after the program's name, as given.
    static std::vector<std::string> argumentsOfThisStart();
    // The command line of this start, as the framework joined it.
    const juce::String& getCommandLine() const { return commandLine; }
    // The main window's component; null before the window exists.
    GenericAppComponent* getMainComponent() const;

private:
    void handleCommandLine(const juce::String& text);

    juce::String commandLine;
    // The process default look, from before the window until after it.
    SxMainLookAndFeelScope mainLookAndFeel;
    // Held until the window has gone.
    std::unique_ptr<platform::SingleInstance> singleInstance;
    std::unique_ptr<VoskMainWindow> mainWindow;
    // From the window's start to shutdown, a TERM, INT or HUP quits.
    std::unique_ptr<TerminationRequest> terminationRequest;
    bool suspendedFlag = false;
};
