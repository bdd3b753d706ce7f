/*
 * Keeps three things in step: an owner's colour reached through a pointer, the recent-colour
 * history, and the widgets that show both. Input from the chip, the strip or a palette first
 * writes the colour or the history, then update() redraws from them, and tellOwner() reports last,
 * so the owner reads finished state. Add, remove and reset only ask the history; its callback,
 * colorHistoryChanged, does the redraw and the report. The selection ring is a separate overlay
 * moved over a strip button rather than drawn by it.
 */
#include "SxLabelColorPickerWithColorHistory.h"

#include "ColorHistoryAddon.h"
#include "SxCallOutBox.h"
#include "SxColorPicker.h"
#include "SxColorPickerRows.h"
#include "SxOkCancelAlert.h"
#include "SxPackedColour.h"
#include "SxRoundRectangleButton.h"

namespace
{
    const juce::String paletteCaption = "Color Palette : ";
    const juce::Colour ringColour(81, 196, 212);
    constexpr int pickerButtonsTop = 118;

    // A 2-px turquoise frame around the picked history button.
    struct SelectionRing : public SxComponent
    {
        // The ring lies on top of a history button, so clicks must pass through it or a ringed
        // button could not be pressed again.
        SelectionRing() : SxComponent("selectionRing") { setInterceptsMouseClicks(false, false); }
        void paint(juce::Graphics& g) override
        {
            g.setColour(ringColour);
            g.drawRect(getLocalBounds(), 2);
        }
    };

    // A turquoise dot that fades in when a palette is chosen.
    struct PaletteIndicator : public SxComponent
    {
        PaletteIndicator() : SxComponent("paletteIndicator") { setInterceptsMouseClicks(false, false); }
        void paint(juce::Graphics& g) override
        {
            g.setColour(ringColour);
            g.fillEllipse(getLocalBounds().toFloat());
        }
    };
} // namespace

// boundColor is read in the initialiser list and used until destruction, so it must not be null
// and must outlive this component.
SxLabelColorPickerWithColorHistory::SxLabelColorPickerWithColorHistory(const juce::String& componentName,
                                                                       const juce::String& labelText,
                                                                       PackedColor* boundColor,
                                                                       ColorHistoryAddon& colorHistory)
    : SxColorHistoryView(componentName, colorHistory, { 2, 30 }),
      colorChip(new SxColorPicker("colorChip", sx::toColour(*boundColor), juce::Colours::white)), color(boundColor)
{
    setSize(preferredWidth, preferredHeight);
    auto* caption = new juce::Label("colorLabel", labelText);
    caption->setFont(juce::Font(12.0f));
    caption->setColour(juce::Label::textColourId, juce::Colour(250, 250, 250));
    caption->setBounds(0, 0, 190, 23);
    caption->setInterceptsMouseClicks(false, false);
    addAndMakeVisible(caption);

    colorChip->callback = this;
    colorChip->getSelector().delegate = this;
    colorChip->setBounds(preferredWidth - 30, 0, 23, 23);
    addAndMakeVisible(colorChip);

    addEditButtons(pickerButtonsTop);
    sx::addHistoryTextButton(*this, *this, "loadButton", "Load", { 66, pickerButtonsTop, 50, 22 });
    sx::addHistoryTextButton(*this, *this, "saveButton", "Save", { 120, pickerButtonsTop, 50, 22 });
    sx::addHistoryTextButton(*this, *this, "resetToolButton", "Reset", { 174, pickerButtonsTop, 56, 22 });

    paletteLabel = new juce::Label("paletteLabel", paletteCaption);
    paletteLabel->setFont(juce::Font(12.0f));
    paletteLabel->setColour(juce::Label::textColourId, juce::Colour(250, 250, 250));
    paletteLabel->setBounds(2, 142, 220, 16);
    paletteLabel->setInterceptsMouseClicks(false, false);
    addAndMakeVisible(paletteLabel);

    paletteIndicator = new PaletteIndicator();
    paletteIndicator->setBounds(preferredWidth - 16, 145, 10, 10);
    paletteIndicator->setAlpha(0.0f);
    addAndMakeVisible(paletteIndicator);

    selectionRing = new SelectionRing();
    // With the one-pixel shift in ringButton, half of the 2-pixel frame lies outside the button
    // and half over its edge.
    selectionRing->setSize(SxColorHistoryButtons::side + 2, SxColorHistoryButtons::side + 2);
    selectionRing->setAlpha(0.0f);
    addAndMakeVisible(selectionRing);

    // The history already holds the palette's colours when this runs, so update() shows them. The
    // ring goes because it marked a place in the previous list. The bound colour stays as it was.
    actions.onChosen = [this](const juce::String& name)
    {
        hideRing();
        // Back to transparent first, so a second choice fades in again instead of starting from a
        // dot already shown.
        paletteIndicator->setAlpha(0.0f);
        animator.fadeIn(paletteIndicator, 600);
        showPaletteName(name);
        update();
        tellOwner();
    };
    // The label names a palette only once the pair is written: after Cancel at the overwrite
    // question, or a write that failed, the strip does not hold that palette, and naming it
    // would report a save that did not happen.
    actions.onSaved = [this](const juce::String& name)
    {
        showPaletteName(name);
        tellOwner();
    };
    // Registered last, followed by the first update(), which needs the chip and the palette label
    // to exist.
    history.callback = this;
    update();
}

