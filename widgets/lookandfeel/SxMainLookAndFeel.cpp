/*
 * Draws menus, the menu bar and tooltips, sounds the alert, and installs that look as the process
 * default for the lifetime of a scope object. Pop-up items take the menu font and go to the shared
 * drawPlainMenuItem. Tooltips take two calls: getTooltipBounds measures the text and drawTooltip
 * lays it out again, both through layoutTooltip, so the window fits what is painted in it. The
 * splitter bar paints kit pictures and passes each move on to its owner's layout.
 */
#include "SxMainLookAndFeel.h"

#include "SxAppHost.h"
#include "SxDesktopBell.h"
#include "SxKitImages.h"

namespace
{
    constexpr float tooltipFontHeight = 13.0f;
    constexpr float tooltipMaxWidth = 300.0f;
    constexpr int tooltipMargin = 8;
} // namespace

void SxMainLookAndFeel::playAlertSound()
{
    // With no host installed the alert stays silent, just as when the host forbids it.
    auto* host = SxAppHost::getInstance();
    if (host != nullptr && host->alertSoundAllowed())
        beep();
}

void SxMainLookAndFeel::beep()
{
    sx::ringDesktopBell();
}

void SxMainLookAndFeel::positionComboBoxText(juce::ComboBox& box, juce::Label& label)
{
    SxMenuLookAndFeel::positionComboBoxText(box, label);
    // Set after the base call, so this colour is the one that stands.
    label.setColour(juce::Label::textColourId, getComboBoxTextColour(box));
}

juce::Colour SxMainLookAndFeel::getComboBoxTextColour(juce::ComboBox&)
{
    return juce::Colours::black;
}

void SxMainLookAndFeel::drawPopupMenuBackground(juce::Graphics& g, int width, int height)
{
    const auto background = findColour(juce::PopupMenu::backgroundColourId);
    g.fillAll(background);

    // The tint is mixed into the background first, so the stripes are drawn in a ready-blended
    // colour on every third row: 0, 3, 6 and 9 at height 10.
    g.setColour(background.overlaidWith(juce::Colour(0x2badd8e6)));
    for (int y = 0; y < height; y += 3)
        g.fillRect(0, y, width, 1);

    // The frame comes last, so the stripes don't cross it.
    g.setColour(findColour(juce::PopupMenu::textColourId).withAlpha(0.6f));
    g.drawRect(0, 0, width, height);
}

void SxMainLookAndFeel::drawPopupMenuItem(juce::Graphics& g, const juce::Rectangle<int>& area, bool isSeparator,
                                          bool isActive, bool isHighlighted, bool isTicked, bool hasSubMenu,
                                          const juce::String& text, const juce::String& shortcutKeyText,
                                          const juce::Drawable* icon, const juce::Colour* textColour)
{
    drawPlainMenuItem(g, area, isSeparator, isActive, isHighlighted, isTicked, hasSubMenu, text, shortcutKeyText, icon,
                      textColour, getPopupMenuFont());
}

void SxMainLookAndFeel::drawMenuBarBackground(juce::Graphics& g, int width, int height, bool isMouseOverBar,
                                              juce::MenuBarComponent& menuBar)
{
    juce::ignoreUnused(isMouseOverBar);
    const auto base = menuBar.findColour(juce::PopupMenu::backgroundColourId).withMultipliedSaturation(0.9f);

    if (!menuBar.isEnabled())
    {
        g.fillAll(base);
        return;
    }

    constexpr float strokeWidth = 0.4f;
    // Reaches 4 pixels past both sides, which puts the outline's vertical edges outside the bar;
    // only the top and bottom lines show.
    const juce::Rectangle<float> area(-4.0f, 0.0f, (float)width + 8.0f, (float)height);
    // The limit is 0.44 pixels, so a bar of height 0 draws nothing.
    if (area.getWidth() <= strokeWidth * 1.1f || area.getHeight() <= strokeWidth * 1.1f)
        return;

    juce::Path outline;
    outline.addRectangle(area);

    juce::ColourGradient gradient(base, 0.0f, area.getY(), base.overlaidWith(juce::Colour(0x070000ff)), 0.0f,
                                  area.getBottom(), false);
    // Two stops this close make a crease rather than a blend: at height 20 the colour changes
    // between y = 10 and 10.2.
    gradient.addColour(0.5, base.overlaidWith(juce::Colour(0x33ffffff)));
    gradient.addColour(0.51, base.overlaidWith(juce::Colour(0x110000ff)));
    g.setGradientFill(gradient);
    g.fillPath(outline);

    g.setColour(juce::Colour(0x80000000));
    g.strokePath(outline, juce::PathStrokeType(strokeWidth));
}

