#pragma once

#include "PackedColor.h"
#include "SxBounds.h"
#include "SxFunItem.h"

#include <juce_gui_basics/juce_gui_basics.h>

class SegmentController;
class SxColorPicker;
class SxComboBox;
class SxThreeImageButton;

// A speech bubble: a sticker whose text the user types in its editor and which
// is drawn into the bubble picture at the largest size that fits the text box
// (sx::fitBubbleText) in the chosen installed font, colour and alignment.
//
// - New: alignment centred, black text, a random installed font and one of
//   the eight greetings ("Aha!", "Yes!", "Huh?", "Hey", "Hi", "Whats Up?",
//   "Cool Beans", "Sup?"), both drawn from the system random source.
// - Saved after the sticker's keys: "currentSelectedFont", "alignmentMode",
//   "text", "textColorRed", "textColorGreen", "textColorBlue",
//   "textColorAlpha". Loading keeps the font index inside the installed
//   list, the alignment in 0..2, colour bytes in 0..255 and at most
//   maximumTextLength characters of text.
// - The editor (340 x 330): a text editor that drops line breaks, the font
//   list, a colour chip, a button inserting today's date as
//   month-day-year, and left, centred and right segments. Every change draws
//   the bubble again and asks the host to re-render the item's box.
// - Without a picture nothing is drawn (no rendered picture); without a text
//   box the picture is drawn without text.
// Message thread only.
class SxBubbleItem : public SxFunItem,
                     public juce::ComboBox::Listener,
                     public SxColorPickerCallback,
                     public SegmentControllerCallback,
                     public juce::TextEditor::Listener
{
public:
    static constexpr int maximumTextLength = 4096;
    static constexpr float editorFontHeight = 40.0f;

    SxBubbleItem();
    ~SxBubbleItem() override;

    // The sticker's copy, then alignment, text box, rendered picture, text,
    // font and colour; the editor shows the copied values.
    void copyFrom(const SxFunItem& other) override;
    std::unique_ptr<SxFunItem> createInstance() const override;

    void loadFrom(const SxPropertySet& set) override;
    void saveTo(SxPropertySet& set) const override;
    juce::String getTypeName() const override { return "BubbleItem"; }

    // The rendered bubble when there is one, else the bubble picture.
    SxImageRgbaBytes* getImage() const override;
    SxImageRgbaBytes* getRenderedImage() const { return renderedImage.get(); }

    // (200 s x aspect, 200 s), as the sticker's otherwise.
    juce::Point<float> getInitialSize() const override;
    juce::Point<int> getEditorSize() const override { return { 340, 330 }; }

    // Opens the editor beside the bubble (building it when needed) after
    // showing the alignment and drawing the bubble once.
    void editItem() override;
    // Draws the bubble again and asks the host to re-render its box.
    void renderBubble();
    // Shows the model, tells the owner editing ended and takes the panel off
    // the main component when it is there.
    void closeEditor();
    // The alignment row shows alignmentMode.
    void showAlignment();

    // The font size the last render drew its text at; 0 when it drew none.
    int getRenderedFontHeight() const { return renderedFontHeight; }

    void buttonClicked(juce::Button* button) override;
    void comboBoxChanged(juce::ComboBox* box) override;
    void colorChanged(juce::Component* sender, PackedColor color) override;
    void segmentChanged(int index, juce::Component* sender) override;
    void textEditorTextChanged(juce::TextEditor& editor) override;

    juce::TextEditor* getTextEditor() const { return textEditor; }
    SxComboBox& getFontComboBox() const { return *fontComboBox; }
    SxThreeImageButton* getDateButton() const { return dateButton; }
    SegmentController* getAlignmentSegments() const { return alignmentSegments; }

    int currentSelectedFont = 0;
    int alignmentMode = 1;
    PackedColor textColor = packColor(255, 0, 0, 0);
    juce::String text;
    SxBounds textArea;

protected:
    void buildEditor(SxComponent& content) override;

private:
    // The editor shows the model: colour, font, text.
    void refreshEditor();
    // The face of currentSelectedFont; the default font without installed fonts.
    juce::Font currentFont() const;
    void applyEditorFont();
    // Keeps the loaded values inside their ranges.
    void clampModel();

    SxRef<SxImageRgbaBytes> renderedImage;
    int renderedFontHeight = 0;

    std::unique_ptr<SxComboBox> fontComboBox;
    juce::TextEditor* textEditor = nullptr;         // in the editor panel
    SxColorPicker* colorPicker = nullptr;           // in the editor panel
    SxThreeImageButton* dateButton = nullptr;       // in the editor panel
    SegmentController* alignmentSegments = nullptr; // in the editor panel

    JUCE_DECLARE_NON_COPYABLE(SxBubbleItem)
};