SxLabelColorPickerWithColorHistory::~SxLabelColorPickerWithColorHistory()
{
    // Another object may have taken the history's single callback slot since; clearing it
    // unconditionally would cut that one off.
    if (history.callback == this)
        history.callback = nullptr;
    // The question's answer handler captures this, so it must not run after destruction.
    if (resetQuestion != nullptr)
        resetQuestion->forget();
    deleteChildrenLastFirst(*this);
}

// Only reads the bound colour and the history and never reports, so callers write their change
// before it and call tellOwner() after it.
void SxLabelColorPickerWithColorHistory::update()
{
    colorChip->setColor(*color);
    colorChip->repaint();
    const auto colors = history.getColors();
    strip.show(colors, true);
    // A fully transparent entry counts as empty: alphas 0, 0 and 255 show the label, while 0, 0
    // and 0 hide it.
    paletteLabel->setVisible(std::any_of(colors.begin(), colors.end(), [](PackedColor c) { return alphaOf(c) != 0; }));
    repaint();
}

void SxLabelColorPickerWithColorHistory::buttonClicked(juce::Button* button)
{
    const auto& name = button->getName();
    if (const int index = SxColorHistoryButtons::indexOf(*button); index >= 0)
    {
        const auto colors = history.getColors();
        // The list can be shorter than the strip, so the index is checked before the entry is
        // read.
        if (index >= colors.size() || alphaOf(colors[index]) == 0)
            return;
        *color = colors[index];
        ringButton(index);
        removeButton->setEnabled(true);
        update();
        tellOwner();
    }
    else if (name == "addColorButton")
    {
        // No update() or tellOwner() here: the history answers with colorHistoryChanged, which
        // does both.
        history.addColor(*color);
        ringButton(0);
        removeButton->setEnabled(true);
    }
    else if (name == "removeColorButton")
    {
        // Removal goes by the bound colour's value, not by the ringed index. Entries may move
        // afterwards, so the ring is hidden rather than left on a different colour.
        history.removeColor(*color);
        hideRing();
        removeButton->setEnabled(false);
    }
    else if (name == "loadButton")
        openPaletteList();
    else if (name == "saveButton")
        actions.askForName();
    else if (name == "resetToolButton" && resetQuestion == nullptr)
    {
        // The pointer clears itself when the alert is deleted, so Reset does nothing while a
        // question exists and can ask again afterwards.
        resetQuestion = sx::askOkCancel("Reset Color Palettes?", "This will clear your current color palette selection",
                                        [this](bool ok)
                                        {
                                            if (!ok)
                                                return;
                                            hideRing();
                                            history.reset();
                                        });
    }
}

void SxLabelColorPickerWithColorHistory::colorChanged(juce::Component*, PackedColor newColor)
{
    if (newColor == *color)
        return;
    *color = newColor;
    // A colour from the chip was not picked from the strip, so no button is marked and there is
    // nothing to remove.
    hideRing();
    removeButton->setEnabled(false);
    update();
    tellOwner();
}

void SxLabelColorPickerWithColorHistory::colorHistoryChanged(juce::Array<PackedColor> colors, bool changed)
{
    // Stored before update(), which reads the list back from the history.
    history.setColors(std::move(colors));
    // An edited list no longer matches the palette named in the label. With changed false the
    // strip is redrawn, but the name stays and the owner hears nothing.
    if (changed)
        showPaletteName({});
    update();
    if (changed)
        tellOwner();
}

void SxLabelColorPickerWithColorHistory::colourSelectorReturnKeyPressed(SxColourSelectorBase*)
{
    // There is no box to dismiss when the chip's selector is not open in one.
    if (auto* box = colorChip->getCallOutBox())
        box->inputAttemptOnMouseUpWhenModal();
}

void SxLabelColorPickerWithColorHistory::tellOwner()
{
    if (callback != nullptr)
        callback->controlChanged(this);
}

void SxLabelColorPickerWithColorHistory::showPaletteName(const juce::String& name)
{
    // An empty name leaves just the caption.
    paletteLabel->setText(paletteCaption + name, juce::dontSendNotification);
}

void SxLabelColorPickerWithColorHistory::ringButton(int index)
{
    // A button at (40, 30) puts the ring at (39, 29).
    selectionRing->setTopLeftPosition(strip.get(index).getPosition() - juce::Point<int>(1, 1));
    selectionRing->setAlpha(1.0f);
    // Raised so the buttons do not cover it; false keeps keyboard focus where it is.
    selectionRing->toFront(false);
}

void SxLabelColorPickerWithColorHistory::hideRing()
{
    selectionRing->setAlpha(0.0f);
}
