#pragma once

#include "SxComponent.h"

#include <vector>

class SxImageComponent;

// A page indicator: a centred row of small dots, one per page, one of them
// drawn as active ("swipe_dot_active", the others "swipe_dot_normal", each at
// half the active picture's pixel size, 5 px apart). Takes no input.
//
// The owner gives the component its size first, then the count: at width 0 no
// dot is built.
class SxCircleTabsComponent : public SxComponent
{
public:
    explicit SxCircleTabsComponent(const juce::String& componentName);
    ~SxCircleTabsComponent() override;

    // Leaves only the dot at `index` active; an index naming no dot changes
    // nothing.
    virtual void setActiveDot(int index);
    // Builds the holder (replacing an earlier one) and the dots for the
    // current count, the first active.
    virtual void buildDots();
    // Replaces the dots by `count` new ones.
    virtual void setDotCount(int count);

    int getDotCount() const { return dotCount; }
    juce::Component* getHolder() const { return holder; }
    const std::vector<SxImageComponent*>& getDots() const { return dots; }

private:
    int dotCount = 0;
    SxComponent* holder = nullptr;
    std::vector<SxImageComponent*> dots;

    JUCE_DECLARE_NON_COPYABLE(SxCircleTabsComponent)
};
