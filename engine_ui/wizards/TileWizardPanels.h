#pragma once

#include "EffectPanel.h"

#include <map>
#include <vector>

class GenericImageList;
class SxScroller;

// The panels of the tile effects' auto-generate wizards, 253 wide: a fixed
// header ("Photo Variation", the header rule with the reset and grid buttons)
// in "mainTab" and, below it, "sxScroller" (vertical bar only, 8 px, drag
// scrolling) showing "scrollerInsideComponent" with the sliders, the exposure
// colour, the photo-aspect and tile-shape lists and the family's own controls.
// The panel holds no model: its owner (uiCallback, the wizard) binds the
// controls and selects the lists' entries. It forwards the sliders of its
// forwarding list, the reset and grid buttons, every colour change and every
// list choice. Each family member is one table given to the same builder.
// Message thread only.
class TileWizardPanel : public EffectPanel
{
public:
    enum class Kind
    {
        label,
        header,
        divider,
        resetButton,
        gridButton,
        list,
        sliderRow,
        signedSliderRow,
        slider,
        colorPicker,
    };
    // One control: where it goes (the header or the scrolling content), its bounds text, its caption (for
    // a list its title), and for a list its thumbnail group, for a label its justification.
    struct Control
    {
        const char* name;
        Kind kind;
        bool inHeader;
        const char* bounds;
        const char* text = "";
        const char* group = "";
        juce::Justification justification = juce::Justification::topRight;
    };
    struct Layout
    {
        std::vector<Control> controls;
        juce::StringArray forwardedSliders;
        juce::Point<int> contentOrigin;
        juce::Point<int> contentSize;
        int scrollerTop;
        int panelHeight = 600;
    };

    ~TileWizardPanel() override;

    void resized() override;

    // The control of that name; null when the panel has none.
    juce::Component* findControl(const juce::String& name) const;
    GenericImageList* findList(const juce::String& name) const;
    SxScroller& getScroller() const { return *scroller; }
    juce::Component& getScrollerInside() const { return *scrollerInside; }

protected:
    explicit TileWizardPanel(const Layout& layout);

private:
    static juce::StringArray forwardedNames(const Layout& layout);
    void build(const Control& control);

    const juce::Point<int> contentSize;
    const int scrollerTop;
    // Declared before the controls' map, so that the panel's own controls are gone when they go.
    std::unique_ptr<SxScroller> scroller;
    std::unique_ptr<SxComponent> scrollerInside;
    std::map<juce::String, juce::Component*> byName;
};

// The tile collage's wizard panel: 29 controls, content 243 x 510.
class PhotoJoinerGenerateTilesWizardPopoverUI : public TileWizardPanel
{
public:
    PhotoJoinerGenerateTilesWizardPopoverUI();
};

// The tile mosaic's wizard panel: the collage's without "Photo Shift", with
// "Center Pull" and the border group (size, colour, shape, shape size);
// 35 controls, content 243 x 574.
class GenerateTilesWizardPopoverUI : public TileWizardPanel
{
public:
    GenerateTilesWizardPopoverUI();
};

// The strip effect's wizard panel, 253 x 520: the collage's with "Center Pull"
// in place of "Photo Shift", an "Edge Curl" row and the photo-style list
// (rows, columns or rays) in place of the photo aspects; content 243 x 558.
class PhotoStripsTilesWizardPopoverUI : public TileWizardPanel
{
public:
    PhotoStripsTilesWizardPopoverUI();
};
