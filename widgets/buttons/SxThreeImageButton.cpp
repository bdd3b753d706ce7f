/*
 * Keeps two sets of slices, normal and pressed, and lets each paint choose between them.
 * loadSlices fills both from the active look and the enablement, so whatever changes one of these
 * has to call it before repainting, while a change of selection needs only the repaint. The
 * caption is a child label and takes no part in the painting here.
 */
#include "SxThreeImageButton.h"

#include "SxButtonLabel.h"
#include "SxComponentTree.h"
#include "SxKitImages.h"

namespace
{
    void drawSlice(juce::Graphics& g, const juce::Image& slice, int x, int width, int height)
    {
        // The centre's width is 0 or less in a button at most 12 pixels wide, and such a slice is
        // skipped.
        if (slice.isValid() && width > 0 && height > 0)
            g.drawImage(slice, x, 0, width, height, 0, 0, slice.getWidth(), slice.getHeight());
    }
} // namespace

SxThreeImageButton::SxThreeImageButton(const juce::String& componentName, const juce::String& text)
    : juce::Button(componentName), labelText(text)
{
    loadSlices();
    label = sx::addButtonLabel(*this, labelText);
    repaint();
}

SxThreeImageButton::~SxThreeImageButton()
{
    deleteChildrenLastFirst(*this);
}

void SxThreeImageButton::setSelected(bool shouldBeSelected)
{
    selected = shouldBeSelected;
    repaint();
}

void SxThreeImageButton::setUsesActiveLook(bool useActiveLook)
{
    activeLook = useActiveLook;
    loadSlices();
    repaint();
}

void SxThreeImageButton::loadSlices()
{
    auto& images = SxKitImages::get();
    const Slices outline { images.getUIImage("Button_Cyan_Left"), images.getUIImage("Button_Cyan_Center"),
                           images.getUIImage("Button_Cyan_Right") };
    pressedSlices = { images.getUIImage("Button_Cyan_Left_Active"), images.getUIImage("Button_Cyan_Center_Active"),
                      images.getUIImage("Button_Cyan_Right_Active") };
    // pressedSlices must be filled before this line, because the active look takes its normal
    // slices from them. Copying a juce::Image shares its pixels, so this is cheap.
    normalSlices = activeLook && isEnabled() ? pressedSlices : outline;
}

bool SxThreeImageButton::hitTest(int x, int y)
{
    return sx::takesMouseClicks(*this) && juce::Button::hitTest(x, y);
}

void SxThreeImageButton::enablementChanged()
{
    juce::Button::enablementChanged();
    loadSlices();
    repaint();
}

void SxThreeImageButton::paintButton(juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown)
{
    // Only the mouse states are dropped; a button that is both selected and disabled still gets
    // the filled slices at full opacity.
    if (!isEnabled())
    {
        shouldDrawButtonAsHighlighted = false;
        shouldDrawButtonAsDown = false;
    }
    const bool filled = selected || shouldDrawButtonAsDown;
    // A selected button is drawn at 1.0 whether pressed or not. An unselected one reaches 1.0 only
    // while hovered and not pressed.
    const bool fullOpacity = shouldDrawButtonAsDown ? selected : (selected || shouldDrawButtonAsHighlighted);
    const Slices& drawn = filled ? pressedSlices : normalSlices;

    // The sizes come from normalSlices even when pressedSlices are drawn, so a press does not move
    // the caps. With cap images 12 pixels wide in a button of 100, the left cap covers 0 to 6, the
    // centre 6 to 94 and the right cap 94 to 100.
    const int leftWidth = static_cast<int>(normalSlices.left.getWidth() * 0.5);
    const int rightWidth = static_cast<int>(normalSlices.right.getWidth() * 0.5);
    const int rightX = static_cast<int>(getWidth() - normalSlices.right.getWidth() * 0.5);
    const int height = getHeight();

    g.setOpacity(fullOpacity ? 1.0f : 0.9f);
    drawSlice(g, drawn.left, 0, leftWidth, height);
    drawSlice(g, drawn.centre, leftWidth, getWidth() - 12, height);
    drawSlice(g, drawn.right, rightX, rightWidth, height);
}
