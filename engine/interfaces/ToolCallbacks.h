#pragma once

#include "PackedColor.h"
#include "PointList.h"
#include "SxBounds.h"
#include "SxCreaseData.h"
#include "SxEllipse.h"
#include "SxPlacement.h"

#include <juce_graphics/juce_graphics.h>

#include <utility>
#include <vector>

class LayerTool;
class SxBrush;
class SxImageAlphaByte;
class SxImageRgbaBytes;
namespace juce
{
    class Component;
}

// How a canvas tool reports to the layer that made it. Every operation does
// nothing by default unless a comment says otherwise.

// Tools that move, resize and select placed items.
class SxPlacementToolCallback
{
public:
    // placement is the edited item as it is now; before is a copy of it as it was before this step.
    virtual void placementChanged(LayerTool* tool, SxPlacement* placement, SxPlacement before, bool finished)
    {
        juce::ignoreUnused(tool, placement, before, finished);
    }
    // The items the tool edits; every implementer provides them.
    virtual std::vector<SxPlacement*> getPlacements(LayerTool* tool) = 0;
    virtual void placementSelectionChanged(LayerTool* tool) { juce::ignoreUnused(tool); }
    // True: while dragging, the changed region of the preview is rendered again;
    // false: the tool only repaints its own overlay.
    virtual bool wantsPreviewRender(LayerTool* tool)
    {
        juce::ignoreUnused(tool);
        return true;
    }
    virtual void paintOverlay(LayerTool* tool, juce::Graphics& g, juce::Component& document)
    {
        juce::ignoreUnused(tool, g, document);
    }
    virtual void placementsDeleted(LayerTool* tool) { juce::ignoreUnused(tool); }
    // Modes 100, 101 and 102 for the first, second and third handle.
    virtual void firstActionHandleClicked(LayerTool* tool, SxPlacement* placement, int mode)
    {
        juce::ignoreUnused(tool, placement, mode);
    }
    virtual void secondActionHandleClicked(LayerTool* tool, SxPlacement* placement, int mode)
    {
        juce::ignoreUnused(tool, placement, mode);
    }
    virtual void thirdActionHandleClicked(LayerTool* tool, SxPlacement* placement, int mode)
    {
        juce::ignoreUnused(tool, placement, mode);
    }
    // Width and height below which the tool does not shrink an item.
    virtual std::pair<float, float> getMinimumPlacementSize() { return { 50.0f, 50.0f }; }

protected:
    // Never deleted through this interface.
    ~SxPlacementToolCallback() = default;
};

// Tools that move and edit lights.
class SxLightToolCallback
{
public:
    virtual void lightChanged(LayerTool* tool) { juce::ignoreUnused(tool); }
    virtual void lightsEdited(LayerTool* tool) { juce::ignoreUnused(tool); }
    virtual void lightToolUpdateUI(LayerTool* tool) { juce::ignoreUnused(tool); }
    virtual ~SxLightToolCallback() = default;
};

// Tools that report single clicks on the picture.
class SxClickToolCallback
{
public:
    virtual ~SxClickToolCallback() = default;
    // point is in image pixels; every implementer handles it.
    virtual void clicked(LayerTool* tool, juce::Point<float> point, bool shiftHeld) = 0;
};

// Any tool's change of state and selection.
class SxToolCallback
{
public:
    virtual void toolChanged(LayerTool* tool) { juce::ignoreUnused(tool); }
    virtual void toolSelected(LayerTool* tool, bool selected) { juce::ignoreUnused(tool, selected); }

protected:
    ~SxToolCallback() = default;
};

// What the auto-generate wizard asks of its layer.
class PhotoJoinerGenerateTilesDelegate
{
public:
    // apply: the wizard's Apply; the tile effects generate the same either way.
    virtual void regenerateTiles(bool apply) { juce::ignoreUnused(apply); }
    virtual void controlChanged(juce::Component* sender) { juce::ignoreUnused(sender); }
    virtual void imageListItemChosen(juce::Component* list, int index) { juce::ignoreUnused(list, index); }
    virtual ~PhotoJoinerGenerateTilesDelegate() = default;
};

