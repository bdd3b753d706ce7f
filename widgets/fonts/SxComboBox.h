#pragma once

#include "SxCallbacks.h"
#include "SxComboBoxLookAndFeel.h"
#include "SxComponent.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

// The kit's dark font chooser: its items are font names; the selected name
// shows in its own face at 17 (SxFontFaceLabel), whether the owner or the
// user chose it, and the pop-up list draws every name in its face.
// - Colours: box background and bubble background (65, 65, 65), text white;
//   its look's list background (65, 65, 65), highlight (119, 119, 119), list
//   text white, arrows (180, 180, 180).
// - The list shows at most maximumPopupHeight pixels of items and scrolls
//   when it holds more.
// - Selection and its reports are the framework combo box's: a change is
//   reported once, selecting the same id with the same text reports nothing.
// Message thread only.
class SxComboBox : public juce::ComboBox, public SxUpdateComponent
{
public:
    static constexpr int maximumPopupHeight = 250;

    explicit SxComboBox(const juce::String& componentName);
    ~SxComboBox() override;

    // Opens the list below or above the box inside an area that leaves
    // maximumPopupHeight pixels for items; the pick selects its id.
    void showPopup() override;

    SxComboBoxLookAndFeel& getComboLookAndFeel() { return *lookAndFeel; }
    // The area the open list lies in (the list is its child); null while the
    // list is closed or opened by the framework alone. For tests' eyes.
    juce::Component* getPopupArea() const;

private:
    class PopupArea;

    void popupClosed(int result);

    std::unique_ptr<SxComboBoxLookAndFeel> lookAndFeel;
    std::unique_ptr<PopupArea> popupArea;

    JUCE_DECLARE_NON_COPYABLE(SxComboBox)
};

// A kit row around one framework combo box that fills it (no caption): items
// and selection pass through, and a change of the box is reported to the
// callback's controlChanged with the box as the sender.
class SxLabelComboBox : public SxComponent, public juce::ComboBox::Listener
{
public:
    explicit SxLabelComboBox(const juce::String& componentName);
    ~SxLabelComboBox() override;

    void addItem(const juce::String& text, int itemId);
    // Selects the item at once and reports the change later, from the
    // message loop.
    void selectItem(int itemId);
    int getSelectedId() const;

    juce::ComboBox& getComboBox() { return *comboBox; }

    void resized() override;
    void comboBoxChanged(juce::ComboBox* box) override;

    // Not owned; may stay null.
    SxUIComponentCallback* callback = nullptr;

private:
    juce::ComboBox* comboBox; // a child

    JUCE_DECLARE_NON_COPYABLE(SxLabelComboBox)
};
