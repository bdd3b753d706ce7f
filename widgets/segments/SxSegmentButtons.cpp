/*
 * Makes the segments of a row and paints them. makeSegmentButton picks the button class from the
 * segment's place and gives it a caption child; each class's paintButton hands its letter to
 * paintSlices, which puts the picture names together and draws a centre between two end slices.
 * Button and caption paint separately, so each asks SxSegmentClickSwitch for itself whether the
 * row is dimmed, through the owner pointer that both receive.
 */
#include "SxSegmentButtons.h"

#include "SxComponent.h"
#include "SxKitImages.h"
#include "SxSegmentClickSwitch.h"

namespace
{
    // Rows lower than this paint the "small" pictures, others the "phone" ones.
    constexpr int phoneHeight = 27;
    constexpr int sliceWidth = 6;
    constexpr float dimmedOpacity = 0.4f;

    // A segment's caption: half strength while the row's segments are dimmed,
    // whatever the row's own enabled flag says.
    class SegmentCaption : public juce::Label
    {
    public:
        SegmentCaption(const juce::String& text, const juce::Component* segmentRow)
            : juce::Label("SxSegmentButtonsLabel", text), row(segmentRow)
        {
        }

        // Replaces the label's own painting altogether, so a background or outline colour set on
        // the label would not show.
        void paint(juce::Graphics& g) override
        {
            const bool dimmed = row != nullptr && SxSegmentClickSwitch::rowIsDimmed(*row);
            g.setColour(findColour(textColourId).withMultipliedAlpha(dimmed ? 0.5f : 1.0f));
            g.setFont(getFont());
            const juce::Rectangle<int> area = getBorderSize().subtractedFrom(getLocalBounds());
            // As many lines as fit, but at least one: a 23 px label less its 1 px borders leaves
            // 21, and 21 / 12 gives one line of a 12 px font.
            g.drawFittedText(getText(), area, getJustificationType(),
                             juce::jmax(1, static_cast<int>(static_cast<float>(area.getHeight()) / getFont().getHeight())),
                             getMinimumHorizontalScale());
        }

    private:
        const juce::Component* row;
    };

    // Draws nothing for a picture that is not valid or an area without size, such as the centre of
    // a button 12 px wide or less.
    void drawWhole(juce::Graphics& g, const juce::Image& image, juce::Rectangle<int> area)
    {
        if (image.isValid() && !area.isEmpty())
            g.drawImage(image, area.getX(), area.getY(), area.getWidth(), area.getHeight(), 0, 0, image.getWidth(),
                        image.getHeight());
    }
} // namespace

SxSegmentButton::SxSegmentButton(const juce::String& name) : juce::Button(name)
{
    setName(name);
    repaint();
}

SxSegmentButton::~SxSegmentButton()
{
    // The caption was made with new, and juce::Component does not delete its children.
    deleteChildrenLastFirst(*this);
}

void SxSegmentButton::paintSlices(juce::Graphics& g, bool isButtonDown, const juce::String& kind, bool fullWhenSelected)
{
    const juce::String set = getHeight() < phoneHeight ? "small" : "phone";
    const bool active = isButtonDown || selected;
    // The first segment's active pictures are spelled with a hyphen.
    const juce::String activeSuffix = kind == "L" ? "-active" : "_active";
    // A selected first segment 26 px high uses seg_small_center_active, seg_small_L_left-active
    // and seg_small_L_right-active.
    const juce::String stem = "seg_" + set + "_";
    auto& images = SxKitImages::get();
    const juce::Image centre = images.getUIImage(stem + (active ? "center_active" : "center"));
    const juce::Image left = images.getUIImage(stem + kind + "_left" + (active ? activeSuffix : ""));
    const juce::Image right = images.getUIImage(stem + kind + "_right" + (active ? activeSuffix : ""));

    // Covers the slices only; the caption of a selected last segment still dims, as it makes its
    // own check.
    const bool dimmed = owner != nullptr && SxSegmentClickSwitch::rowIsDimmed(*owner) && !(fullWhenSelected && selected);
    g.setOpacity(dimmed ? dimmedOpacity : 1.0f);
    // The ends keep 6 px each and the centre stretches over the rest, 38 px in a 50 px button.
    drawWhole(g, centre, { sliceWidth, 0, getWidth() - 2 * sliceWidth, getHeight() });
    drawWhole(g, left, { 0, 0, sliceWidth, getHeight() });
    drawWhole(g, right, { getWidth() - sliceWidth, 0, sliceWidth, getHeight() });
}

void SxSegmentLeftButton::paintButton(juce::Graphics& g, bool, bool isButtonDown)
{
    paintSlices(g, isButtonDown, "L", false);
}

void SxSegmentCenterButton::paintButton(juce::Graphics& g, bool, bool isButtonDown)
{
    paintSlices(g, isButtonDown, "C", false);
}

void SxSegmentRightButton::paintButton(juce::Graphics& g, bool, bool isButtonDown)
{
    paintSlices(g, isButtonDown, "R", true);
}

std::unique_ptr<SxSegmentButton> sx::makeSegmentButton(int index, int count, juce::Component* owner,
                                                       const juce::String& text, float fontHeight, int width,
                                                       int height)
{
    const juce::String name(index);
    std::unique_ptr<SxSegmentButton> button;
    if (index == 0)
        button = std::make_unique<SxSegmentLeftButton>(name);
    else if (index == count - 1)
        button = std::make_unique<SxSegmentRightButton>(name);
    else
        button = std::make_unique<SxSegmentCenterButton>(name);
    button->owner = owner;
    button->setSize(width, height);

    auto* label = new SegmentCaption(text, owner);
    label->setFont(juce::Font(fontHeight, juce::Font::plain));
    label->setColour(juce::Label::textColourId, juce::Colour(250, 250, 250));
    label->setJustificationType(juce::Justification::centred);
    label->setInterceptsMouseClicks(false, false);
    label->setSize(width - 5, 23);
    button->addAndMakeVisible(label);
    // Works from the parent's size, so the button has to be sized and the label added to it before
    // this.
    label->setCentreRelative(0.5f, 0.5f);
    return button;
}
