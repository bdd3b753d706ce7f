#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The program's top-level window. It owns the component it shows and quits
// the application when the user closes it.
class MainWindow : public juce::DocumentWindow
{
public:
    MainWindow(const juce::String& title, std::unique_ptr<juce::Component> content);

    void closeButtonPressed() override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(MainWindow)
};
