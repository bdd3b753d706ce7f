#pragma once

#include "PlacementDragObserver.h"
#include "SxPlacement.h"
#include "SxTool.h"
#include "ToolCallbacks.h"

#include <array>
#include <vector>

// The tool that selects the placed items of its owner (jigsaw pieces, cut-out
// shapes) and draws them over the image: each selected item's outline with
// corner, centre and edge handles, a frame around a group of selected items,
// the optional action-handle icons and the outline of the item under the
// pointer. The owner (callback) keeps the items and their selected flags and
// gives a fresh list on every call; the tool never keeps one, and checks any
// item it remembers against a fresh list before touching it. A list only tells
// which addresses are items now, so the owner also says when it drops or
// replaces items (itemsReplaced): the item under the pointer is then forgotten,
// as a new item may sit at its address. Handles live in view pixels, so their
// size does not change with the zoom. The owner sets the callback and the
// flags right after construction.
//
// Editing: a press is classified into a mode (corner, edge, move, action
// handle, rubber band or idle); drag steps move, turn, scale or stretch the
// pressed item, or the whole selection through the group frame, and report each
// step with finished false; the release reports the whole gesture once,
// carrying the state at the press as "before". Arrow keys nudge the selection
// in bursts that timer 10081 closes with one final report. A second pointer
// turns the gesture into a pinch until every pointer is up.
class SxPlacementTool : public SxTool, protected juce::MultiTimer
{
public:
    // A press within this many view pixels of a handle takes it.
    static constexpr float handleHitRadius = 15.0f;
    // How far the action handles sit from the middle of the top edge, in view pixels.
    static constexpr float actionHandleDistance = 24.0f;
    // Interaction modes: idle and the rubber band (the editing sets the others).
    static constexpr int idleMode = 10;
    static constexpr int rubberBandMode = 50;
    static constexpr int moveMode = 5;
    // The timer that closes a burst of arrow-key nudges, and its delay.
    static constexpr int nudgeTimerId = 10081;
    static constexpr int nudgeTimerMs = 1000;
    // While the preview renders, a burst's final report waits this long and asks again.
    static constexpr int renderWaitMs = 100;

    SxPlacementTool(const juce::String& toolName, const juce::Image& normal, const juce::Image& over,
                    const juce::Image& down);

    // Selected: fits the group frame around the selected items.
    void setSelected(bool shouldBeSelected) override;
    void refreshSelectionFrame() override;
    // Forgets the item under the pointer, outlined again at the next move over an item.
    void itemsReplaced() override;

    // Outlines, handles, group frame, hover outline, rubber band, then the
    // owner's overlay; nothing at all while the owner has no items.
    void paintOverImage(juce::Graphics& g, const SxBounds& imageArea) override;
    // Tracks the topmost item under the pointer and repaints what changed.
    void documentMouseMove(const PointerEvent& event) override;
    void documentMouseEnter(const PointerEvent&) override {}
    void documentMouseExit(const PointerEvent&) override {}

    void documentMouseDown(const PointerEvent& event) override;
    void documentMouseDrag(const PointerEvent& event) override;
    void documentMouseUp(const PointerEvent& event) override;
    // Delete and Backspace report placementsDeleted and answer false; Ctrl+A
    // selects every item and answers false; arrows nudge and answer true.
    bool documentKeyPressed(const juce::KeyPress& key) override;
    // A key going up during a burst arms the closing timer.
    bool documentKeyStateChanged(bool isKeyDown) override;
    void timerCallback(int timerId) override;

    // A selected item's outline (dark 3 px, light 2 px, at `alpha`) and, with
    // showHandles, its corner, centre and edge handle dots.
    void paintPlacementOutline(juce::Graphics& g, const SxBounds& imageArea, SxPlacement* placement, bool showHandles,
                               float alpha);
    // The four edge handle dots, while edge handles are enabled.
    void paintResizeHandles(juce::Graphics& g, const SxBounds& imageArea, SxPlacement* placement);
    // The enabled action-handle icons; the first and third only for a lone selected item.
    void paintActionHandles(juce::Graphics& g, const SxBounds& imageArea, SxPlacement* placement);
    // The rotation handle 25 view pixels beyond the middle of the bottom edge,
    // on the item's y axis, joined to the centre by a white line. Only tools
    // that turn items by such a handle draw it.
    virtual void paintRotationHandle(juce::Graphics& g, const SxBounds& imageArea, SxPlacement* placement);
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

