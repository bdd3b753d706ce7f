/*
 * Keeps a text model (font index, alignment, colour, string) beside the sticker's picture and
 * turns both into one rendered picture. Editor callbacks change the model first and then call
 * renderBubble, which redraws from the plain picture and asks the host to refresh the item's box.
 * refreshEditor goes the other way and pushes the model into the controls that exist. The base
 * builds the panel through buildEditor, so the control pointers stay null until then, while the
 * font list exists from construction.
 */
#include "SxBubbleItem.h"

#include "SeededRandom.h"
#include "SegmentController.h"
#include "SxAppHost.h"
#include "SxBubbleText.h"
#include "SxColorPicker.h"
#include "SxComboBox.h"
#include "SxImageComponent.h"
#include "SxInstalledFonts.h"
#include "SxKitImages.h"
#include "SxPackedColour.h"
#include "SxPanelComponent.h"
#include "SxPropertySet.h"
#include "SxThreeImageButton.h"

namespace
{
    const char* const greetings[] = { "Aha!", "Yes!", "Huh?", "Hey", "Hi", "Whats Up?", "Cool Beans", "Sup?" };
    constexpr int greetingCount = static_cast<int>(sizeof(greetings) / sizeof(greetings[0]));

    const juce::Colour captionColour(250, 250, 250);

    // A caption of the editor: 12 high, light, left-justified, not clickable.
    juce::Label* makeCaption(const juce::String& name, const juce::String& text, juce::Rectangle<int> bounds)
    {
        auto* label = new juce::Label(name, text);
        label->setFont(juce::Font(12.0f));
        label->setColour(juce::Label::textColourId, captionColour);
        label->setJustificationType(juce::Justification::centredLeft);
        label->setInterceptsMouseClicks(false, false);
        label->setBounds(bounds);
        return label;
    }

    // A picture from the UI table shown centred in `bounds`, not clickable.
    SxImageComponent* makePicture(const juce::String& imageName, juce::Rectangle<int> bounds)
    {
        auto* picture = new SxImageComponent(imageName);
        picture->setImage(SxKitImages::get().getUIImage(imageName), juce::RectanglePlacement::stretchToFit);
        picture->setInterceptsMouseClicks(false, false);
        picture->setBounds(bounds);
        return picture;
    }

    int clampedInt(const SxPropertySet& set, const juce::String& key, int fallback, int low, int high)
    {
        return juce::jlimit(low, juce::jmax(low, high), set.getIntValue(key, fallback));
    }

    // Clamping before the cast stops wrap-around: 300 becomes 255, not 44, and a missing key gives
    // 0.
    uint8_t colourByte(const SxPropertySet& set, const juce::String& key)
    {
        return static_cast<uint8_t>(clampedInt(set, key, 0, 0, 255));
    }
} // namespace

SxBubbleItem::SxBubbleItem() : fontComboBox(std::make_unique<SxComboBox>("textFontComboBox"))
{
    const auto& fonts = sx::installedFonts();
    if (!fonts.isEmpty())
        currentSelectedFont = randomIndex(systemRandomFloat(), fonts.size() - 1);

    // Ids are the font index plus 1 because a JUCE combo box reserves id 0 for no selection.
    for (int i = 0; i < fonts.size(); ++i)
        fontComboBox->addItem(fonts.getReference(i).getTypefaceName(), i + 1);
    fontComboBox->setSelectedId(currentSelectedFont + 1, juce::dontSendNotification);

    text = greetings[randomIndex(systemRandomFloat(), greetingCount)];
}

SxBubbleItem::~SxBubbleItem()
{
    // Runs while this class's members still exist. The font list dies with them, before the base
    // lets go of the panel, and JUCE then takes it out of its parent by itself.
    closeCallOutSilently();
    if (textEditor != nullptr)
        textEditor->removeListener(this);
    fontComboBox->removeListener(this);
}

std::unique_ptr<SxFunItem> SxBubbleItem::createInstance() const
{
    return std::make_unique<SxBubbleItem>();
}

void SxBubbleItem::copyFrom(const SxFunItem& other)
{
    SxFunItem::copyFrom(other);
    // The base copy may already have built the editor from the old values, hence the refresh at
    // the end. Another kind of sticker leaves the bubble fields as they are.
    if (const auto* bubble = dynamic_cast<const SxBubbleItem*>(&other))
    {
        alignmentMode = bubble->alignmentMode;
        textArea = bubble->textArea;
        renderedImage = bubble->renderedImage ? SxRef<SxImageRgbaBytes>::adopt(bubble->renderedImage->clone())
                                              : SxRef<SxImageRgbaBytes>();
        renderedFontHeight = bubble->renderedFontHeight;
        text = bubble->text;
        currentSelectedFont = bubble->currentSelectedFont;
        textColor = bubble->textColor;
        clampModel();
    }
    refreshEditor();
}

