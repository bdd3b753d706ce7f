#include "MainWindow.h"

MainWindow::MainWindow(const juce::String& title, std::unique_ptr<juce::Component> content)
    : juce::DocumentWindow(title, juce::Colour(0xff2b2b2b), juce::DocumentWindow::allButtons)
{
    setUsingNativeTitleBar(true);
    setResizable(true, true);
    setContentOwned(content.release(), true);
    centreWithSize(getWidth(), getHeight());
}

void MainWindow::closeButtonPressed()
{
    juce::JUCEApplication::getInstance()->systemRequestedQuit();
}
