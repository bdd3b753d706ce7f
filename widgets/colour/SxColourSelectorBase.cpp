/*
 * Shows and edits one colour as a saturation and brightness square, a hue strip, channel sliders,
 * a preview and optional swatches. The colour is held twice, as RGB with alpha and as separate
 * hue, saturation and brightness, so that the hue survives while the colour is grey or black.
 * Input from any part goes through a setter, which updates both forms and calls refresh to bring
 * the parts in line without notice. Listeners hear of a change when a mouse drag or click ends,
 * through refresh(true); setting the colour from code stays silent.
 */
#include "SxColourSelectorBase.h"

#include <juce_gui_extra/juce_gui_extra.h>

#include <utility>

namespace
{
    // The marker is centred on the inner area's edge at the extremes, so half of it has to fit
    // into the gap. A gap of 7 gives 14 and a gap of 10 gives 20; below 7 the size stays at 14.
    int markerSizeFor(int viewGap)
    {
        return juce::jmax(14, viewGap * 2);
    }
} // namespace

// The saturation (across) and brightness (down) square of the current hue.
class SxColourSelectorBase::ColourSpaceView : public juce::Component
{
public:
    ColourSpaceView(SxColourSelectorBase& selector, int viewGap) : owner(selector), gap(viewGap)
    {
        addAndMakeVisible(marker);
        setMouseCursor(juce::MouseCursor::CrosshairCursor);
    }

    void paint(juce::Graphics& g) override
    {
        // The image is kept between paints and rebuilt only after refresh or resized has cleared
        // it. It has half the view's width and height, a quarter of the pixels, and is stretched
        // when drawn.
        if (colours.isNull())
        {
            const int width = getWidth() / 2;
            const int height = getHeight() / 2;
            // A view this small leaves the image null, so the next paint tries again.
            if (width <= 0 || height <= 0)
                return;
            // The pixels need no clearing because the loops below write each of them.
            colours = juce::Image(juce::Image::RGB, width, height, false);
            juce::Image::BitmapData pixels(colours, juce::Image::BitmapData::writeOnly);
            for (int y = 0; y < height; ++y)
            {
                // Row 0 has full brightness and the last row 1 / height, so the image stops just
                // short of pure black.
                const float value = 1.0f - static_cast<float>(y) / static_cast<float>(height);
                for (int x = 0; x < width; ++x)
                    pixels.setPixelColour(
                        x, y, juce::Colour(owner.hue, static_cast<float>(x) / static_cast<float>(width), value, 1.0f));
            }
        }
        // Images are drawn with the context's current opacity, so it is set to full first.
        g.setOpacity(1.0f);
        g.drawImageTransformed(
            colours,
            juce::RectanglePlacement(juce::RectanglePlacement::stretchToFit)
                .getTransformToFit(colours.getBounds().toFloat(), getLocalBounds().reduced(gap).toFloat()),
            false);
    }

    // A press counts as a drag of no length, so a plain click picks a colour too.
    void mouseDown(const juce::MouseEvent& e) override { mouseDrag(e); }

    void mouseDrag(const juce::MouseEvent& e) override
    {
        // The gap is taken off both sides: in a view 153 wide with a gap of 7, x = 7 gives
        // saturation 0 and x = 146 gives 1. A drag may leave the view, and the owner clamps the
        // result.
        owner.setSaturationAndBrightness(static_cast<float>(e.x - gap) / static_cast<float>(getWidth() - gap * 2),
                                         1.0f -
                                             static_cast<float>(e.y - gap) / static_cast<float>(getHeight() - gap * 2));
    }

    // Announces the colour on release, even if the press did not change it.
    void mouseUp(const juce::MouseEvent&) override { owner.refresh(true); }

    void refresh()
    {
        // The image depends on the hue alone. A change of saturation or brightness only moves the
        // marker and keeps the image.
        if (shownHue != owner.hue)
        {
            shownHue = owner.hue;
            colours = {};
            repaint();
        }
        placeMarker();
    }

