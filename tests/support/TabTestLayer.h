#pragma once

#include "SxCallbacks.h"
#include "SxToolItem.h"

#include <juce_graphics/juce_graphics.h>

#include <vector>

namespace testing_support
{
    // A width by height image filled with one colour.
    inline juce::Image solidImage(int width, int height, juce::Colour colour)
    {
        juce::Image image(juce::Image::ARGB, width, height, true);
        juce::Graphics(image).fillAll(colour);
        return image;
    }

    // A layer as the tab controllers see it: it records the tab indexes it is
    // asked to remember and the pages it is told were selected.
    class RememberingTabLayer : public SxTabOwner, public SxMainTabComponentCallback
    {
    public:
        void rememberTabIndex(int index) override { remembered.push_back(index); }
        void tabSelected(SxMainTabComponent* page) override { selected.push_back(page); }

        std::vector<int> remembered;
        std::vector<SxMainTabComponent*> selected;
    };
} // namespace testing_support
