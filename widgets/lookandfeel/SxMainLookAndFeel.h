#pragma once

#include "SxMenuLookAndFeel.h"

#include <juce_gui_basics/juce_gui_basics.h>

// The look-and-feel of the application's main component, and the process
// default while the program has windows, so that everything without a look of
// its own (menus, the menu bar, tooltip windows, call-out boxes on the main
// window, desktop bubbles) draws through it and a blocked click beeps only as
// the host allows. It keeps the framework's colours. Beside the shared menu
// look's scroll arrows and menu-bar items (here in the pop-up menu's colour
// ids) it draws its own pop-up menu background and items and menu-bar
// background, plays the alert sound and sizes and draws tooltips. Holds no
// state. Message thread only.
class SxMainLookAndFeel : public SxMenuLookAndFeel
{
public:
    SxMainLookAndFeel() = default;

    // Beeps (through beep) only while the installed host allows it.
    void playAlertSound() override;

    void drawPopupMenuBackground(juce::Graphics& g, int width, int height) override;
    void drawPopupMenuItem(juce::Graphics& g, const juce::Rectangle<int>& area, bool isSeparator, bool isActive,
                           bool isHighlighted, bool isTicked, bool hasSubMenu, const juce::String& text,
                           const juce::String& shortcutKeyText, const juce::Drawable* icon,
                           const juce::Colour* textColour) override;
    void drawMenuBarBackground(juce::Graphics& g, int width, int height, bool isMouseOverBar,
                               juce::MenuBarComponent& menuBar) override;

    // The laid-out tip plus 8 pixels each way, beside the pointer as the base
    // places it, kept inside parentArea.
    juce::Rectangle<int> getTooltipBounds(const juce::String& tipText, juce::Point<int> screenPos,
                                          juce::Rectangle<int> parentArea) override;
    // White bold text on (66, 66, 66) inside a 1-pixel white frame.
    void drawTooltip(juce::Graphics& g, const juce::String& text, int width, int height) override;

    // The tip as both tooltip operations lay it out: bold 13, left-aligned,
    // balanced lines at most 300 pixels wide.
    static juce::TextLayout layoutTooltip(const juce::String& text, juce::Colour colour);

    // Framework combo boxes under this look show their text in
    // getComboBoxTextColour, not in their own text colour; the text being
    // typed into an editable box keeps the box's colour.
    void positionComboBoxText(juce::ComboBox& box, juce::Label& label) override;
    // Opaque black for every box.
    virtual juce::Colour getComboBoxTextColour(juce::ComboBox& box);

protected:
    // The desktop's bell (sx::ringDesktopBell); the framework's own alert
    // sound would only write a byte to standard output.
    virtual void beep();
};

// Holds one SxMainLookAndFeel as the process default while it lives: the
// shell's application object and the window-test runner keep one from before
// the first window until after the last. The default is cleared before the
// look-and-feel is deleted. One at a time.
class SxMainLookAndFeelScope
{
public:
    SxMainLookAndFeelScope();
    ~SxMainLookAndFeelScope();

    SxMainLookAndFeel& get() { return *lookAndFeel; }

private:
    std::unique_ptr<SxMainLookAndFeel> lookAndFeel;

    JUCE_DECLARE_NON_COPYABLE(SxMainLookAndFeelScope)
};

// The main screen's splitter bar: it paints the shell's bar picture
// ("tab_breaker_bar_gradient", stretched) with its grip ("tab_breaker_bar_dot",
// 6 x 6 at the top centre), and a move re-lays out `owner` (not owned), not the
// bar's parent.
class GenericAppComponentStretchableLayoutResizerBar : public juce::StretchableLayoutResizerBar
{
public:
    GenericAppComponentStretchableLayoutResizerBar(juce::StretchableLayoutManager* layout, int itemIndex,
                                                   bool isVerticalBar, juce::Component* owner);
    ~GenericAppComponentStretchableLayoutResizerBar() override = default;

    void paint(juce::Graphics& g) override;
    void hasBeenMoved() override;

private:
    juce::Component* owner;
};
