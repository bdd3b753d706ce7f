#pragma once

#include "SxBounds.h"

#include <juce_graphics/juce_graphics.h>

// The three 22-pixel buttons the light and crease tools draw beside their
// selected object: remove ("butn_close"), add ("butn_clone") and edit
// ("butn_edit"), decoded once for the whole run on first use.
struct HandleButtonImages
{
    juce::Image removeButton, addButton, editButton;

    static const HandleButtonImages& get();
};

// Draws `image` stretched into the inclusive box; an invalid image draws nothing.
void drawImageInto(juce::Graphics& g, const juce::Image& image, const SxBounds& box);
