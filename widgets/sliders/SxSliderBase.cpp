/*
 * Keeps a JUCE slider in step with the variables bound to it, and draws it in the kit's style. A
 * user change runs through JUCE into valueChanged, which writes the bound variables; update goes
 * the other way and stays silent, so reading a variable back never writes it. The look-and-feel is
 * one shared object that sliders only point to. It paints the track before the thumb and makes the
 * value box, which passes Return on to its slider, and the slider then tells the return listeners.
 */
#include "SxSliderBase.h"

#include "SxComponentTree.h"
#include "SxHiddenMouseDown.h"
#include "SxKitImages.h"

#include <juce_gui_extra/juce_gui_extra.h>

#include <algorithm>
#include <cmath>

namespace
{
    const juce::Colour filledTrack(79, 195, 212), restTrack(168, 173, 176);
    const juce::Colour filledTrackDisabled(28, 112, 131), restTrackDisabled(115, 120, 122);

    // Two-value and three-value styles count as horizontal here, so they get the horizontal track
    // although drawLinearSliderThumb draws no thumb for them.
    bool isHorizontalStyle(juce::Slider::SliderStyle style)
    {
        return style == juce::Slider::LinearHorizontal || style == juce::Slider::LinearBar ||
               style == juce::Slider::TwoValueHorizontal || style == juce::Slider::ThreeValueHorizontal;
    }

    bool isBarStyle(juce::Slider::SliderStyle style)
    {
        return style == juce::Slider::LinearBar || style == juce::Slider::LinearBarVertical;
    }

    // Both gradient stops hold the same colour, so the area comes out in one flat tone. The
    // gradient stays set as the current fill of g after the call.
    void fillFlat(juce::Graphics& g, juce::Colour colour, juce::Rectangle<float> area, float corner)
    {
        g.setGradientFill(
            juce::ColourGradient(colour, area.getX(), area.getY(), colour, area.getX(), area.getBottom(), false));
        g.fillRoundedRectangle(area, corner);
    }
} // namespace

SxSliderBase::SxSliderBase(const juce::String& componentName) : kitLookAndFeel(&getSharedSliderLookAndFeel())
{
    setName(componentName);
    // Set before the style, because JUCE asks the current look-and-feel for the value box whenever
    // the slider rebuilds its parts.
    setLookAndFeel(kitLookAndFeel);
    setSliderStyle(LinearHorizontal);
    // With the wheel off, JUCE hands wheel moves to the parent, so scrolling a list of rows does
    // not alter the values under the pointer.
    setScrollWheelEnabled(false);
}

SxSliderBase::~SxSliderBase()
{
    // The shared look-and-feel outlives this slider, so the slider lets go of it before its own
    // base classes are torn down.
    setLookAndFeel(nullptr);
}

void SxSliderBase::valueChanged()
{
    const double value = getValue();
    if (boundFloat != nullptr)
        *boundFloat = static_cast<float>(value);
    // Truncation and clamping come before the cast, since converting an out-of-range double to a
    // byte is undefined in C++. For example 200.9 gives 200, -3 gives 0 and 300 gives 255.
    if (boundByte != nullptr)
        *boundByte = static_cast<std::uint8_t>(std::clamp(std::trunc(value), 0.0, 255.0));
}

// setValue fits the number to the slider's range and step, but without a notification valueChanged
// does not run. A variable outside the range therefore keeps its own value while the slider shows
// the nearest one it allows.
void SxSliderBase::update()
{
    if (boundFloat != nullptr)
        setValue(*boundFloat, juce::dontSendNotification);
    if (boundByte != nullptr)
        setValue(*boundByte, juce::dontSendNotification);
}

juce::String SxSliderBase::getTextFromValue(double value)
{
    // On a 0..1 range 0.5 shows as 50, and 0.125 becomes 12.5 and shows as 12, because nearbyint
    // rounds halves to even in the default rounding mode.
    const double shown = showsPercent() ? value * 100.0 : value;
    return juce::String(static_cast<juce::int64>(std::nearbyint(shown))) + getTextValueSuffix();
}

// Reverses getTextFromValue up to its rounding, and must use the same percent test or typed
// numbers would be off by a factor of 100. On a 0..1 range "+ 25" loses the sign and the space,
// reads 25 and returns 0.25.
double SxSliderBase::getValueFromText(const juce::String& text)
{
    auto t = text.trimStart();
    const auto suffix = getTextValueSuffix();
    if (suffix.isNotEmpty() && t.endsWith(suffix))
        t = t.dropLastCharacters(suffix.length());
    while (t.startsWithChar('+'))
        t = t.substring(1).trimStart();
    // The comma is let through but does not act as a decimal point: getDoubleValue stops at it, so
    // "1,5" reads as 1.
    const double number = t.initialSectionContainingOnly("0123456789.,-").getDoubleValue();
    return showsPercent() ? number / 100.0 : number;
}

