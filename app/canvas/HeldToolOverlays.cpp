/*
 * Runs a tool's paint calls once into two off-screen pictures and afterwards paints from those
 * without touching the tool. Both pictures come from one hold call and share one remembered view,
 * which each draw compares with the current one.
 */
#include "HeldToolOverlays.h"

#include <cmath>

namespace
{
    // A transparent picture of the view at `scale`, with what `paint` draws in view units.
    template <typename Paint>
    juce::Image drawnPicture(const HeldToolOverlays::View& view, float scale, Paint&& paint)
    {
        // Rounding up keeps a fractional last pixel: 101 view units at scale 1.5 give 151.5, so
        // 152 pixels.
        const int width = static_cast<int>(std::ceil(static_cast<float>(view.width) * scale));
        const int height = static_cast<int>(std::ceil(static_cast<float>(view.height) * scale));
        if (width <= 0 || height <= 0)
            return {};
        juce::Image picture(juce::Image::ARGB, width, height, true);
        juce::Graphics g(picture);
        g.addTransform(juce::AffineTransform::scale(scale));
        paint(g);
        return picture;
    }
} // namespace

void HeldToolOverlays::hold(CanvasTool* tool, const View& view, const SxBounds& imageBox, float scale)
{
    // Dropping the old pictures first means a null tool leaves the state held with nothing to
    // draw.
    release();
    held = true;
    drawnFor = view;
    if (tool == nullptr)
        return;
    under = drawnPicture(view, scale, [tool](juce::Graphics& g) { tool->paintUnderImage(g); });
    over = drawnPicture(view, scale, [tool, &imageBox](juce::Graphics& g) { tool->paintOverImage(g, imageBox); });
}

void HeldToolOverlays::release()
{
    held = false;
    under = {};
    over = {};
}

void HeldToolOverlays::drawUnder(juce::Graphics& g, const View& now) const
{
    draw(g, under, now);
}

void HeldToolOverlays::drawOver(juce::Graphics& g, const View& now) const
{
    draw(g, over, now);
}

void HeldToolOverlays::draw(juce::Graphics& g, const juce::Image& picture, const View& now) const
{
    // The comparison is exact, so even a tiny scroll or zoom change suppresses the picture.
    if (!held || !picture.isValid() || !(now == drawnFor))
        return;
    const juce::Graphics::ScopedSaveState state(g);
    g.setImageResamplingQuality(juce::Graphics::lowResamplingQuality);
    // Stretching to the view's size in view units undoes the scale used in hold.
    g.drawImage(picture, juce::Rectangle<float>(0.0f, 0.0f, static_cast<float>(now.width),
                                                static_cast<float>(now.height)));
}