juce::TextLayout SxMainLookAndFeel::layoutTooltip(const juce::String& text, juce::Colour colour)
{
    juce::AttributedString tip;
    tip.setJustification(juce::Justification::left);
    tip.append(text, juce::Font(juce::Font::getDefaultSansSerifFontName(), tooltipFontHeight, juce::Font::bold),
               colour);

    juce::TextLayout layout;
    layout.createLayoutWithBalancedLineLengths(tip, tooltipMaxWidth);
    return layout;
}

juce::Rectangle<int> SxMainLookAndFeel::getTooltipBounds(const juce::String& tipText, juce::Point<int> screenPos,
                                                         juce::Rectangle<int> parentArea)
{
    // The colour has no effect on the measured size.
    const auto layout = layoutTooltip(tipText, juce::Colours::black);
    const int w = (int)(layout.getWidth() + (float)tooltipMargin);
    const int h = (int)(layout.getHeight() + (float)tooltipMargin);

    // The tip goes to the side with more room. In a parent spanning 0 to 1000, a tip 128 wide
    // starts at 560 for a pointer at x = 700, ending 12 pixels before it, and at 124 for a pointer
    // at x = 100.
    return juce::Rectangle<int>(screenPos.x > parentArea.getCentreX() ? screenPos.x - (w + 12) : screenPos.x + 24,
                                screenPos.y > parentArea.getCentreY() ? screenPos.y - (h + 6) : screenPos.y + 6, w, h)
        .constrainedWithin(parentArea);
}

void SxMainLookAndFeel::drawTooltip(juce::Graphics& g, const juce::String& text, int width, int height)
{
    g.setOpacity(1.0f);
    g.fillAll(juce::Colour(66, 66, 66));
    g.setColour(juce::Colours::white);
    g.drawRect(0, 0, width, height, 1);
    // The offset of (4, 3) uses up about half of the 8-pixel margin added when measuring, so the
    // text sits clear of the frame.
    layoutTooltip(text, juce::Colours::white).draw(g, juce::Rectangle<float>(4.0f, 3.0f, (float)width, (float)height));
}

SxMainLookAndFeelScope::SxMainLookAndFeelScope() : lookAndFeel(std::make_unique<SxMainLookAndFeel>())
{
    juce::LookAndFeel::setDefaultLookAndFeel(lookAndFeel.get());
}

SxMainLookAndFeelScope::~SxMainLookAndFeelScope()
{
    // Clears the default only if it is still this one, so a look installed since then stays. This
    // runs before the member is destroyed, so the default never points to a deleted object.
    if (&juce::LookAndFeel::getDefaultLookAndFeel() == lookAndFeel.get())
        juce::LookAndFeel::setDefaultLookAndFeel(nullptr);
}

GenericAppComponentStretchableLayoutResizerBar::GenericAppComponentStretchableLayoutResizerBar(
    juce::StretchableLayoutManager* layout, int itemIndex, bool isVerticalBar, juce::Component* ownerComponent)
    : juce::StretchableLayoutResizerBar(layout, itemIndex, isVerticalBar), owner(ownerComponent)
{
}

void GenericAppComponentStretchableLayoutResizerBar::paint(juce::Graphics& g)
{
    auto& images = SxKitImages::get();
    const auto bar = images.getUIImage("tab_breaker_bar_gradient");
    // A missing picture is skipped, and the other one is still painted.
    if (bar.isValid())
        g.drawImage(bar, 0, 0, getWidth(), getHeight(), 0, 0, bar.getWidth(), bar.getHeight());

    const auto dot = images.getUIImage("tab_breaker_bar_dot");
    // Subtracting 3, half the grip's width, centres it: a bar 10 wide puts it at x = 2.
    if (dot.isValid())
        g.drawImage(dot, getWidth() / 2 - 3, 1, 6, 6, 0, 0, dot.getWidth(), dot.getHeight());
}

void GenericAppComponentStretchableLayoutResizerBar::hasBeenMoved()
{
    // Without an owner, a move triggers no new layout.
    if (owner != nullptr)
        owner->resized();
}
