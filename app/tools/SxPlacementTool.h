#pragma once

#include "SxPlacement.h"
#include "SxTool.h"
#include "ToolCallbacks.h"

#include <vector>

// The tool that selects the placed items of its owner (jigsaw pieces, cut-out
// shapes) and draws them over the image: each selected item's outline with
// corner, centre and edge handles, a frame around a group of selected items,
// the optional action-handle icons and the outline of the item under the
// pointer. The owner (callback) keeps the items and their selected flags and
// gives a fresh list on every call; the tool never keeps one, and checks any
// item it remembers against a fresh list before touching it. Handles live in
// view pixels, so their size does not change with the zoom. The owner sets the
// callback and the flags right after construction.
class SxPlacementTool : public SxTool
{
public:
    // A press within this many view pixels of a handle takes it.
    static constexpr float handleHitRadius = 15.0f;
    // How far the action handles sit from the middle of the top edge, in view pixels.
    static constexpr float actionHandleDistance = 24.0f;
    // Interaction modes: idle and the rubber band (the editing sets the others).
    static constexpr int idleMode = 10;
    static constexpr int rubberBandMode = 50;

    SxPlacementTool(const juce::String& toolName, const juce::Image& normal, const juce::Image& over,
                    const juce::Image& down);

    // Selected: fits the group frame around the selected items.
    void setSelected(bool shouldBeSelected) override;
    void refreshSelectionFrame() override;

    // Outlines, handles, group frame, hover outline, rubber band, then the
    // owner's overlay; nothing at all while the owner has no items.
    void paintOverImage(juce::Graphics& g, const SxBounds& imageArea) override;
    // Tracks the topmost item under the pointer and repaints what changed.
    void documentMouseMove(const PointerEvent& event) override;
    void documentMouseEnter(const PointerEvent&) override {}
    void documentMouseExit(const PointerEvent&) override {}

    // A selected item's outline (dark 3 px, light 2 px, at `alpha`) and, with
    // showHandles, its corner, centre and edge handle dots.
    void paintPlacementOutline(juce::Graphics& g, const SxBounds& imageArea, SxPlacement* placement, bool showHandles,
                               float alpha);
    // The four edge handle dots, while edge handles are enabled.
    void paintResizeHandles(juce::Graphics& g, const SxBounds& imageArea, SxPlacement* placement);
    // The enabled action-handle icons; the first and third only for a lone selected item.
    void paintActionHandles(juce::Graphics& g, const SxBounds& imageArea, SxPlacement* placement);
    // Where a handle sits in view pixels: type 1 the first action handle, 0 the
    // second, 2 the third; any other type the middle of the top edge.
    juce::Point<float> getHandleLayout(SxPlacement& placement, int type);

    // Selects `placement` alone (or flips it with toggle); null clears the
    // selection. Refits the group frame and tells the owner either way.
    void selectPlacement(SxPlacement* placement, bool toggle);
    std::vector<SxPlacement*> getSelectedPlacements() const;
    // The union of the items' bounds; the all-zero box for none.
    static SxBounds getSelectionBounds(std::vector<SxPlacement*> placements);
    // Whether a press at that image point would act on an item or a handle.
    bool hitTestPlacements(juce::Point<float> imagePoint);

    const SxPlacement& getGroupFrame() const { return groupFrame; }
    // The item under the pointer at the last move, while the owner still has it.
    SxPlacement* getHoveredPlacement() const;
    int getCurrentIndex() const { return currentIndex; }

    SxPlacementToolCallback* callback = nullptr;
    bool firstActionHandleEnabled = false;
    bool secondActionHandleEnabled = false;
    bool thirdActionHandleEnabled = false;
    bool rubberBandEnabled = false;
    bool multiSelectEnabled = true;
    bool groupFrameHandles = false;
    bool edgeHandlesEnabled = true;
    bool hoverHighlight = false;
    bool outlineGroupMembers = true;
    bool emptyClickDeselects = false;

protected:
    std::vector<SxPlacement*> getPlacements() const;
    // Whether `placement` is still one of the owner's items.
    bool isOwnersItem(const SxPlacement* placement) const;
    void fitGroupFrame();
    juce::Point<float> toView(juce::Point<float> imagePoint) const;
    bool isNearHandle(juce::Point<float> viewPoint, juce::Point<float> handle) const;

    int mode = idleMode;
    // Image points of the rubber band's fixed and moving corners.
    juce::Point<float> rubberBandAnchor, rubberBandCorner;
    SxPlacement groupFrame;
    int currentIndex = 0;

private:
    int countActionHandles() const;
    void paintRubberBand(juce::Graphics& g) const;

    const SxPlacement* hoveredPlacement = nullptr;
};
