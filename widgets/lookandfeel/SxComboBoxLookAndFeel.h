#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The dark look of the kit's font combo box and its pop-up list.
// - The box: its background colour everywhere; while it and its ancestors are
//   enabled, an up and a down triangle in the arrow colour in the button
//   area; no outline, no button body. Its text box is a plain label, or with
//   font preview a label that shows its text in that text's own face
//   (SxFontFaceLabel); it sits at (1, 1, width + 3 - height, height - 2) in
//   the box's text colour.
// - The list: a flat background; an item inset by 1, highlighted with a fill,
//   drawn in the default font at 13 or, with font preview, in the installed
//   face of its name (15, else the default font at 14), never taller than
//   its height / 1.3; separators are two 1-pixel rows (0x33000000 above
//   0x66FFFFFF); scroll arrows are bare cyan triangles.
// - Bubbles: a rounded box pointing at its tip, white outline at alpha 0.8.
// Message thread only; the installed fonts are enumerated once per run.
class SxComboBoxLookAndFeel : public juce::LookAndFeel_V2
{
public:
    void drawBubble(juce::Graphics& g, juce::BubbleComponent& bubble, const juce::Point<float>& tip,
                    const juce::Rectangle<float>& body) override;

    void drawPopupMenuBackground(juce::Graphics& g, int width, int height) override;
    void drawPopupMenuItem(juce::Graphics& g, const juce::Rectangle<int>& area, bool isSeparator, bool isActive,
                           bool isHighlighted, bool isTicked, bool hasSubMenu, const juce::String& text,
                           const juce::String& shortcutKeyText, const juce::Drawable* icon,
                           const juce::Colour* textColour) override;
    juce::Font getPopupMenuFont() override;
    void drawPopupMenuUpDownArrow(juce::Graphics& g, int width, int height, bool isScrollUpArrow) override;
    void getIdealPopupMenuItemSize(const juce::String& text, bool isSeparator, int standardMenuItemHeight,
                                   int& idealWidth, int& idealHeight) override;

    void drawComboBox(juce::Graphics& g, int width, int height, bool isButtonDown, int buttonX, int buttonY,
                      int buttonW, int buttonH, juce::ComboBox& box) override;
    juce::Font getComboBoxFont(juce::ComboBox& box) override;
    juce::Label* createComboBoxTextBox(juce::ComboBox& box) override;
    // The colour of the box's text: the box's own text colour.
    virtual juce::Colour getComboBoxTextColour(juce::ComboBox& box);
    void positionComboBoxText(juce::ComboBox& box, juce::Label& label) override;

    // Items and the box's text in their own faces; off after construction.
    bool fontPreview = false;

private:
    juce::Font itemFont(const juce::String& text, int itemHeight);
};

// A label that shows its text in the installed face of that name at height
// 17, or in the default sans-serif face when the text is empty or names no
// installed face; it follows every change of its text, however made.
class SxFontFaceLabel : public juce::Label
{
public:
    static constexpr float faceHeight = 17.0f;

    SxFontFaceLabel();

    // Sets the face again from the current text.
    void applyFace();

protected:
    void textWasChanged() override;
};
