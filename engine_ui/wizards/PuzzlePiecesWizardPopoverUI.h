#pragma once

#include "EffectPanel.h"

class GenericImageList;
class SxLabelSliderPro;
class SxRoundRectangleButton;
class SxScaleToFillImageButton;
class SxScroller;

// The controls of the jigsaw's auto-generate wizard, 253 x 368: puzzle style,
// puzzle size, the cut-out and conform shape lists with their custom-shape
// buttons, the invert button with its caption, and "Apply". They sit in
// "scrollerInsideComponent", which "sxScroller" (vertical bar only, 8 px,
// drag scrolling) shows below "mainTab". The panel holds no model: its owner
// (uiCallback, the wizard) binds the size slider and selects the lists' entries.
// It forwards "puzzleSizeSlider", the two custom-shape buttons, "inverseButton"
// and "applyButton", and every list choice. Message thread only.
class PuzzlePiecesWizardPopoverUI : public EffectPanel
{
public:
    PuzzlePiecesWizardPopoverUI();
    ~PuzzlePiecesWizardPopoverUI() override;

    void resized() override;

    SxScroller& getScroller() const { return *scroller; }
    juce::Component& getScrollerInside() const { return *scrollerInside; }

private:
    // The inside of the scroller, made the parent of every control placed after it.
    std::unique_ptr<juce::Component> holdingControls(std::unique_ptr<juce::Component> inside);

    // Declared before the controls, so they go first.
    std::unique_ptr<SxScroller> scroller;
    std::unique_ptr<juce::Component> scrollerInside;

public:
    GenericImageList& addShapeImageList;
    SxScaleToFillImageButton& addCustomShapeButton;
    SxLabelSliderPro& puzzleSizeSlider;
    GenericImageList& puzzleShapeImageList;
    GenericImageList& conformShapeImageList;
    SxScaleToFillImageButton& addCustomShapeButton2;
    SxScaleToFillImageButton& inverseButton;
    juce::Label& inverseLabel;
    SxRoundRectangleButton& applyButton;
};