void SxSliderBase::mouseDown(const juce::MouseEvent& e)
{
    // JUCE treats an Alt-click as a reset to the double-click value when that feature is on. Alt
    // must be the only modifier held, so Alt with Shift still counts as the start of a drag.
    const bool resetClick =
        isDoubleClickReturnEnabled() && e.mods.withoutMouseButtons() == juce::ModifierKeys::altModifier;
    // These tests pick out the presses that start a drag. A disabled slider, an empty range, a
    // popup-menu click or a reset click starts none, so the ancestors' listeners still hear of
    // those.
    if (isEnabled() && getMaximum() > getMinimum() && !e.mods.isPopupMenu() && !resetClick)
        sx::hideMouseDownFromListeners(e);
    juce::Slider::mouseDown(e);
}

bool SxSliderBase::hitTest(int x, int y)
{
    return sx::takesMouseClicks(*this) && juce::Slider::hitTest(x, y);
}

void SxSliderBase::setEnabledWithLook(bool enabled)
{
    if (&getLookAndFeel() != kitLookAndFeel)
        setLookAndFeel(kitLookAndFeel);
    setEnabled(enabled);
}

void SxSliderBase::textBoxReturnKeyPressed()
{
    // A listener may delete this slider. The checker notices that and callChecked stops before it
    // calls the next listener.
    juce::Component::BailOutChecker checker(this);
    returnListeners.callChecked(checker, [this](SxSliderReturnListener& l) { l.sliderTextBoxReturnKeyPressed(this); });
}

SxSliderLookAndFeel::SxSliderLookAndFeel()
{
    setColour(0, juce::Colour(0xff202020));
    setColour(juce::ColourSelector::backgroundColourId, juce::Colour(0xff202020));
    setColour(juce::ColourSelector::labelTextColourId, juce::Colours::white);
}

void SxSliderLookAndFeel::drawLinearSlider(juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                                           float minSliderPos, float maxSliderPos, juce::Slider::SliderStyle style,
                                           juce::Slider& slider)
{
    g.fillAll(slider.findColour(juce::Slider::backgroundColourId));
    // Bar styles have no separate track or thumb: the block from x to sliderPos is the whole
    // picture, so the method returns early. Saturation is scaled by 0.9 when enabled and by 0.45
    // when disabled.
    if (isBarStyle(style))
    {
        const bool enabled = slider.isEnabled();
        const auto thumb = slider.findColour(juce::Slider::thumbColourId);
        auto base = thumb.withMultipliedSaturation(enabled ? 1.0f : 0.5f).withMultipliedSaturation(0.9f);
        if (enabled && (slider.isMouseOverOrDragging() || slider.isMouseButtonDown()))
            base = base.contrasting(0.2f);
        g.setColour(base);
        g.fillRect(juce::Rectangle<float>(static_cast<float>(x), static_cast<float>(y), sliderPos - x,
                                          static_cast<float>(height)));
        return;
    }
    drawLinearSliderBackground(g, x, y, width, height, sliderPos, minSliderPos, maxSliderPos, style, slider);
    drawLinearSliderThumb(g, x, y, width, height, sliderPos, minSliderPos, maxSliderPos, style, slider);
}

void SxSliderLookAndFeel::drawLinearSliderBackground(juce::Graphics& g, int x, int y, int width, int height,
                                                     float sliderPos, float, float, juce::Slider::SliderStyle style,
                                                     juce::Slider& slider)
{
    const float r = static_cast<float>(getSliderThumbRadius(slider) - 2);
    const bool enabled = slider.isEnabled();
    const auto track = slider.findColour(juce::Slider::trackColourId);
    const auto filled = track.overlaidWith(enabled ? filledTrack : filledTrackDisabled);
    const auto rest = track.overlaidWith(enabled ? restTrack : restTrackDisabled);

    if (isHorizontalStyle(style))
    {
        // The band is 2 high and its lower edge lies on the centre line: with y 0 and height 34 it
        // covers 15 to 17.
        const float iy = static_cast<float>(y) + static_cast<float>(height) * 0.5f - 2.0f;
        // The filled colour goes down first over the full length and the rest colour is painted
        // over it from just right of the thumb, so swapping the two calls would hide the rest
        // part.
        fillFlat(g, filled, { static_cast<float>(x) - r / 2.0f, iy, static_cast<float>(width) + r, 2.0f }, 1.0f);
        fillFlat(g, rest, { sliderPos + r / 2.0f, iy, static_cast<float>(x + width) + r / 2.0f - sliderPos, 2.0f },
                 1.0f);
        return;
    }
    // Other styles get a single filled strip, r wide and centred, that runs r / 2 past both ends
    // and does not depend on sliderPos.
    fillFlat(g, filled,
             { static_cast<float>(x) + static_cast<float>(width) * 0.5f - r / 2.0f, static_cast<float>(y) - r / 2.0f, r,
               static_cast<float>(height) + r },
             2.0f);
}

