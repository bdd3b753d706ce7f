#pragma once

#include "SxComponent.h"

#include <juce_gui_basics/juce_gui_basics.h>

// The kit's text push button ("Done", "Close", ...): a left cap, a stretched
// centre and a right cap drawn from the built-in slices "Button_Cyan_Left",
// "Button_Cyan_Center", "Button_Cyan_Right" (outline) and their "_Active"
// twins (filled), with a centred label when the text is not empty.
// - Idle: the outline slices at opacity 0.9; hovered: outline at 1.0; pressed:
//   filled at 0.9. Selected: the filled slices in every state, at 1.0 except
//   while pressed (0.9). A disabled button shows the idle look.
// - With the active look, an enabled button (itself and its parents) uses the
//   filled slices for its idle and hovered looks too; the slices are loaded
//   again whenever the enablement changes, however it was changed.
// - Slice geometry always comes from the outline slices' sizes: the left cap
//   is half its width wide, the centre starts there and is the button's width
//   less 12 wide, the right cap ends at the right edge; all are as high as the
//   button. A missing slice counts as 0 by 0 and is not drawn.
// - The mouse passes over it while it is disabled or fully transparent.
class SxThreeImageButton : public juce::Button, public SxUpdateComponent
{
public:
    SxThreeImageButton(const juce::String& componentName, const juce::String& labelText);
    ~SxThreeImageButton() override;

    // The caption; null when the text is empty.
    juce::Label* getLabel() const { return label; }
    const juce::String& getLabelText() const { return labelText; }

    void setSelected(bool selected);
    bool isSelected() const { return selected; }
    void setUsesActiveLook(bool useActiveLook);
    bool usesActiveLook() const { return activeLook; }

protected:
    bool hitTest(int x, int y) override;
    void paintButton(juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    void enablementChanged() override;

private:
    struct Slices
    {
        juce::Image left, centre, right;
    };

    void loadSlices();

    juce::String labelText;
    juce::Label* label = nullptr;
    Slices normalSlices, pressedSlices;
    bool selected = false;
    bool activeLook = false;

    JUCE_DECLARE_NON_COPYABLE(SxThreeImageButton)
};
