/*
 * Draws a page indicator as a row of image dots inside a holder that stays centred in the
 * component. Setting the count throws the old dots away and builds new ones; choosing the active
 * dot afterwards only swaps pictures. The dot list points at children of the holder, so it is
 * emptied whenever the holder is replaced.
 */
#include "SxCircleTabsComponent.h"

#include "SxComponentTree.h"
#include "SxImageComponent.h"
#include "SxKitImages.h"

namespace
{
    constexpr int dotGap = 5;
} // namespace

SxCircleTabsComponent::SxCircleTabsComponent(const juce::String& componentName) : SxComponent(componentName)
{
    setInterceptsMouseClicks(false, false);
}

SxCircleTabsComponent::~SxCircleTabsComponent()
{
    deleteChildrenLastFirst(*this);
}

void SxCircleTabsComponent::setActiveDot(int index)
{
    if (index < 0 || index >= static_cast<int>(dots.size()))
        return;
    auto& images = SxKitImages::get();
    const juce::Image normal = images.getUIImage("swipe_dot_normal");
    const juce::Image active = images.getUIImage("swipe_dot_active");
    // Images compare by their shared pixel data, so a dot that already shows the right picture is
    // not set again.
    for (auto* dot : dots)
        if (dot->getImage() != normal)
            dot->setImage(normal);
    auto* chosen = dots[static_cast<size_t>(index)];
    if (chosen->getImage() != active)
        chosen->setImage(active);
}

void SxCircleTabsComponent::buildDots()
{
    if (getWidth() == 0)
        return;
    dots.clear();
    delete holder;
    auto& images = SxKitImages::get();
    const juce::Image normal = images.getUIImage("swipe_dot_normal");
    const juce::Image active = images.getUIImage("swipe_dot_active");
    // Pictures are stored at twice their on-screen size: one 16 px wide gives an 8 px dot.
    const int dotWidth = active.getWidth() / 2;
    const int dotHeight = active.getHeight() / 2;
    const int holderHeight = normal.getHeight() / 2 + 3;
    // Each dot counts with its gap, the last one too: 3 dots of 8 px give 3 * (8 + 5) = 39 px.
    const int holderWidth = dotCount * (dotWidth + dotGap);

    holder = new SxComponent({});
    holder->setName("circleTabHolderComponent");
    holder->setInterceptsMouseClicks(false, false);
    addAndMakeVisible(holder);
    sx::setBounds(*holder,
                  juce::String::formatted("(parent.width / 2) - %d, (parent.height / 2) - %d, left + %d, top + %d",
                                          holderWidth / 2, holderHeight / 2, holderWidth, holderHeight));
    int x = 0;
    for (int i = 0; i < dotCount; ++i)
    {
        auto* dot = new SxImageComponent({});
        holder->addAndMakeVisible(dot);
        dot->setImage(i == 0 ? active : normal, juce::RectanglePlacement::stretchToFit);
        dot->setBounds(x, 0, dotWidth, dotHeight);
        dots.push_back(dot);
        x += dotWidth + dotGap;
    }
}

void SxCircleTabsComponent::setDotCount(int count)
{
    // The dots go first, then the holder as a child of this component. The pointer is nulled
    // before buildDots, which would otherwise delete the holder a second time.
    if (holder != nullptr)
        deleteChildrenLastFirst(*holder);
    dots.clear();
    dotCount = juce::jmax(0, count);
    deleteChildrenLastFirst(*this);
    holder = nullptr;
    buildDots();
}
