/*
 * Builds the crop panel's child components and turns clicks, segment choices and Escape into
 * changes of the crop area or reports to the control callback. buildUI has to run first: it places
 * the children, hands the photo to the crop area and lays that area out last. A click on the apply
 * button ends in reportApply, either straight away or after the question's OK. Escape takes
 * another path, through a posted message, and the owner tells the two apart by the apply button's
 * name.
 */
#include "CropController.h"

#include "CropInsideComponent.h"
#include "SxCallOutBox.h"
#include "SxColorComponent.h"
#include "SxComponentTree.h"
#include "SxImageButton.h"
#include "SxKeys.h"
#include "SxKitImages.h"
#include "SxOkCancelAlert.h"
#include "SxScrollingSegmentController.h"

namespace
{
    // Escape's report, delivered after the key handler has returned and the
    // panel has left its box. Nothing happens when the panel is gone by then.
    class CancelCropDialogMessage : public juce::CallbackMessage
    {
    public:
        explicit CancelCropDialogMessage(CropPanel& cropPanel) : panel(&cropPanel) {}

        void messageCallback() override
        {
            if (panel == nullptr)
                return;
            juce::Button* apply = panel->getApplyButton();
            SxControlChangedCallback* owner = panel->getControlCallback();
            if (apply == nullptr || owner == nullptr)
                return;
            // CropFlow compares both pointer and name: the same button under any name but
            // "applyButton" closes the box without cutting the photo, so the name has to change
            // before the report.
            apply->setName("cropCancel");
            owner->controlChanged(apply);
        }

    private:
        const juce::Component::SafePointer<CropPanel> panel;
    };

    // The label is a bare new object; the caller takes ownership, as buildUI does by resetting a
    // unique_ptr with it.
    juce::Label* makeLabel(const juce::String& name, const juce::String& text, float fontHeight)
    {
        auto* label = new juce::Label(name, text);
        label->setColour(juce::Label::textColourId, juce::Colour(uint8_t(250), uint8_t(250), uint8_t(250)));
        label->setFont(juce::Font(fontHeight));
        label->setJustificationType(juce::Justification::centred);
        return label;
    }
} // namespace

CropController::CropController(bool asks) : asksBeforeApply(asks)
{
    setWantsKeyboardFocus(true);
}

// Defaulted here rather than in the header, where the child classes are only forward declared:
// unique_ptr needs the complete types to delete them.
CropController::~CropController() = default;

