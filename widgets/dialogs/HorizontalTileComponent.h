#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// One horizontal strip drawn from a left cap, a stretched middle and a right
// cap. The caps keep half their pixel width (the pictures are stored at twice
// their on-screen size); every piece is stretched to the component's height. A
// missing (null) picture is skipped.
class HorizontalTileComponent : public juce::Component
{
public:
    HorizontalTileComponent(const juce::Image& left, const juce::Image& centre, const juce::Image& right);

    void paint(juce::Graphics& g) override;

private:
    juce::Image leftImage, centreImage, rightImage;
};
