/*
 * Draws three pictures side by side, the centre filling what the two caps leave free.
 */
#include "HorizontalTileComponent.h"

namespace
{
    void drawWhole(juce::Graphics& g, const juce::Image& image, int x, int width, int height)
    {
        if (image.isValid())
            g.drawImage(image, x, 0, width, height, 0, 0, image.getWidth(), image.getHeight());
    }

    int halfWidth(const juce::Image& image)
    {
        return image.isValid() ? static_cast<int>(image.getWidth() * 0.5) : 0;
    }
} // namespace

HorizontalTileComponent::HorizontalTileComponent(const juce::Image& left, const juce::Image& centre,
                                                 const juce::Image& right)
    : leftImage(left), centreImage(centre), rightImage(right)
{
}

void HorizontalTileComponent::paint(juce::Graphics& g)
{
    g.setImageResamplingQuality(juce::Graphics::mediumResamplingQuality);
    // Caps 20 and 30 pixels wide in a component 100 wide give l = 10 and r = 15, so the centre
    // covers 10 to 85. A missing cap counts as 0, and the centre then reaches that edge.
    const int l = halfWidth(leftImage);
    const int r = halfWidth(rightImage);
    drawWhole(g, leftImage, 0, l, getHeight());
    drawWhole(g, centreImage, l, getWidth() - r - l, getHeight());
    drawWhole(g, rightImage, getWidth() - r, r, getHeight());
}
