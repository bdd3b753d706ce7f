#pragma once

#include "CropPanel.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class ColorComponent;
class CropInsideComponent;
class SxColorComponent;
class SxImageButton;
class SxScrollingSegmentController;

// The crop panel: a dark panel titled "Crop" holding the photo with its crop
// rectangle (CropInsideComponent), the "Custom" / "Square" segments and the
// apply button ("applyButton"), all placed by relative layouts.
//
// - Apply: when `asksBeforeApply`, first "Crop Image?" (sx::askOkCancel); OK,
//   or no question, reports the apply button to the control callback; Cancel
//   dismisses the call-out box holding the panel and reports nothing.
// - Escape (without shift, control or alt) takes the panel out of its parent
//   at once and, through the message queue, renames the apply button
//   "cropCancel" and reports it; nothing is reported once the panel is gone.
// - A segment sets the aspect mode of its index (Square resets the rectangle,
//   Custom keeps it).
// Built once by buildUI, after the photo and the size are set. Message thread
// only.
class CropController : public CropPanel, public juce::Button::Listener, public SegmentControllerCallback
{
public:
    explicit CropController(bool asksBeforeApply);
    ~CropController() override;

    void buildUI() override;
    SxBounds getCropRect(int& aspectIndex) const override;
    void setCropRect(const SxBounds& rectangle, int aspectIndex) override;
    juce::Button* getApplyButton() const override;

    void buttonClicked(juce::Button* button) override;
    void segmentChanged(int index, juce::Component* sender) override;
    bool keyPressed(const juce::KeyPress& key) override;

    CropInsideComponent* getCropArea() const { return cropArea.get(); }
    SxScrollingSegmentController* getSegments() const { return segments.get(); }

private:
    void reportApply();
    void dismissBox();

    const bool asksBeforeApply;
    std::unique_ptr<ColorComponent> background;
    std::unique_ptr<SxColorComponent> titleBar;
    std::unique_ptr<juce::Label> title;
    std::unique_ptr<SxImageButton> applyButton;
    std::unique_ptr<juce::Label> applyCaption;
    std::unique_ptr<SxScrollingSegmentController> segments;
    std::unique_ptr<CropInsideComponent> cropArea;

    JUCE_DECLARE_NON_COPYABLE(CropController)
};