// Brush tools that paint a mask or a colour image of their owner.
class SxBrushToolCallback
{
public:
    // The mask the brush tool paints into; null: nothing is painted or shown.
    virtual SxImageAlphaByte* getMaskImage() { return nullptr; }
    // An image point (image pixels) in the target image's pixels; unchanged by default.
    virtual juce::Point<float> mapPoint(juce::Point<float> point) { return point; }
    // The distance between stamps along a drag for a dab of that width; a fifth of it by default.
    virtual float getDabSpacing(float dabWidth) { return dabWidth / 5.0f; }
    virtual void strokeFinished(LayerTool* tool) { juce::ignoreUnused(tool); }
    // The colour image the colour brush paints into; null: nothing is painted or shown.
    virtual SxImageRgbaBytes* getColourImage() { return nullptr; }

protected:
    ~SxBrushToolCallback() = default;
};

// A brush tool that hands every step of its stroke to its owner.
class SxBrushLineToolCallback
{
public:
    virtual float getDabSpacing(float dabWidth) { return dabWidth / 5.0f; }
    // One step of the stroke, in image pixels; from equals to for the press.
    virtual void drawSegment(LayerTool* tool, juce::Point<float> to, juce::Point<float> from, SxBrush* brush,
                             bool erase)
    {
        juce::ignoreUnused(tool, to, from, brush, erase);
    }
    // imageArea is the image's display box in view pixels.
    virtual void paintOverlay(LayerTool* tool, juce::Graphics& g, juce::Component& document, const SxBounds& imageArea)
    {
        juce::ignoreUnused(tool, g, document, imageArea);
    }
    // The stroke's step points, in image pixels.
    virtual void strokeFinished(LayerTool* tool, const std::vector<juce::Point<float>>& points)
    {
        juce::ignoreUnused(tool, points);
    }
    // True: each step renders the box it touched.
    virtual bool wantsLiveRender() { return false; }

protected:
    ~SxBrushLineToolCallback() = default;
};

// Tools that pick a colour from the picture.
class SxEyeDropperToolCallback
{
public:
    // point is in image pixels, not limited to the picture.
    virtual void picked(LayerTool* tool, juce::Point<float> point, bool shiftHeld)
    {
        juce::ignoreUnused(tool, point, shiftHeld);
    }
    // Extra drawing over the picture, under the colour swatch; imageArea is the
    // shown picture in view pixels.
    virtual void paintOverlay(LayerTool* tool, juce::Graphics& g, juce::Component& view, const SxBounds& imageArea)
    {
        juce::ignoreUnused(tool, g, view, imageArea);
    }
    // The colour the swatch shows for that image point.
    virtual PackedColor sampleColour(LayerTool* tool, juce::Point<float> point)
    {
        juce::ignoreUnused(tool, point);
        return 0;
    }

protected:
    ~SxEyeDropperToolCallback() = default;
};

// Tools that draw a freehand line; lineTag is the owner's value given to the tool.
class SxPointListLineToolCallback
{
public:
    // The pointer went down and up without moving; point is in image pixels.
    virtual void pointClicked(LayerTool* tool, juce::Point<float> point, uint8_t lineTag)
    {
        juce::ignoreUnused(tool, point, lineTag);
    }
    // The smoothed line, in image pixels.
    virtual void lineDrawn(LayerTool* tool, const PointList& line, uint8_t lineTag)
    {
        juce::ignoreUnused(tool, line, lineTag);
    }

protected:
    ~SxPointListLineToolCallback() = default;
};

// Tools that draw and edit creases; index is a position in the owner's lists.
class SxCreaseToolCallback
{
public:
    // The settings of a newly drawn crease.
    virtual SxCreaseData getDefaultCreaseData(LayerTool* tool)
    {
        juce::ignoreUnused(tool);
        return {};
    }
    // The selected crease changed its points or its settings.
    virtual void creaseSegmentChanged(LayerTool* tool, int index) { juce::ignoreUnused(tool, index); }
    // The selection moved to index (-1: none).
    virtual void creaseSegmentSelected(LayerTool* tool, int index) { juce::ignoreUnused(tool, index); }

protected:
    ~SxCreaseToolCallback() = default;
};

// Tools that move, resize and turn ellipses.
class SxEllipseToolCallback
{
public:
    // The ellipse of the last gesture differs from its state at the press.
    virtual void ellipsesEdited(LayerTool* tool) { juce::ignoreUnused(tool); }
    // The ellipses the tool edits in place; every implementer provides them.
    virtual std::vector<SxEllipse>& getEllipses(LayerTool* tool) = 0;

protected:
    ~SxEllipseToolCallback() = default;
};