void SxBubbleItem::loadFrom(const SxPropertySet& set)
{
    SxFunItem::loadFrom(set);
    // Missing keys load as font 0, left alignment and a transparent black, not as a new bubble's
    // defaults; missing text keeps the current string.
    currentSelectedFont = set.getIntValue("currentSelectedFont", 0);
    alignmentMode = set.getIntValue("alignmentMode", 0);
    text = set.getValue("text", text);
    textColor = packColor(colourByte(set, "textColorAlpha"), colourByte(set, "textColorRed"),
                          colourByte(set, "textColorGreen"), colourByte(set, "textColorBlue"));
    clampModel();
    refreshEditor();
    update();
}

void SxBubbleItem::clampModel()
{
    // Without installed fonts the upper limit would be -1; jmax makes it 0, and currentFont then
    // falls back to the default font.
    currentSelectedFont = juce::jlimit(0, juce::jmax(0, sx::installedFonts().size() - 1), currentSelectedFont);
    alignmentMode = juce::jlimit(0, 2, alignmentMode);
    if (text.length() > maximumTextLength)
        text = text.substring(0, maximumTextLength);
}

void SxBubbleItem::saveTo(SxPropertySet& set) const
{
    SxFunItem::saveTo(set);
    set.setInt("currentSelectedFont", currentSelectedFont);
    set.setInt("alignmentMode", alignmentMode);
    set.setString("text", text);
    set.setInt("textColorRed", redOf(textColor));
    set.setInt("textColorGreen", greenOf(textColor));
    set.setInt("textColorBlue", blueOf(textColor));
    set.setInt("textColorAlpha", alphaOf(textColor));
}

SxImageRgbaBytes* SxBubbleItem::getImage() const
{
    return renderedImage ? renderedImage.get() : SxFunItem::getImage();
}

juce::Point<float> SxBubbleItem::getInitialSize() const
{
    // Raises the base height of 150 to 200 and keeps the aspect: at detail scale 1 a 2:1 picture
    // goes from 300 x 150 to 400 x 200.
    return SxFunItem::getInitialSize() * (200.0f / 150.0f);
}

juce::Font SxBubbleItem::currentFont() const
{
    const auto& fonts = sx::installedFonts();
    return juce::isPositiveAndBelow(currentSelectedFont, fonts.size()) ? fonts.getReference(currentSelectedFont)
                                                                       : juce::Font();
}

// Called by createEditorPanel while no editor exists. With a title bar the content area is 320 x
// 286 (340 - 20 by 330 - 44), and the fixed bounds below fit inside it.
void SxBubbleItem::buildEditor(SxComponent& content)
{
    textEditor = new juce::TextEditor("SxBubbleItemTextEditor");
    textEditor->setMultiLine(true, true);
    textEditor->setTextToShowWhenEmpty("Bubble Text....", juce::Colour(105, 105, 105));
    textEditor->setInputRestrictions(maximumTextLength);
    textEditor->setBounds(8, 10, 304, 176);
    textEditor->addListener(this);
    content.addAndMakeVisible(textEditor);

    content.addAndMakeVisible(makePicture("text-bar", { 0, 194, 320, 44 }));
    content.addAndMakeVisible(makeCaption("textFontLabel", "Text Font : ", { 5, 245, 72, 17 }));

    fontComboBox->setBounds(74, 240, 240, 26);
    fontComboBox->addListener(this);
    content.addAndMakeVisible(*fontComboBox);

    content.addAndMakeVisible(makeCaption("SxLabelColorPickerLabel", "Text Color : ", { 5, 205, 80, 17 }));

    colorPicker = new SxColorPicker("SxBubbleItemColorPicker", juce::Colours::white, juce::Colours::white);
    colorPicker->setBounds(74, 201, 26, 25);
    colorPicker->callback = this;
    content.addAndMakeVisible(colorPicker);

    dateButton = new SxThreeImageButton("SxBubbleItemDateButton", {});
    dateButton->setBounds(134, 201, 59, 25);
    dateButton->addListener(this);
    content.addAndMakeVisible(dateButton);
    dateButton->addAndMakeVisible(makePicture(
        "butn_calender", juce::Rectangle<int>(25, 20).withCentre(dateButton->getLocalBounds().getCentre())));

    alignmentSegments = new SegmentController();
    alignmentSegments->setName("componentSegController");
    content.addAndMakeVisible(alignmentSegments);
    alignmentSegments->setBounds(223, 200, 95, 27);
    alignmentSegments->callback = this;
    for (int i = 0; i < 3; ++i)
        alignmentSegments->addSegment(" ");
    alignmentSegments->buildButtons();
    const char* const icons[] = { "align_left", "align_center", "align_right" };
    const float iconCentres[] = { 0.16f, 0.48f, 0.82f };
    for (int i = 0; i < 3; ++i)
    {
        // The segments carry blank captions, so the icons are laid over them by hand: centres x =
        // 238, 269 and 301, y = 214. Clicks pass through the pictures to the segments.
        const juce::Point<int> centre(223 + juce::roundToInt(95.0f * iconCentres[i]),
                                      200 + juce::roundToInt(27.0f * 0.52f));
        content.addAndMakeVisible(makePicture(icons[i], juce::Rectangle<int>(16, 16).withCentre(centre)));
    }

    // Filling the new text editor with a non-empty text counts as a change, so the listener added
    // above gets a message and the bubble is rendered when it arrives.
    refreshEditor();
}

