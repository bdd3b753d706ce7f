/*
 * Puts the crash text in an alert and ends the program when that is dismissed, or at once without
 * a display.
 */
#include "CrashNoticeApp.h"

#include "CrashHandler.h"

void CrashNoticeApp::initialise(const juce::String&)
{
    // Without a display the crashed program's text on standard error is all.
    if (juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() == nullptr)
    {
        quit();
        return;
    }
    // This returns before the alert is answered, so quitting is left to the callback, whichever
    // result it gets.
    juce::AlertWindow::showAsync(juce::MessageBoxOptions()
                                     .withIconType(juce::MessageBoxIconType::WarningIcon)
                                     .withTitle("Exception")
                                     .withMessage(platform::crashText)
                                     .withButton("OK"),
                                 [](int) { juce::JUCEApplicationBase::quit(); });
}