void CropController::buildUI()
{
    // Children are painted in the order they are added, so the background goes in first and lies
    // behind the rest.
    background = std::make_unique<ColorComponent>();
    background->colour = juce::Colour(uint8_t(32), uint8_t(32), uint8_t(32));
    background->setOpaque(true);
    addAndMakeVisible(*background);
    sx::setBounds(*background, "0, 0, left + parent.width, top+parent.height");

    titleBar = std::make_unique<SxColorComponent>();
    titleBar->setColor(packColor(255, 72, 72, 72));
    addAndMakeVisible(*titleBar);
    sx::setBounds(*titleBar, "0, 0, left + parent.width, top + 26");

    title.reset(makeLabel("presetEffectTitleLabel", "Crop", 14.0f));
    addAndMakeVisible(*title);
    title->setSize(190, 23);
    // The expression reads the label's own width, so setSize comes first. In a panel 400 wide the
    // left edge is 200 - 95 = 105.
    sx::setBounds(*title, "(parent.width / 2) - (width / 2), 3, left + 190, top + 23");

    applyButton = std::make_unique<SxImageButton>("applyButton");
    SxKitImages& images = SxKitImages::get();
    const juce::Colour none = juce::Colours::transparentBlack;
    sx::setButtonImages(*applyButton, false, true, true, images.getUIImage("butn_iphone-dialog"), 1.0f, none,
                        images.getUIImage("butn_iphone-dialog"), 1.0f, none,
                        images.getUIImage("butn_iphone-dialog-down"), 1.0f, none, 0.0f);
    addAndMakeVisible(*applyButton);
    applyButton->setSize(92, 31);
    sx::setBounds(*applyButton, "(parent.width / 2) - (width / 2), parent.height - 31 - 10 + 1, left + 92, top + 31");
    applyButton->addListener(this);

    applyCaption.reset(makeLabel("cancelImageListLabel", "Apply", 12.0f));
    // The caption lies in front of the button and would otherwise take the clicks meant for it.
    applyCaption->setInterceptsMouseClicks(false, false);
    addAndMakeVisible(*applyCaption);
    // Computed from the button's bounds, so the button must have been placed before this.
    applyCaption->setBounds(juce::Rectangle<int>(190, 23).withCentre(applyButton->getBounds().getCentre()));

    segments = std::make_unique<SxScrollingSegmentController>();
    segments->segmentWidth = 100;
    segments->callback = this;
    addAndMakeVisible(*segments);
    // The rows at the bottom depend on each other's numbers. In a panel 400 high the crop area
    // spans 27 to 321, the segments 324 to 351 and the apply button 360 to 391.
    sx::setBounds(*segments, "0, parent.height - 76, left + parent.width, top + 27");
    // The order matters: segmentChanged passes the index on as the aspect mode, so "Custom" must
    // be 0 (free) and "Square" 1.
    segments->addSegment("Custom");
    segments->addSegment("Square");
    segments->buildButtons();
    segments->setEnabled(true);

    cropArea = std::make_unique<CropInsideComponent>();
    cropArea->setPhoto(sourceImage);
    addAndMakeVisible(*cropArea);
    sx::setBounds(*cropArea, "4, 27, left+parent.width - 8, top + parent.height - (79 + 27)");

    // Escape reaches the panel once it has the keys. A panel built before it is on the screen
    // cannot take them yet: whoever shows it gives them then (CropFlow, once its box shows).
    if (isShowing())
        grabKeyboardFocus();
    // Comes last because the layout happens once and reads the photo and the component's size at
    // that moment.
    cropArea->layOutImageArea();
}

SxBounds CropController::getCropRect(int& aspectIndex) const
{
    if (cropArea == nullptr)
        return CropPanel::getCropRect(aspectIndex);
    aspectIndex = cropArea->getAspectMode();
    return cropArea->getNormalisedCropRect();
}

void CropController::setCropRect(const SxBounds& rectangle, int aspectIndex)
{
    if (cropArea == nullptr)
        return;
    // The rectangle goes in after the mode: choosing a mode other than 0 resets the rectangle to a
    // centred one, which would wipe out the one being restored.
    segments->selectSegment(aspectIndex);
    cropArea->setAspectMode(aspectIndex);
    cropArea->setCropRect(rectangle);
}

juce::Button* CropController::getApplyButton() const
{
    return applyButton.get();
}

void CropController::buttonClicked(juce::Button* button)
{
    if (button->getName() != "applyButton" || !asksBeforeApply)
    {
        reportApply();
        return;
    }
    // The answer arrives in a callback, by which time the panel may have been deleted; a plain
    // this would then dangle.
    const juce::Component::SafePointer<CropController> self(this);
    sx::askOkCancel("Crop Image?", "This will clear your layers back to the defaults",
                    [self](bool ok)
                    {
                        if (self == nullptr)
                            return;
                        if (ok)
                            self->reportApply();
                        else
                            self->dismissBox();
                    },
                    SxOkCancelAlert::Keys::returnAndEscape);
}

void CropController::reportApply()
{
    if (controlCallback != nullptr)
        controlCallback->controlChanged(applyButton.get());
}

void CropController::dismissBox()
{
    // The box is looked up when needed, since the panel holds no pointer to it. Outside a call-out
    // box nothing happens.
    if (auto* box = findParentComponentOfClass<SxCallOutBox>())
        box->dismiss();
}

void CropController::segmentChanged(int index, juce::Component*)
{
    cropArea->setAspectMode(index);
}

bool CropController::keyPressed(const juce::KeyPress& key)
{
    if (!sx::isPlainEscape(key))
        return false;
    // Removing the child does not delete it; the panel's owner still holds it. The report is
    // posted because the owner reacts by closing the box, which should not happen inside this key
    // handler.
    if (auto* parent = getParentComponent())
        parent->removeChildComponent(this);
    (new CancelCropDialogMessage(*this))->post();
    return true;
}