    void resized() override
    {
        colours = {};
        placeMarker();
    }

private:
    struct Marker : public juce::Component
    {
        // Clicks pass through to the view below, so a drag can start on the marker.
        Marker() { setInterceptsMouseClicks(false, false); }

        void paint(juce::Graphics& g) override
        {
            // A dark ring around a light one keeps the marker visible on both bright and dark
            // colours.
            g.setColour(juce::Colour::greyLevel(0.1f));
            g.drawEllipse(1.0f, 1.0f, static_cast<float>(getWidth()) - 2.0f, static_cast<float>(getHeight()) - 2.0f,
                          1.0f);
            g.setColour(juce::Colour::greyLevel(0.9f));
            g.drawEllipse(2.0f, 2.0f, static_cast<float>(getWidth()) - 4.0f, static_cast<float>(getHeight()) - 4.0f,
                          1.0f);
        }
    };

    void placeMarker()
    {
        const int size = markerSizeFor(gap);
        // The reverse of the mapping in mouseDrag: brightness counts from the bottom up, y from
        // the top down.
        marker.setBounds(
            juce::Rectangle<int>(size, size)
                .withCentre(getLocalBounds().reduced(gap).getRelativePoint(owner.saturation, 1.0f - owner.brightness)));
    }

    SxColourSelectorBase& owner;
    const int gap;
    float shownHue = 0.0f;
    juce::Image colours;
    Marker marker;
};

// The vertical hue gradient with its two-sided marker.
class SxColourSelectorBase::HueStrip : public juce::Component
{
public:
    HueStrip(SxColourSelectorBase& selector, int viewGap) : owner(selector), gap(viewGap) { addAndMakeVisible(marker); }

    void paint(juce::Graphics& g) override
    {
        juce::ColourGradient gradient;
        gradient.isRadial = false;
        gradient.point1.setXY(0.0f, static_cast<float>(gap));
        gradient.point2.setXY(0.0f, static_cast<float>(getHeight()));
        // Each stop's position is its own hue. The close spacing keeps the straight blends between
        // stops near the true hues.
        for (float i = 0.0f; i <= 1.0f; i += 0.02f)
            gradient.addColour(i, juce::Colour(i, 1.0f, 1.0f, 1.0f));
        g.setGradientFill(gradient);
        g.fillRect(getLocalBounds().reduced(gap));
    }

    void resized() override
    {
        marker.setBounds(juce::Rectangle<int>(getWidth(), markerSizeFor(gap))
                             .withCentre(getLocalBounds().reduced(gap).getRelativePoint(0.5f, owner.hue)));
    }

    void mouseDown(const juce::MouseEvent& e) override { mouseDrag(e); }

    void mouseDrag(const juce::MouseEvent& e) override
    {
        // In a strip 158 high with a gap of 7, y = 7 gives hue 0, y = 79 gives 0.5 and y = 151
        // gives 1.
        owner.setHue(static_cast<float>(e.y - gap) / static_cast<float>(getHeight() - gap * 2));
    }

    void mouseUp(const juce::MouseEvent&) override { owner.refresh(true); }

    // The gradient does not depend on the current colour, so placing the marker again is enough.
    void refresh() { resized(); }

private:
    struct Marker : public juce::Component
    {
        Marker() { setInterceptsMouseClicks(false, false); }

        void paint(juce::Graphics& g) override
        {
            const auto w = static_cast<float>(getWidth());
            const auto h = static_cast<float>(getHeight());
            juce::Path p;
            // The two tips stop at 30% and 70% of the width, leaving the hue between them
            // uncovered; at width 40 they sit at 12 and 28.
            p.addTriangle(1.0f, 1.0f, w * 0.3f, h * 0.5f, 1.0f, h - 1.0f);
            p.addTriangle(w - 1.0f, 1.0f, w * 0.7f, h * 0.5f, w - 1.0f, h - 1.0f);
            g.setColour(juce::Colours::white.withAlpha(0.75f));
            g.fillPath(p);
            g.setColour(juce::Colours::black.withAlpha(0.75f));
            g.strokePath(p, juce::PathStrokeType(1.2f));
        }
    };

