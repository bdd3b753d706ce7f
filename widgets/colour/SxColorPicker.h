#pragma once

#include "SxCallbacks.h"
#include "SxColorSelector.h"
#include "SxComponent.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class SxCallOutBox;
class SxDialogPanelComponent;

// The kit's colour chip: a small button painted in its colour and bound to a
// PackedColor of its owner. A click opens the chip's one SxColorSelector
// beside it in an SxCallOutBox (or, in panel mode, in a "Select Color" panel
// with a Done button) and returns at once; the box or panel stays until it is
// dismissed (a release outside the box, Escape) or Done is clicked.
// - What the selector announces (release in the square or hue strip, end of a
//   slider drag) becomes the chip's colour, is written into the bound variable
//   and then reported to the callback as colorChanged (this, colour). Without
//   alpha shown both the variable and the report get alpha 255.
// - setColor and update show a colour and tell nobody.
// - While not active, clicks, announcements and setColor are ignored and the
//   chip paints dim grey.
// - The picker may be destroyed at any time, also by its owner inside
//   colorChanged: an open box or panel closes without a report, and box,
//   panel and selector are deleted after the current message.
// - Needs the installed SxAppHost (modal state, main window, main component).
class SxColorPicker : public juce::Button,
                      public SxUpdateComponent,
                      public juce::ChangeListener,
                      public juce::Button::Listener,
                      public SxControlChangedCallback,
                      public juce::KeyListener
{
public:
    SxColorPicker(const juce::String& componentName, const juce::Colour& colour, const juce::Colour& borderColour);
    ~SxColorPicker() override;

    // Only while active: shows the colour (alpha kept only while alpha shows).
    void setColor(PackedColor color);
    // The selector's current colour.
    PackedColor getColor() const;
    // Shows or hides the selector's alpha slider; with it the chip honours
    // alpha (a transparent colour paints as a 2-pixel checkerboard).
    virtual void setAlphaShown(bool shown);
    bool isAlphaShown() const { return alphaShown; }

    // setColor with the bound variable, when one is bound.
    void update() override;

    // The kit's rule: the mouse passes over a disabled or transparent chip.
    bool hitTest(int x, int y) override;

    void buttonClicked(juce::Button* button) override;
    void changeListenerCallback(juce::ChangeBroadcaster* source) override;
    // The call-out box holding the selector or panel was dismissed.
    void controlChanged(juce::Component* sender) override;
    // Escape without shift, control or alt acts as the Done button.
    bool keyPressed(const juce::KeyPress& key, juce::Component* originatingComponent) override;
    using juce::Button::keyPressed;

    juce::Colour getChipColour() const { return colour; }
    SxColorSelector& getSelector() const { return *selector; }
    // The open box and panel (null when none); for the owner's and tests' eyes.
    SxCallOutBox* getCallOutBox() const { return callOutBox; }
    SxDialogPanelComponent* getPanel() const { return panel; }
    juce::Button* getDoneButton() const { return doneButton; }

    // Not owned; set by the owner after construction (may stay null).
    SxColorPickerCallback* callback = nullptr;
    PackedColor* boundColor = nullptr;
    bool active = true;
    // Open a "Select Color" panel with a Done button instead of the bare
    // selector.
    bool panelMode = false;
    // A click first reports the chip's colour.
    bool pickOnClick = false;
    // Report every announced change.
    bool reportChanges = true;
    // Report the colour once the box has closed.
    bool reportOnClose = false;

protected:
    void paintButton(juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    // What an inactive chip paints: dim grey (105, 105, 105).
    static juce::Colour inactiveColour() { return juce::Colour(105, 105, 105); }

    // The selector's colour packed, with alpha 255 unless `keepAlpha`.
    PackedColor selectorColor(bool keepAlpha) const;
    void report(PackedColor color);

    // Whether reports carry the colour's alpha (else 255): while alpha shows.
    virtual bool reportsAlpha() const { return alphaShown; }
    // Opens the panel of panel mode: in a box beside the chip on an
    // application wider than 320, else over the application with the key focus.
    virtual void openPanel();
    // Opens the selector alone in a box beside the chip, modal; the box
    // reports its dismissal to controlChanged.
    void openSelectorInCallOut();
    // Builds the "Select Color" panel (w x h) with the selector placed by
    // `selectorBounds` and a Done button captioned `doneText`, centred at
    // (0.5, doneCentreY) of the panel or, when doneCentreY is negative, 36
    // above the bottom. Added to the main component unless `forCallOut`.
    void buildPanel(int w, int h, const juce::String& selectorBounds, const juce::String& doneText, float doneCentreY,
                    float labelCentreY, bool forCallOut);
    // Takes the selector out of the panel and lets the box and the panel go.
    void closeBoxAndPanel();

    juce::Colour colour;
    const juce::Colour borderColour;
    bool alphaShown = false;
    std::unique_ptr<SxColorSelector> selector;
    SxCallOutBox* callOutBox = nullptr;
    SxDialogPanelComponent* panel = nullptr;
    juce::Button* doneButton = nullptr;
    bool panelInCallOut = false;

private:
    void doneClicked();

    JUCE_DECLARE_NON_COPYABLE(SxColorPicker)
};

// The painting parts that colour chips and colour buttons share.
namespace sx
{
    // The 2 x 2 white-and-black checkerboard of a transparent chip, from
    // (-1, -1) over the whole component.
    void fillChipCheckerBoard(juce::Graphics& g, const juce::Component& chip);
    // Pressed: (0.2, 0.2, 0.2) at alpha 0.35; else hovered: white at 0.35.
    void drawChipOverlay(juce::Graphics& g, bool highlighted, bool down);
    // A black line inset by one pixel, then `outer` on the outer edge.
    void drawChipFrame(juce::Graphics& g, const juce::Component& chip, juce::Colour outer);
} // namespace sx
