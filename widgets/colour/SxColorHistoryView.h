#pragma once

#include "SxColorHistoryButtons.h"
#include "SxComponent.h"
#include "SxPaletteActions.h"

class ColorHistoryAddon;

// What the colour-history views share: the strip of 27 history buttons from
// `stripOrigin` (added first, so they are the view's first children), "+"
// ("addColorButton") and "−" ("removeColorButton", disabled at first) where
// the view asks for them, and the palette actions over the same history. The
// view listens to every one of these buttons (buttonClicked) and shows the
// history in update. Message thread only.
class SxColorHistoryView : public SxComponent, public juce::Button::Listener
{
public:
    ~SxColorHistoryView() override;

    // The history becomes `colors` (and is saved); the view shows them.
    virtual void setColors(juce::Array<PackedColor> colors);
    // SxPaletteActions::openPaletteList and savePalette on this view's history.
    virtual void openPaletteList();
    virtual void savePalette(const juce::String& name);

    const SxColorHistoryButtons& getStrip() const { return strip; }
    juce::Button& getRemoveButton() const { return *removeButton; }
    SxPaletteActions& getPaletteActions() { return actions; }

protected:
    SxColorHistoryView(const juce::String& componentName, ColorHistoryAddon& history, juce::Point<int> stripOrigin);

    // Adds "+" at (2, top) and "−" at (34, top), each 28 x 22.
    void addEditButtons(int top);

    ColorHistoryAddon& history;
    SxColorHistoryButtons strip;
    juce::Button* removeButton = nullptr;
    SxPaletteActions actions;

    JUCE_DECLARE_NON_COPYABLE(SxColorHistoryView)
};
