#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Told when Return is pressed in a label's editor, whether or not the text
// changed (after the label's own change listeners, when it did).
class SxLabelReturnListener
{
public:
    virtual ~SxLabelReturnListener() = default;
    virtual void labelReturnKeyPressed(juce::Label* label) { juce::ignoreUnused(label); }
};

// The kit's text label: named at construction, otherwise the framework's label
// (font, colours, justification and editing stay its defaults until the owner
// sets them). Return in its editor is reported to its return listeners.
// Deletes its children first when it is destroyed.
class SxLabel : public juce::Label
{
public:
    SxLabel(const juce::String& componentName, const juce::String& text);
    ~SxLabel() override;

    // The width of the whole text in the current font (one line, truncated)
    // plus the left border once (5 by default).
    virtual int getRequiredWidth();

    void addReturnListener(SxLabelReturnListener* listener) { returnListeners.add(listener); }
    void removeReturnListener(SxLabelReturnListener* listener) { returnListeners.remove(listener); }

    void textEditorReturnKeyPressed(juce::TextEditor& editor) override;

private:
    juce::ListenerList<SxLabelReturnListener> returnListeners;

    JUCE_DECLARE_NON_COPYABLE(SxLabel)
};