    // Tells `observer` (not owned, outliving its use here) of every drag step
    // after the observers added before it, and makes this its tool.
    void addDragObserver(PlacementDragObserver* observer);

protected:
    // Told of every drag step, in order, until one answers true; not owned.
    std::vector<PlacementDragObserver*> dragObservers;
    std::vector<SxPlacement*> getPlacements() const;
    // Whether `placement` is still one of the owner's items.
    bool isOwnersItem(const SxPlacement* placement) const;
    void fitGroupFrame();
    juce::Point<float> toView(juce::Point<float> imagePoint) const;
    bool isNearHandle(juce::Point<float> viewPoint, juce::Point<float> handle) const;
    bool wantsLiveRender();
    // Repaints the view rectangle of an image box.
    void repaintImageArea(const SxBounds& box);
    void renderRegion(const SxBounds& region, bool interactive);
    // The factor a corner step scales by: `ratio`, or 1 when shrinking would take
    // the longer side of `extent` below 3 * int(15 / zoom) or any side below 1 pixel.
    float cornerScale(float ratio, juce::Point<float> extent) const;
    // The owner's minimum size, or 50 x 50 without a callback.
    juce::Point<float> minimumSize() const;
    // The topmost item that covers the image point, recomputing corners; null for none.
    static SxPlacement* itemUnder(const std::vector<SxPlacement*>& items, juce::Point<float> point);
    // The angle of p around c, measured from the y axis like an orientation.
    static float angleAround(juce::Point<float> c, juce::Point<float> p);
    // Whether two placements share centre, size and orientation.
    static bool sameShape(const SxPlacement& a, const SxPlacement& b);
    // The box grown on every side, unless it is empty.
    static SxBounds grown(SxBounds box, float amount);
    // How far, in image pixels, the region a hover change repaints reaches past the pieces' bounds:
    // 5 x zoom, and never less than what holds the hover outline as drawn.
    static float hoverRegionGrowth(float zoom);
    // Closer than this to the centre, a corner step has no angle or distance to work with.
    static constexpr float centreTolerance = 1.0e-3f;
    // Lines along corner 0 -> 2 -> 3 -> 1 -> 0 of the view corners (0 to 3).
    static void paintOutline(juce::Graphics& g, const std::array<juce::Point<float>, 4>& corners, float thickness);
    // Dots of the outer colour and diameter on every point, then the inner ones on them.
    static void paintDots(juce::Graphics& g, const std::vector<juce::Point<float>>& points, juce::Colour outer,
                          float outerDiameter, juce::Colour inner, float innerDiameter);
    // Grey dots of diameter 12 with white centres of 10.
    static void paintHandleDots(juce::Graphics& g, const std::vector<juce::Point<float>>& points);
    // The icon into the 23 x 23 square around the point; nothing for an invalid image.
    static void paintIcon(juce::Graphics& g, const juce::Image& icon, juce::Point<float> at);
    // The placement's four corners in view pixels, recomputed first.
    std::array<juce::Point<float>, 4> viewCorners(SxPlacement& placement) const;
    // Ends a nudge burst without a report.
    void dropNudgeBurst();

    int mode = idleMode;
    // Image points of the rubber band's fixed and moving corners.
    juce::Point<float> rubberBandAnchor, rubberBandCorner;
    SxPlacement groupFrame;
    int currentIndex = 0;
    bool pinching = false;
    juce::Point<float> pressCanvasPoint, pressPoint, grabOffset;
    float grabDistance = 0.0f;
    double pressOrientation = 0.0;
    float pressAngle = 0.0f;
    SxPlacement pressPlacement, lastStepPlacement, pressGroupFrame, previousGroupFrame;

private:
    static juce::Point<float> midpoint(juce::Point<float> a, juce::Point<float> b) { return (a + b) * 0.5f; }
    void editingPress(const PointerEvent& event);
    void singlePiecePress(const std::vector<SxPlacement*>& items);
    void groupPress(const std::vector<SxPlacement*>& items, bool ctrl);
    void clickStep(const std::vector<SxPlacement*>& items, bool ctrl);
    void rubberBandDrag(juce::Point<float> point);
    void groupDrag(juce::Point<float> point, bool shift);
    void singlePieceDrag(juce::Point<float> point, bool shift);
    void editingRelease(const PointerEvent& event);
    void rubberBandRelease(bool ctrl);
    bool nudge(const juce::KeyPress& key);
    // The current placement at `currentIndex` when it is still one of `items`.
    SxPlacement* currentItem(const std::vector<SxPlacement*>& items) const;
    int countActionHandles() const;
    void paintRubberBand(juce::Graphics& g) const;

    const SxPlacement* hoveredPlacement = nullptr;
    bool nudging = false;
    int nudgeCount = 0;
    std::vector<SxPlacement> nudgeStartCopies;
    std::vector<SxPlacement*> nudgedPlacements;
    // The piece an empty click brings back, shared by every placement tool; -1 until first needed.
    static int rememberedIndex;
};