    SxColourSelectorBase& owner;
    const int gap;
    Marker marker;
};

// The current colour over a checkerboard, with its hexadecimal text.
class SxColourSelectorBase::PreviewComponent : public juce::Component
{
public:
    explicit PreviewComponent(SxColourSelectorBase& selector) : owner(selector)
    {
        text.setFont(font);
        text.setJustificationType(juce::Justification::centred);
        text.setInterceptsMouseClicks(false, false);
        addAndMakeVisible(text);
    }

    void refresh()
    {
        const auto newColour = owner.getCurrentColour();
        const bool withAlpha = (owner.sections & showAlphaChannel) != 0;
        // The alpha flag is compared as well, because switching the section changes the text even
        // for the same colour: opaque red reads FF0000 without alpha and FFFF0000 with it.
        if (shown == newColour && shownWithAlpha == withAlpha)
            return;
        shown = newColour;
        shownWithAlpha = withAlpha;
        // The contrast is worked out against the colour as seen over white, so a nearly
        // transparent colour gets dark text.
        text.setColour(juce::Label::textColourId, juce::Colours::white.overlaidWith(shown).contrasting());
        text.setText(shown.toDisplayString(withAlpha), juce::dontSendNotification);
        // The label is sized to its text, so new text needs a new layout.
        resized();
        repaint();
    }

    void paint(juce::Graphics& g) override
    {
        // Both checker colours are blended with the shown colour. An opaque one covers them fully
        // and the pattern disappears.
        g.fillCheckerBoard(getLocalBounds().toFloat(), 10.0f, 10.0f, juce::Colour(0xffdddddd).overlaidWith(shown),
                           juce::Colours::white.overlaidWith(shown));
    }

    void resized() override
    {
        text.centreWithSize(font.getStringWidth(text.getText()) + 10, static_cast<int>(font.getHeight()) + 10);
    }

private:
    SxColourSelectorBase& owner;
    juce::Colour shown;
    bool shownWithAlpha = false;
    juce::Font font { 14.0f, juce::Font::bold };
    juce::Label text;
};

// One swatch: its colour over a checkerboard; a press offers to take it as the
// current colour or to store the current colour into it.
class SxColourSelectorBase::SwatchComponent : public juce::Component
{
public:
    SwatchComponent(SxColourSelectorBase& selector, int swatchIndex) : owner(selector), index(swatchIndex) {}

    void paint(juce::Graphics& g) override
    {
        const auto swatch = owner.getSwatchColour(index);
        g.fillCheckerBoard(getLocalBounds().toFloat(), 6.0f, 6.0f, juce::Colour(0xffdddddd).overlaidWith(swatch),
                           juce::Colours::white.overlaidWith(swatch));
    }

    void mouseDown(const juce::MouseEvent&) override
    {
        juce::PopupMenu menu;
        menu.addItem(1, "Use this swatch as the current colour");
        menu.addSeparator();
        menu.addItem(2, "Set this swatch to the current colour");
        // The menu answers later, and layOutSwatches may have deleted this swatch by then.
        juce::Component::SafePointer<SwatchComponent> self(this);
        menu.showMenuAsync(juce::PopupMenu::Options().withTargetComponent(this),
                           [self](int result)
                           {
                               if (self != nullptr)
                                   self->chosen(result);
                           });
    }

private:
    // A dismissed menu gives 0, which matches neither case and does nothing. Taking a swatch as
    // the current colour goes through the silent setter, so listeners are not told.
    void chosen(int result)
    {
        if (result == 1)
            owner.setCurrentColour(owner.getSwatchColour(index));
        else if (result == 2 && owner.getSwatchColour(index) != owner.getCurrentColour())
        {
            owner.setSwatchColour(index, owner.getCurrentColour());
            repaint();
        }
    }

    SxColourSelectorBase& owner;
    const int index;
};

