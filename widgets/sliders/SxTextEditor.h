#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Told, through the message queue, that a kit text editor gained the keyboard
// focus.
class SxTextEditorFocusListener
{
public:
    virtual ~SxTextEditorFocusListener() = default;
    virtual void textEditorFocusGained(juce::TextEditor& editor) { juce::ignoreUnused(editor); }
};

// The kit's text editor: after the stock focus handling it posts itself a
// message; when that arrives (and the editor still exists) it brings the text
// value up to date and tells its focus listeners (unless one of them deletes
// the editor).
class SxTextEditor : public juce::TextEditor
{
public:
    explicit SxTextEditor(const juce::String& componentName);

    void addFocusListener(SxTextEditorFocusListener* listener) { focusListeners.add(listener); }
    void removeFocusListener(SxTextEditorFocusListener* listener) { focusListeners.remove(listener); }

protected:
    void focusGained(FocusChangeType cause) override;

private:
    void tellFocusGained();

    juce::ListenerList<SxTextEditorFocusListener> focusListeners;

    JUCE_DECLARE_NON_COPYABLE(SxTextEditor)
};
