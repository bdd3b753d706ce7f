#include <juce_gui_basics/juce_gui_basics.h>

// The framework's key class: no engine file may read it, not even the layers' keys.
bool isShortcut(const juce::KeyPress& key, const juce::Component& view);
