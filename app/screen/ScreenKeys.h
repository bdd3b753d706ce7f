#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The main component's keys: Tab shows or hides the Adjust column and the
// style browser, the space bar switches to the pan tool while it is held, and
// the rest goes to the panel of the tool mode, then to the selected layer, then
// to the current tool. Nothing is
// handled while a modal component is active (a render's busy overlay is one),
// save the space bar's release, which always ends its pan. During a render
// neither the layer nor the tool hears a key press, and only the tool hears a
// key go up (which ends its burst of nudges). Message thread only.
class ScreenKeys
{
public:
    // What the keys ask of the main component.
    class Target
    {
    public:
        virtual ~Target() = default;

        virtual bool hasImageOnCanvas() = 0;
        virtual bool isToolbarEnabled() = 0;
        virtual bool isInToolMode() = 0;
        virtual bool isRenderInProgress() = 0;

        virtual bool isStyleBrowserHidden() = 0;
        virtual bool isColumnHidden() = 0;
        // As clicks on the style browser's arrows and the column's arrows.
        virtual void showStyleBrowser() = 0;
        virtual void hideStyleBrowser() = 0;
        virtual void showColumn() = 0;
        virtual void hideColumn() = 0;

        // The selected layer's key handling; false when there is no such
        // layer or it did not handle the key.
        virtual bool layerKeyPressed(const juce::KeyPress& key) = 0;
        virtual bool layerKeyStateChanged(bool isKeyDown) = 0;
        // The current tool's, when it is selected; false without one.
        virtual bool toolKeyPressed(const juce::KeyPress& key) = 0;
        virtual bool toolKeyStateChanged(bool isKeyDown) = 0;
        // The panel that put the window into its tool mode (a wizard's
        // slide-in); false outside the tool mode or when it did not handle the key.
        virtual bool toolModeOwnerKeyPressed(const juce::KeyPress& key) = 0;

        // Makes the pan tool current, remembering the tool before it; false
        // when the pan tool is current already.
        virtual bool beginSpacePan() = 0;
        // Makes the remembered tool current again; false without one.
        virtual bool endSpacePan() = 0;
    };

    explicit ScreenKeys(Target& target) : target(target) {}

    bool keyPressed(const juce::KeyPress& key);
    bool keyStateChanged(bool isKeyDown);
    // What Tab and the Hide Panels command do: shows both panels when both are
    // hidden, else hides the shown ones. Tab does it only while the toolbar
    // group is on; the command always.
    void togglePanels();

private:
    Target& target;
    bool spacePanActive = false;
};