SxColourSelectorBase::SxColourSelectorBase(int sectionsToShow, int edge, int viewGap, Layout partsLayout)
    : colour(juce::Colours::white), sections(sectionsToShow), edgeGap(edge), layout(partsLayout)
{
    // White gives hue 0, saturation 0 and brightness 1. The views read these values when they
    // place their markers.
    colour.getHSB(hue, saturation, brightness);

    preview = std::make_unique<PreviewComponent>(*this);
    // The parts are added hidden; setSections decides which of them show.
    addChildComponent(*preview);

    const char* names[] = { "red", "green", "blue", "alpha" };
    for (size_t i = 0; i < sliders.size(); ++i)
    {
        sliders[i] = std::make_unique<SxSliderBase>(names[i]);
        sliders[i]->setRange(0.0, 255.0, 1.0);
        sliders[i]->addListener(this);
        sliders[i]->addReturnListener(this);
        addChildComponent(*sliders[i]);
    }

    colourSpace = std::make_unique<ColourSpaceView>(*this, viewGap);
    hueStrip = std::make_unique<HueStrip>(*this, viewGap);
    addChildComponent(*colourSpace);
    addChildComponent(*hueStrip);

    // Needs the preview, sliders and both views to exist, since it uses them without a null check
    // and lays them out.
    setSections(sectionsToShow);
    refresh(false);
}

SxColourSelectorBase::~SxColourSelectorBase()
{
    for (auto& slider : sliders)
    {
        slider->removeListener(this);
        slider->removeReturnListener(this);
    }
}

// Without the alpha section the result is opaque, but the stored alpha is kept. A colour with
// alpha 0x80 reads 0xff while the section is off and 0x80 again once it is back on, unless a new
// colour was set meanwhile.
juce::Colour SxColourSelectorBase::getCurrentColour() const
{
    return (sections & showAlphaChannel) != 0 ? colour : colour.withAlpha(static_cast<juce::uint8>(0xff));
}

void SxColourSelectorBase::setCurrentColour(juce::Colour newColour)
{
    // Besides saving work, this protects the hue. A listener that sets the announced colour again
    // ends here; otherwise getHSB below would turn the hue of a grey back to 0 and the hue marker
    // would jump.
    if (newColour == colour)
        return;
    colour = (sections & showAlphaChannel) != 0 ? newColour : newColour.withAlpha(static_cast<juce::uint8>(0xff));
    colour.getHSB(hue, saturation, brightness);
    refresh(false);
}

void SxColourSelectorBase::setSections(int newSections)
{
    // Stored first, because the preview's text and the layout below both read it.
    sections = newSections;
    preview->setVisible((sections & showColourAtTop) != 0);
    const bool slidersShown = (sections & showSliders) != 0;
    for (size_t i = 0; i < 3; ++i)
        sliders[i]->setVisible(slidersShown);
    sliders[3]->setVisible(slidersShown && (sections & showAlphaChannel) != 0);
    colourSpace->setVisible((sections & showColourspace) != 0);
    hueStrip->setVisible((sections & showColourspace) != 0);
    preview->refresh();
    resized();
    repaint();
}

juce::Colour SxColourSelectorBase::getSwatchColour(int index) const
{
    juce::ignoreUnused(index);
    return juce::Colours::black;
}

juce::Component& SxColourSelectorBase::getColourSpace() const
{
    return *colourSpace;
}

juce::Component& SxColourSelectorBase::getHueStrip() const
{
    return *hueStrip;
}

juce::Rectangle<int> SxColourSelectorBase::getPreviewArea() const
{
    return preview->getBounds();
}

void SxColourSelectorBase::setHue(float newHue)
{
    newHue = juce::jlimit(0.0f, 1.0f, newHue);
    if (hue == newHue)
        return;
    // The hue is stored even when the colour comes out the same, as it does for white. Hue 1 gives
    // the same red as hue 0, but the stored value keeps the marker at the bottom of the strip.
    hue = newHue;
    colour = juce::Colour(hue, saturation, brightness, colour.getFloatAlpha());
    refresh(false);
}