void SxBubbleItem::refreshEditor()
{
    if (colorPicker != nullptr)
    {
        colorPicker->setColor(textColor);
        colorPicker->repaint();
    }
    // Silent, because a notification would run comboBoxChanged and render again.
    fontComboBox->setSelectedId(currentSelectedFont + 1, juce::dontSendNotification);
    if (textEditor != nullptr)
    {
        // JUCE skips setText when the text is unchanged, which ends the cycle with
        // textEditorTextChanged: typing a line break inside "ab" stores "ab", this writes it back,
        // and the message that follows finds nothing left to change.
        textEditor->setText(text, true);
        applyEditorFont();
    }
}

void SxBubbleItem::applyEditorFont()
{
    if (textEditor != nullptr)
        textEditor->applyFontToAllText(currentFont().withHeight(editorFontHeight));
}

void SxBubbleItem::showAlignment()
{
    if (alignmentSegments != nullptr)
        alignmentSegments->selectSegment(alignmentMode);
}

void SxBubbleItem::editItem()
{
    createEditorPanel();
    showAlignment();
    if (!renderedImage)
        renderBubble();
    update();
    openCallOut();
}

void SxBubbleItem::renderBubble()
{
    // Dropped first, so that without a picture getImage falls back to the base and the reported
    // font height is 0.
    renderedImage = {};
    renderedFontHeight = 0;
    auto* picture = SxFunItem::getImage();
    if (picture == nullptr || picture->isEmpty())
        return;

    juce::Image source;
    picture->toImage(source);
    juce::Image canvas(juce::Image::ARGB, picture->width, picture->height, true, juce::SoftwareImageType());
    {
        // The block ends the Graphics before the canvas is read below, so all drawing has reached
        // the pixels.
        juce::Graphics g(canvas);
        g.drawImageAt(source, 0, 0);
        // The canvas has the picture's pixel size, so textArea counts in picture pixels,
        // independent of the item's size on screen.
        auto fitted = sx::fitBubbleText(currentFont(), text, sx::bubbleTextBox(textArea), alignmentMode);
        if (fitted.fontHeight > 0)
        {
            // The text is drawn opaque; the stored alpha has no effect on the render.
            g.setColour(sx::toColour(textColor).withAlpha(1.0f));
            fitted.glyphs.draw(g);
            renderedFontHeight = fitted.fontHeight;
        }
    }
    renderedImage = SxRef<SxImageRgbaBytes>::adopt(new SxImageRgbaBytes(canvas));

    if (auto* host = SxAppHost::getInstance())
        host->renderPreviewRegion(getBounds().toIntRectangle());
}

void SxBubbleItem::closeEditor()
{
    update();
    refreshEditor();
    editingEnded();
    auto* panel = getEditorPanel();
    auto* host = SxAppHost::getInstance();
    auto* main = host != nullptr ? host->getMainComponent() : nullptr;
    if (panel != nullptr && main != nullptr && panel->getParentComponent() == main)
        main->removeChildComponent(panel);
}

void SxBubbleItem::buttonClicked(juce::Button* button)
{
    if (button == nullptr)
        return;

    if (button == dateButton && textEditor != nullptr)
    {
        const auto today = juce::Time::getCurrentTime();
        // JUCE counts months from 0, hence the + 1: January prints as 1, without padding. The
        // insertion raises a text change, which stores and renders the text.
        textEditor->insertTextAtCaret(
            juce::String::formatted("%d-%d-%d", today.getMonth() + 1, today.getDayOfMonth(), today.getYear()));
        textEditor->repaint();
    }
    else if (button->getName() == "sxQelborFunCloseButton")
    {
        closeEditor();
    }
}

void SxBubbleItem::comboBoxChanged(juce::ComboBox* box)
{
    if (box != fontComboBox.get())
        return;
    // No selection gives id 0 and so index -1, which clampModel turns into 0 before the font is
    // looked up.
    currentSelectedFont = box->getSelectedId() - 1;
    clampModel();
    applyEditorFont();
    renderBubble();
}

void SxBubbleItem::colorChanged(juce::Component*, PackedColor color)
{
    if (color == textColor)
        return;
    textColor = color;
    refreshEditor();
    renderBubble();
}

void SxBubbleItem::segmentChanged(int index, juce::Component* sender)
{
    if (sender == alignmentSegments)
        alignmentMode = juce::jlimit(0, 2, index);
    renderBubble();
}

void SxBubbleItem::textEditorTextChanged(juce::TextEditor& editor)
{
    // Stored before rendering and written back last, so that the editor loses the line breaks the
    // model dropped.
    text = editor.getText().removeCharacters("\r\n");
    renderBubble();
    update();
    refreshEditor();
}