void SxSliderLookAndFeel::drawLinearSliderThumb(juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                                                float, float, juce::Slider::SliderStyle style, juce::Slider& slider)
{
    juce::Point<float> centre;
    if (style == juce::Slider::LinearHorizontal)
        centre = { sliderPos, static_cast<float>(y) + static_cast<float>(height) * 0.5f };
    else if (style == juce::Slider::LinearVertical)
        centre = { static_cast<float>(x) + static_cast<float>(width) * 0.5f, sliderPos };
    else
        return;

    const juce::Image thumb = SxKitImages::get().getUIImage("ui_slider_thumb_phone");
    if (!thumb.isValid())
        return;
    // Half the drawn height, as the picture is drawn at half size: 40 pixels high gives h = 10 and
    // a thumb 20 high. The same h shifts it sideways, so it sits centred when the picture is
    // square.
    const float h = static_cast<float>(thumb.getHeight()) / 2.0f * 0.5f;
    g.setOpacity(slider.isEnabled() ? 1.0f : 0.5f);
    g.drawImage(thumb, static_cast<int>(centre.x - h), static_cast<int>(centre.y - h), thumb.getWidth() / 2,
                thumb.getHeight() / 2, 0, 0, thumb.getWidth(), thumb.getHeight());
}

juce::Label* SxSliderLookAndFeel::createSliderTextBox(juce::Slider& slider)
{
    // The slider that asked for the box takes ownership of it, as JUCE does with any box made
    // here.
    auto* box = new SxSliderLabelComp(slider);
    const bool bar = isBarStyle(slider.getSliderStyle());
    box->setJustificationType(juce::Justification::centred);
    box->setKeyboardType(juce::TextInputTarget::decimalKeyboard);
    box->setFont(juce::Font(11.0f));
    box->setColour(juce::Label::textColourId, slider.findColour(juce::Slider::textBoxTextColourId));
    // In a bar style the box lies over the bar, so its background is clear and the bar shows
    // through; while editing, the background is 0.7 opaque to keep the typed text readable.
    box->setColour(juce::Label::backgroundColourId,
                   bar ? juce::Colours::transparentBlack : slider.findColour(juce::Slider::textBoxBackgroundColourId));
    box->setColour(juce::Label::outlineColourId, slider.findColour(juce::Slider::textBoxOutlineColourId));
    box->setColour(juce::TextEditor::textColourId, slider.findColour(juce::Slider::textBoxTextColourId));
    box->setColour(juce::TextEditor::backgroundColourId,
                   slider.findColour(juce::Slider::textBoxBackgroundColourId).withAlpha(bar ? 0.7f : 1.0f));
    box->setColour(juce::TextEditor::outlineColourId, slider.findColour(juce::Slider::textBoxOutlineColourId));
    box->setColour(juce::TextEditor::highlightColourId, slider.findColour(juce::Slider::textBoxHighlightColourId));
    return box;
}

int SxSliderLookAndFeel::getSliderPopupPlacement(juce::Slider&)
{
    return juce::BubbleComponent::above | juce::BubbleComponent::below | juce::BubbleComponent::left |
           juce::BubbleComponent::right;
}

SxSliderLookAndFeel& getSharedSliderLookAndFeel()
{
    static SxSliderLookAndFeel shared;
    return shared;
}

SxSliderLabelComp::SxSliderLabelComp(juce::Slider& owner) : slider(&owner)
{
}

void SxSliderLabelComp::textEditorReturnKeyPressed(juce::TextEditor& editor)
{
    juce::Component::BailOutChecker checker(this);
    // The stock handling commits the text, so the slider has its new value before the return
    // listeners hear of the key. It also closes the editor and can run listeners that delete this
    // box, so neither may be touched until the checker has been asked.
    juce::Label::textEditorReturnKeyPressed(editor);
    if (checker.shouldBailOut())
        return;
    // The cast gives null when the slider is gone or is not a kit slider, and Return then has no
    // further effect.
    if (auto* kitSlider = dynamic_cast<SxSliderBase*>(slider.getComponent()))
        kitSlider->textBoxReturnKeyPressed();
}
