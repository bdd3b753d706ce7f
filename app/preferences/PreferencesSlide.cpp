/*
 * Places the panel above the main component, starts its slide and makes it modal without waiting
 * for the slide to end.
 */
#include "PreferencesSlide.h"

#include "EaseComponentAnimator.h"
#include "SxAppHost.h"
#include "SxComponentTree.h"

namespace PreferencesSlide
{
    void slideIn(juce::Component& panel, juce::Component& mainComponent, EaseComponentAnimator& animator,
                 SxAppHost& host)
    {
        mainComponent.addAndMakeVisible(panel);
        sx::setBounds(panel, "(parent.width / 2) - (width / 2), -236, left+450, top+235");
        // Read after placement, because the target derives from it: -236 + 235 - 25 = -26.
        const auto bounds = panel.getBounds();
        animator.animateComponent(&panel, bounds.withY(bounds.getY() + bounds.getHeight() - 25), 1.0f, milliseconds,
                                  false, 0.5, 0.5, 10);
        host.beginModalPanel(&panel, true);
    }
} // namespace PreferencesSlide