void SxColourSelectorBase::setSaturationAndBrightness(float newSaturation, float newBrightness)
{
    newSaturation = juce::jlimit(0.0f, 1.0f, newSaturation);
    newBrightness = juce::jlimit(0.0f, 1.0f, newBrightness);
    if (saturation == newSaturation && brightness == newBrightness)
        return;
    saturation = newSaturation;
    brightness = newBrightness;
    // The colour is built from the stored parts and they are not read back from it, so dragging
    // down to black and up again returns to the same hue.
    colour = juce::Colour(hue, saturation, brightness, colour.getFloatAlpha());
    refresh(false);
}

void SxColourSelectorBase::refresh(bool notify)
{
    const juce::uint8 channels[] = { colour.getRed(), colour.getGreen(), colour.getBlue(), colour.getAlpha() };
    // Without dontSendNotification each slider would call sliderValueChanged, which rebuilds the
    // colour from sliders that are only partly updated.
    for (size_t i = 0; i < sliders.size(); ++i)
        sliders[i]->setValue(channels[i], juce::dontSendNotification);
    colourSpace->refresh();
    hueStrip->refresh();
    preview->refresh();
    // Change messages are delivered later on the message thread, so listeners run after this
    // method has returned and may receive several changes as one call.
    if (notify)
        sendChangeMessage();
}

void SxColourSelectorBase::paint(juce::Graphics& g)
{
    g.fillAll(findColour(juce::ColourSelector::backgroundColourId));
    if ((sections & showSliders) == 0)
        return;
    g.setColour(findColour(juce::ColourSelector::labelTextColourId));
    g.setFont(11.0f);
    // A label ends 8 pixels left of its slider, and the check skips the alpha label while that
    // slider is hidden.
    for (auto& slider : sliders)
        if (slider->isVisible())
            g.drawText(slider->getName() + ":", 0, slider->getY(), slider->getX() - 8, slider->getHeight(),
                       juce::Justification::centredRight, false);
}

// With the stacked layout at 300 x 300, a 4 pixel edge, preview, three sliders and no swatches:
// the top takes 38, the sliders 70, the square is 247 x 188 at (4, 38), the hue strip is 41 wide
// at x = 255, and the sliders start at y = 226, 23 apart.
void SxColourSelectorBase::resized()
{
    const int swatchesPerRow = 8;
    const int swatchHeight = 22;
    const int numSliders = (sections & showAlphaChannel) != 0 ? 4 : 3;
    const int numSwatches = getNumSwatches();

    // Adding 7 before dividing rounds up to full rows: 9 swatches need 2 rows, so 4 + 44 = 48
    // pixels with an edge of 4.
    const int swatchSpace = numSwatches > 0 ? edgeGap + swatchHeight * ((numSwatches + 7) / swatchesPerRow) : 0;
    // The caps of 30% of the height here and 20% for the preview leave room for the square in a
    // low component.
    const int sliderSpace =
        (sections & showSliders) != 0 ? juce::jmin(22 * numSliders + edgeGap, proportionOfHeight(0.3f)) : 0;
    const int topSpace =
        (sections & showColourAtTop) != 0 ? juce::jmin(30 + edgeGap * 2, proportionOfHeight(0.2f)) : edgeGap;

    preview->setBounds(edgeGap, edgeGap, getWidth() - edgeGap * 2, topSpace - edgeGap * 2);

    int y = topSpace;
    if ((sections & showColourspace) != 0 && layout == Layout::compact)
    {
        // The compact layout uses fixed pixels and replaces the preview bounds set above. At width
        // 240 the preview covers 0 to 30, the square 35 to 188 and the hue strip 200 to 240.
        constexpr int squareHeight = 158;
        colourSpace->setBounds(35, 0, 153, squareHeight);
        hueStrip->setBounds(getWidth() - 40, 0, 40, squareHeight);
        preview->setBounds(0, 7, 30, squareHeight - 14);
        y = getHeight() - edgeGap - sliderSpace - swatchSpace;
    }
    else if ((sections & showColourspace) != 0)
    {
        const int hueWidth = juce::jmin(50, proportionOfWidth(0.15f));
        colourSpace->setBounds(edgeGap, y, getWidth() - hueWidth - edgeGap - 4,
                               getHeight() - topSpace - sliderSpace - swatchSpace - edgeGap);
        hueStrip->setBounds(colourSpace->getRight() + 4, y, getWidth() - edgeGap - (colourSpace->getRight() + 4),
                            colourSpace->getHeight());
        // This is the bottom of the square. Without the colour space, y stays at topSpace and the
        // sliders follow the preview directly.
        y = getHeight() - sliderSpace - swatchSpace - edgeGap;
    }

    if ((sections & showSliders) != 0)
    {
        const int sliderHeight = juce::jmax(4, sliderSpace / numSliders);
        for (int i = 0; i < numSliders; ++i)
        {
            // The first 20% of the width stays free for the labels that paint draws.
            sliders[static_cast<size_t>(i)]->setBounds(proportionOfWidth(0.2f), y, proportionOfWidth(0.72f),
                                                       sliderHeight - 2);
            y += sliderHeight;
        }
    }

    layOutSwatches(y + edgeGap);
}

