#include "SxSegmentButtons.h"

#include "SxComponent.h"
#include "SxKitImages.h"

namespace
{
    // Rows lower than this paint the "small" pictures, others the "phone" ones.
    constexpr int phoneHeight = 27;
    constexpr int sliceWidth = 6;
    constexpr float dimmedOpacity = 0.4f;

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
    deleteChildrenLastFirst(*this);
}

void SxSegmentButton::paintSlices(juce::Graphics& g, bool isButtonDown, const juce::String& kind, bool fullWhenSelected)
{
    const juce::String set = getHeight() < phoneHeight ? "small" : "phone";
    const bool active = isButtonDown || selected;
    // The first segment's active pictures are spelled with a hyphen.
    const juce::String activeSuffix = kind == "L" ? "-active" : "_active";
    const juce::String stem = "seg_" + set + "_";
    auto& images = SxKitImages::get();
    const juce::Image centre = images.getUIImage(stem + (active ? "center_active" : "center"));
    const juce::Image left = images.getUIImage(stem + kind + "_left" + (active ? activeSuffix : ""));
    const juce::Image right = images.getUIImage(stem + kind + "_right" + (active ? activeSuffix : ""));

    const bool dimmed = owner != nullptr && !owner->isEnabled() && !(fullWhenSelected && selected);
    g.setOpacity(dimmed ? dimmedOpacity : 1.0f);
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

    auto* label = new juce::Label("SxSegmentButtonsLabel", text);
    label->setFont(juce::Font(fontHeight, juce::Font::plain));
    label->setColour(juce::Label::textColourId, juce::Colour(250, 250, 250));
    label->setJustificationType(juce::Justification::centred);
    label->setInterceptsMouseClicks(false, false);
    label->setSize(width - 5, 23);
    button->addAndMakeVisible(label);
    label->setCentreRelative(0.5f, 0.5f);
    return button;
}
