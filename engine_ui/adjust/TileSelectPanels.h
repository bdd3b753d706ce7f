#pragma once

#include "EffectPanel.h"

#include <vector>

// "Photo Settings" of the selected tiles of a tile effect: exposure, exposure
// colour, colorize, saturation, curl, texture, texture scale and grain, the
// drawing-order and copy buttons, for bordered tiles the border size, colour,
// shape and shape size, and for strips the edge curl. The owner writes the selection's values into
// the controls and reads a control's value back by its name; nothing is bound.
// Each family member is one table of rows given to the same builder.
class TileSelectUI : public EffectPanel
{
public:
    // One control of the family and its rectangle (x, y, width x height).
    struct Row
    {
        const char* name;
        juce::Rectangle<int> bounds;
    };
    struct Layout
    {
        std::vector<Row> rows;
        juce::String grainCaption;
        juce::String borderCaption;
        juce::Point<int> size;
        juce::String curlCaption = "Curl";
    };

protected:
    explicit TileSelectUI(const Layout& layout);

private:
    void build(const Row& row, const Layout& layout);
};

// The tile collage's panel, 235 x 348, without border controls.
class PhotoJoinerSelectUI : public TileSelectUI
{
public:
    PhotoJoinerSelectUI();
};

// The tile mosaic's panel, 235 x 412, with the border controls.
class PhotoTileSelectUI : public TileSelectUI
{
public:
    PhotoTileSelectUI();
};

// The fragment effect's panel, 235 x 440, with the same border controls.
class PhotoFragmentSelectUI : public TileSelectUI
{
public:
    PhotoFragmentSelectUI();
};

// The strip effect's panel, 235 x 440: the mosaic's rows without the border
// controls, the curl captioned "End Curl" and the strips' "Edge Curl" below it.
class PhotoStripsSelectUI : public TileSelectUI
{
public:
    PhotoStripsSelectUI();
};