void SxColourSelectorBase::layOutSwatches(int y)
{
    const int numSwatches = getNumSwatches();
    if (numSwatches <= 0)
    {
        swatches.clear();
        return;
    }
    const int swatchesPerRow = 8, swatchHeight = 22, startX = 8, xGap = 4, yGap = 4;
    // At width 300 a cell is 284 / 8 = 35 wide, and the swatch inside it is 31 x 18.
    const int swatchWidth = (getWidth() - startX * 2) / swatchesPerRow;

    // Swatches are made again only when their number changes; a plain resize moves the existing
    // ones.
    if (static_cast<int>(swatches.size()) != numSwatches)
    {
        swatches.clear();
        for (int i = 0; i < numSwatches; ++i)
        {
            swatches.push_back(std::make_unique<SwatchComponent>(*this, i));
            addAndMakeVisible(*swatches.back());
        }
    }

    int x = startX;
    for (size_t i = 0; i < swatches.size(); ++i)
    {
        swatches[i]->setBounds(x + xGap / 2, y + yGap / 2, swatchWidth - xGap, swatchHeight - yGap);
        // Starts a new row after every eighth swatch, so index 8 is back at the left edge, 22
        // pixels lower.
        if ((i + 1) % swatchesPerRow == 0)
        {
            x = startX;
            y += swatchHeight;
        }
        else
        {
            x += swatchWidth;
        }
    }
}

// Builds the colour from all four sliders, whichever moved. The hidden alpha slider is read too,
// but setCurrentColour makes the colour opaque while the alpha section is off. Listeners are not
// told here; that waits for the end of the drag.
void SxColourSelectorBase::sliderValueChanged(juce::Slider*)
{
    setCurrentColour(juce::Colour(
        static_cast<juce::uint8>(sliders[0]->getValue()), static_cast<juce::uint8>(sliders[1]->getValue()),
        static_cast<juce::uint8>(sliders[2]->getValue()), static_cast<juce::uint8>(sliders[3]->getValue())));
}

void SxColourSelectorBase::sliderDragStarted(juce::Slider*)
{
    // The framework wraps a typed value in drag notifications too; only a drag
    // with a mouse button held counts.
    mouseDragging = juce::Desktop::getInstance().getNumDraggingMouseSources() > 0;
}

void SxColourSelectorBase::sliderDragEnded(juce::Slider*)
{
    // Reads and clears the flag in one step. A typed value leaves it false, so the colour changes
    // without an announcement.
    if (std::exchange(mouseDragging, false))
        refresh(true);
}

void SxColourSelectorBase::sliderTextBoxReturnKeyPressed(juce::Slider*)
{
    // The compact layout does not pass the return key on.
    if (delegate != nullptr && layout == Layout::stacked)
        delegate->colourSelectorReturnKeyPressed(this);
}
