#include <juce_gui_basics/juce_gui_basics.h>

bool isShown(const juce::Component& view);
