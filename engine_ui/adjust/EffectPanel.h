#pragma once

#include "SxUIComponent.h"

#include <memory>
#include <utility>
#include <vector>

class SxColorPicker;
class SxImageButton;
class SxLabelSliderButton;
class SxLabelSliderPro;

// The base of the effect panels of a layer's Adjust tab. A panel is passive: it
// owns its controls and lays them out, and holds no model. Every control sits in
// the inner container "mainTab" at the rectangle of its bounds text
// ("x, y, left + width, top + height"), which resized applies again with fixed
// numbers, so that only "mainTab" follows the panel's size. The controls report
// to the panel, which passes the reports of the forwarded names (every colour
// change and every list choice) on to its owner (uiCallback, set by the owner
// before the panel is shown). Message thread only.
class EffectPanel : public SxUIComponent,
                    public juce::Button::Listener,
                    public juce::Slider::Listener,
                    public SxColorPickerCallback,
                    public GenericImageListCallback
{
public:
    ~EffectPanel() override;

    void paint(juce::Graphics&) override {}
    void resized() override;

    void buttonClicked(juce::Button* button) override;
    void buttonStateChanged(juce::Button*) override {}
    void sliderValueChanged(juce::Slider* slider) override;
    void colorChanged(juce::Component* sender, PackedColor color) override;
    void imageListItemChosen(GenericImageList* list, int index) override;

    juce::Component& getMainTab() const { return *mainTab; }
    // The names of the controls whose button or slider reports reach the owner.
    const juce::StringArray& getForwardedNames() const { return forwardedNames; }

protected:
    // mainTab is placed at mainTabOrigin, mainTabWidth wide (0: the panel's width), as high as the panel.
    EffectPanel(juce::Point<int> mainTabOrigin, int mainTabWidth, juce::StringArray forwarded);

    // Adds the control to "mainTab" at the bounds text and keeps it.
    template <typename Control> Control& place(std::unique_ptr<Control> control, const juce::String& bounds)
    {
        Control& placed = *control;
        placeControl(std::move(control), bounds);
        return placed;
    }

    // A caption label: not editable, its editor black on transparent.
    juce::Label& addLabel(const juce::String& name, const juce::String& text, const juce::String& bounds,
                          float fontHeight, juce::Justification justification, juce::Colour colour);
    // An image component showing the embedded UI image stretched over it.
    void addImage(const juce::String& name, const juce::String& imageName, const juce::String& bounds);
    // Controls placed from now on go into container (a descendant of the panel) instead of "mainTab".
    void placeControlsIn(juce::Component& container) { controlParent = &container; }
    // Gives the button the three embedded UI images and the tooltip; the panel hears it.
    void dressImageButton(SxImageButton& button, const juce::String& normal, const juce::String& over,
                          const juce::String& down, const juce::String& tooltip);
    // An image button with the three embedded UI images, heard by the panel.
    SxImageButton& addImageButton(const juce::String& name, const juce::String& normal, const juce::String& over,
                                  const juce::String& down, const juce::String& bounds, const juce::String& tooltip);
    // A captioned slider row with the range (step as given), heard by the panel.
    SxLabelSliderPro& addSliderRow(const juce::String& name, const juce::String& caption, const juce::String& bounds,
                                   double minimum, double maximum, const juce::String& tooltip);
    // A slider row with an "Apply" button named name + "Button"; the panel hears both.
    SxLabelSliderButton& addApplyRow(const juce::String& name, const juce::String& caption, const juce::String& bounds,
                                     const juce::String& tooltip);
    // A colour chip, opaque white, reporting its changes to the panel.
    SxColorPicker& addColorChip(const juce::String& name, const juce::String& bounds, const juce::String& tooltip);

private:
    void placeControl(std::unique_ptr<juce::Component> control, const juce::String& bounds);
    void forward(juce::Component* sender);

    const juce::Point<int> mainTabOrigin;
    const int mainTabWidth;
    const juce::StringArray forwardedNames;
    std::unique_ptr<juce::Component> mainTab;
    juce::Component* controlParent = nullptr;
    // Declared after mainTab, so the controls go first.
    std::vector<std::pair<std::unique_ptr<juce::Component>, juce::String>> controls;

    JUCE_DECLARE_NON_COPYABLE(EffectPanel)
};

// The rectangle a bounds text "x, y, left + width, top + height" gives.
juce::Rectangle<int> boundsTextRectangle(const juce::String& bounds);
