/*
 * Holds the layout, ownership and report paths that the effect panels share. A derived constructor
 * makes its controls through place or the add helpers, which put each one in a parent, store it
 * with its bounds text and, where it can report, register the panel as its listener. Its closing
 * setSize then triggers resized, which turns the stored texts into plain rectangles. At run time
 * button and slider reports pass through the name filter in forward, while colour changes and list
 * choices go straight to uiCallback. Without a uiCallback the reports are dropped.
 */
#include "EffectPanel.h"

#include "SxColorPicker.h"
#include "SxComponentTree.h"
#include "SxImageButton.h"
#include "SxImageComponent.h"
#include "SxKitImages.h"
#include "SxLabelSliderPro.h"
#include "SxSliderComposites.h"

juce::Rectangle<int> boundsTextRectangle(const juce::String& bounds)
{
    // No scope is passed, so a text can refer to its own edges but not to a parent or sibling. For
    // example "3, 14, left + 186, top + 51" gives x 3, y 14, width 186 and height 51.
    return juce::RelativeRectangle(bounds).resolve(nullptr).getSmallestIntegerContainer();
}

EffectPanel::EffectPanel(juce::Point<int> tabOrigin, int tabWidth, juce::StringArray forwarded)
    : SxUIComponent({}), mainTabOrigin(tabOrigin), mainTabWidth(tabWidth), forwardedNames(std::move(forwarded)),
      mainTab(std::make_unique<juce::Component>("mainTab"))
{
    addAndMakeVisible(*mainTab);
}

EffectPanel::~EffectPanel()
{
    // The controls are destroyed while mainTab, the usual parent, and the panel's other fields
    // still exist.
    controls.clear();
    mainTab.reset();
}

void EffectPanel::resized()
{
    // A positioner left in place could move the component again later, so it is dropped before the
    // fixed bounds are set.
    mainTab->setPositioner(nullptr);
    // The origin is not subtracted from the size: with origin 6, 4, width 0 and a panel of 256 x
    // 110, mainTab is 256 x 110 at 6, 4 and reaches 6 past the right edge and 4 past the bottom.
    mainTab->setBounds(mainTabOrigin.x, mainTabOrigin.y, mainTabWidth > 0 ? mainTabWidth : getWidth(), getHeight());
    for (const auto& [control, bounds] : controls)
    {
        // The rectangle is relative to the control's own parent, which is the container given to
        // placeControlsIn for controls placed after that call.
        control->setPositioner(nullptr);
        control->setBounds(boundsTextRectangle(bounds));
    }
}

void EffectPanel::buttonClicked(juce::Button* button)
{
    forward(button);
}

void EffectPanel::sliderValueChanged(juce::Slider* slider)
{
    forward(slider);
}

void EffectPanel::colorChanged(juce::Component* sender, PackedColor)
{
    if (uiCallback != nullptr)
        uiCallback->controlChanged(sender);
}

void EffectPanel::imageListItemChosen(GenericImageList* list, int index)
{
    if (uiCallback != nullptr)
        uiCallback->imageListItemChosen(list, index);
}

void EffectPanel::forward(juce::Component* sender)
{
    // The match is by exact, case-sensitive component name, so renaming a control without changing
    // its entry in the list silently stops its reports.
    if (uiCallback != nullptr && sender != nullptr && forwardedNames.contains(sender->getName()))
        uiCallback->controlChanged(sender);
}

void EffectPanel::placeControl(std::unique_ptr<juce::Component> control, const juce::String& bounds)
{
    (controlParent != nullptr ? *controlParent : *mainTab).addAndMakeVisible(*control);
    sx::setBounds(*control, bounds);
    // Moving the pointer leaves the control where it is on the heap, so the references handed out
    // by place stay valid when the vector grows. The control is used above this line because the
    // pointer is empty afterwards.
    controls.emplace_back(std::move(control), bounds);
}

juce::Label& EffectPanel::addLabel(const juce::String& name, const juce::String& text, const juce::String& bounds,
                                   float fontHeight, juce::Justification justification, juce::Colour colour)
{
    auto& label = place(std::make_unique<juce::Label>(name, text), bounds);
    label.setFont(juce::Font(fontHeight));
    label.setJustificationType(justification);
    label.setColour(juce::Label::textColourId, colour);
    label.setColour(juce::Label::textWhenEditingColourId, juce::Colours::black);
    label.setColour(juce::TextEditor::backgroundColourId, juce::Colours::transparentBlack);
    label.setEditable(false, false, false);
    return label;
}

void EffectPanel::addImage(const juce::String& name, const juce::String& imageName, const juce::String& bounds)
{
    auto& image = place(std::make_unique<SxImageComponent>(name), bounds);
    image.setImage(SxKitImages::get().getUIImage(imageName), juce::RectanglePlacement::stretchToFit);
}

SxImageButton& EffectPanel::addImageButton(const juce::String& name, const juce::String& normal,
                                           const juce::String& over, const juce::String& down,
                                           const juce::String& bounds, const juce::String& tooltip)
{
    auto& button = place(std::make_unique<SxImageButton>(name), bounds);
    dressImageButton(button, normal, over, down, tooltip);
    return button;
}

void EffectPanel::dressImageButton(SxImageButton& button, const juce::String& normal, const juce::String& over,
                                   const juce::String& down, const juce::String& tooltip)
{
    SxKitImages& images = SxKitImages::get();
    sx::setButtonImages(button, false, true, false, images.getUIImage(normal), 1.0f, {}, images.getUIImage(over), 1.0f,
                        {}, images.getUIImage(down), 1.0f, {}, 0.0f);
    button.setTooltip(tooltip);
    button.addListener(this);
}

SxLabelSliderPro& EffectPanel::addSliderRow(const juce::String& name, const juce::String& caption,
                                            const juce::String& bounds, double minimum, double maximum,
                                            const juce::String& tooltip)
{
    auto& row = place(std::make_unique<SxLabelSliderPro>(name, nullptr, caption), bounds);
    // The step is 0.01 whatever the range, so a row from -1 to 1 has twice as many steps as one
    // from 0 to 1.
    row.setRange(minimum, maximum, 0.01);
    row.innerSlider->setTooltip(tooltip);
    row.addListener(this);
    return row;
}

SxLabelSliderButton& EffectPanel::addApplyRow(const juce::String& name, const juce::String& caption,
                                              const juce::String& bounds, const juce::String& tooltip)
{
    auto& row = place(std::make_unique<SxLabelSliderButton>(name, caption, "Apply"), bounds);
    row.innerSlider->setRange(0.0, 1.0, 0.01);
    row.innerSlider->setTooltip(tooltip);
    row.addListener(this);
    // The slider and its button report separately, each under its own name, so a panel that wants
    // both must list both, as with "tileRotationSlider" and "tileRotationSliderButton".
    row.button->addListener(this);
    return row;
}

SxColorPicker& EffectPanel::addColorChip(const juce::String& name, const juce::String& bounds,
                                         const juce::String& tooltip)
{
    auto& chip = place(std::make_unique<SxColorPicker>(name, juce::Colours::white, juce::Colours::white), bounds);
    chip.callback = this;
    chip.setColor(packColor(255, 255, 255, 255));
    chip.setTooltip(tooltip);
    return chip;
}
