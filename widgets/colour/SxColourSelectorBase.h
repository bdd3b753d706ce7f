#pragma once

#include "SxSliderBase.h"

#include <juce_events/juce_events.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>
#include <vector>

class SxColourSelectorBase;

// Told when Return is pressed in one of a colour selector's value boxes.
class SxColourSelectorDelegate
{
public:
    virtual ~SxColourSelectorDelegate() = default;
    virtual void colourSelectorReturnKeyPressed(SxColourSelectorBase* selector) { juce::ignoreUnused(selector); }
};

// The kit's colour selector: a colour preview at the top, a saturation and
// brightness square with a hue strip, red, green, blue and alpha sliders
// (unbound kit sliders on 0..255, step 1) and optional swatches.
// - Every part is built by the constructor; the section flags say which of
//   them show and may be changed at any time (setSections lays it out again).
// - Setting the colour from code and every step of a drag refresh the parts
//   silently. A change message (asynchronous, ChangeBroadcaster) goes out only
//   when the mouse is released in the square or the hue strip and when a
//   slider's mouse drag ends (a typed value waits for the next of these).
// - Without the alpha section the current colour is always opaque.
// - Return in a slider's value box calls the delegate (when set), except in
//   the compact layout, which ignores it.
// - Layouts: stacked puts the preview across the top, the square and hue
//   strip below it, sliders at the bottom, swatch rows under them. Compact
//   (with the colour space shown) puts the preview at (0, 7, 30, 144), the
//   square at (35, 0, 153, 158) and the hue strip 40 wide at the right edge,
//   with the sliders and swatches placed as in the stacked layout.
// Message thread only.
class SxColourSelectorBase : public juce::Component,
                             public juce::ChangeBroadcaster,
                             public juce::Slider::Listener,
                             public SxSliderReturnListener
{
public:
    enum Sections
    {
        showAlphaChannel = 1 << 0,
        showColourAtTop = 1 << 1,
        showSliders = 1 << 3,
        showColourspace = 1 << 4
    };

    enum class Layout
    {
        stacked,
        compact
    };

    // Starts opaque white. `edgeGap` surrounds the parts; `viewGap` is the
    // margin inside the square and the hue strip.
    SxColourSelectorBase(int sections, int edgeGap, int viewGap, Layout layout = Layout::stacked);
    ~SxColourSelectorBase() override;

    juce::Colour getCurrentColour() const;
    // Acts only when the colour differs; never sends a change message.
    void setCurrentColour(juce::Colour newColour);

    int getSections() const { return sections; }
    void setSections(int newSections);

    // Swatches: none unless a subclass provides them.
    virtual int getNumSwatches() const { return 0; }
    virtual juce::Colour getSwatchColour(int index) const;
    virtual void setSwatchColour(int index, juce::Colour newColour) { juce::ignoreUnused(index, newColour); }

    // 0 red, 1 green, 2 blue, 3 alpha.
    SxSliderBase& getSlider(int index) const { return *sliders[static_cast<size_t>(index)]; }
    juce::Component& getColourSpace() const;
    juce::Component& getHueStrip() const;
    juce::Rectangle<int> getPreviewArea() const;

    void paint(juce::Graphics& g) override;
    void resized() override;

    void sliderValueChanged(juce::Slider* slider) override;
    void sliderDragStarted(juce::Slider* slider) override;
    void sliderDragEnded(juce::Slider* slider) override;
    void sliderTextBoxReturnKeyPressed(juce::Slider* slider) override;

    // Not owned; null after construction.
    SxColourSelectorDelegate* delegate = nullptr;

private:
    class ColourSpaceView;
    class HueStrip;
    class PreviewComponent;
    class SwatchComponent;

    void setHue(float newHue);
    void setSaturationAndBrightness(float newSaturation, float newBrightness);
    // Shows the colour in every part; sends the change message when asked.
    void refresh(bool notify);
    void layOutSwatches(int y);

    juce::Colour colour;
    float hue = 0.0f, saturation = 0.0f, brightness = 0.0f;
    std::array<std::unique_ptr<SxSliderBase>, 4> sliders;
    std::unique_ptr<ColourSpaceView> colourSpace;
    std::unique_ptr<HueStrip> hueStrip;
    std::unique_ptr<PreviewComponent> preview;
    std::vector<std::unique_ptr<SwatchComponent>> swatches;
    int sections;
    const int edgeGap;
    const Layout layout;
    bool mouseDragging = false;

    JUCE_DECLARE_NON_COPYABLE(SxColourSelectorBase)
};
