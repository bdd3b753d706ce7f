#pragma once

#include "SxCallbacks.h"
#include "SxComponent.h"

class PuzzlePiecesAutoTileData;
class PuzzlePiecesWizardDelegate;
class PuzzlePiecesWizardPopoverUI;

// The jigsaw's auto-generate wizard: holds the wizard panel, binds it to the
// layer's generation block and turns its reports into the layer's delegate
// calls by the sender's name. "applyButton" slides the hosting
// "puzzleSlideInComponent" out and asks for the re-cut 400 ms later (timer
// 1002); a custom-shape button asks the image chooser and, 100 ms after a
// chosen file (timer 1001), hands the file's grey image (mean of red, green
// and blue) to the delegate with the button; a file that does not load is
// ignored. Closing the slide-in tells the delegate wizardUpdated. Escape
// without Shift, Ctrl or Alt removes the wizard from its parent. A button it
// listens to takes the same road as the panel's reports; a segment change and
// an image file dropped on a button change nothing.
// The delegate (not owned) may be cleared with forgetDelegate; the block
// (not owned) must outlive the wizard. Message thread only.
class PuzzlePiecesWizard : public SxComponent,
                           public juce::Button::Listener,
                           public SxControlChangedCallback,
                           public SegmentControllerCallback,
                           public SxUIComponentCallback,
                           public SxScaleToFillImageButtonCallback,
                           public SxSlideInComponentCallback,
                           public juce::MultiTimer
{
public:
    static constexpr int customShapeTimer = 1001;
    static constexpr int applyTimer = 1002;

    explicit PuzzlePiecesWizard(PuzzlePiecesWizardDelegate* delegate);
    ~PuzzlePiecesWizard() override;

    // Stores the block, fills the parent's height 253 pixels wide, then createPopover.
    void setAutoTileData(PuzzlePiecesAutoTileData* block);
    // Makes the panel once; every time binds it to the block and shows the block's choices, and the
    // cut-out list the delegate's opening cut-out shape (no entry when it names none of the list).
    void createPopover();
    void forgetDelegate() { delegate = nullptr; }
    // Lets go of the layer for good: an Apply still waiting for its re-cut has it now, and the
    // wizard reaches the delegate no more (it may slide out after a new wizard has opened).
    void handOver();

    PuzzlePiecesWizardPopoverUI* getPopover() const { return popover; }

    void update() override {}
    void buttonClicked(juce::Button* button) override { controlChanged(button); }
    void buttonStateChanged(juce::Button*) override {}
    void controlChanged(juce::Component* sender) override;
    void imageListItemChosen(GenericImageList* list, int index) override;
    // Keeps nothing of the file: custom shapes come only through the custom-shape buttons' chooser.
    void imageFileDropped(juce::File) override {}
    void slideInClosing(SxSlideInComponent* panel) override;
    void slideInDismissed(SxSlideInComponent* panel) override;
    bool keyPressed(const juce::KeyPress& key) override;
    void timerCallback(int timerId) override;

private:
    void regenerate(bool apply);
    void askForCustomShape(juce::Component& button);
    void loadCustomShape();

    PuzzlePiecesWizardDelegate* delegate;
    PuzzlePiecesWizardPopoverUI* popover = nullptr; // a child of the wizard
    PuzzlePiecesAutoTileData* autoTileData = nullptr;
    juce::String customShapePath;
    juce::Component::SafePointer<juce::Component> customShapeButton;

    JUCE_DECLARE_NON_COPYABLE(PuzzlePiecesWizard)
};

// The first of component and its ancestors, walking upward, whose name equals
// name (any, when name is empty); the top-most ancestor when none does.
juce::Component* findAncestorComponentByName(juce::Component* component, const juce::String& name);
