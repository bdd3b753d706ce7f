#pragma once

#include "SxFunItem.h"
#include "SxPlacementTool.h"

#include <memory>
#include <vector>

class SxFunStuffPlacementTool;

// The owner of the picture items and speech bubbles the fun-stuff tool edits.
class SxFunStuffPlacementToolCallback
{
public:
    // Every move, scale or turn step (final false) and its release (final
    // true); once for a clone (final true, before being the clone itself).
    // region is in image pixels.
    virtual void itemChanged(SxFunStuffPlacementTool* tool, SxFunItem* item, SxPlacement before, const SxBounds& region,
                             bool final)
    {
        juce::ignoreUnused(tool, item, before, region, final);
    }
    // The owner's items in drawing order (later ones on top); the tool
    // reorders them in place and appends clones. Every implementer provides them.
    virtual std::vector<std::unique_ptr<SxFunItem>>& getItems(SxFunStuffPlacementTool* tool) = 0;
    // The close handle was clicked; the owner may delete the item.
    virtual void closeClicked(SxFunItem* item) { juce::ignoreUnused(item); }
    virtual void itemSelectionChanged(SxFunStuffPlacementTool* tool, SxFunItem* item)
    {
        juce::ignoreUnused(tool, item);
    }
    virtual void resetClicked(SxFunItem* item) { juce::ignoreUnused(item); }
    // True: edit steps render their region of the preview; false: they only repaint the canvas.
    virtual bool wantsLiveRender() { return true; }
    virtual void paintOverlay(SxFunStuffPlacementTool* tool, juce::Graphics& g, juce::Component& document)
    {
        juce::ignoreUnused(tool, g, document);
    }

protected:
    ~SxFunStuffPlacementToolCallback() = default;
};

// The placement tool for picture items laid over the image. A click selects
// an item (the selecting press never edits); the next press on the selected
// item moves it (its centre stays inside the image), scales and turns it by a
// corner or the rotation handle (with uniformScaling: corners scale about the
// centre and turn, Shift only scales, and there is no rotation handle), or
// presses one of the handles the item offers: close and reset always, edit
// or lock and clone only on items whose top edge is at least 110 view pixels
// long. Locked items cannot be moved, scaled, turned or reset, are outlined
// in grey and are found under the pointer only after every unlocked item.
// Items the tool remembers are checked against a fresh list from the owner
// before each use; when the owner drops or replaces items (itemsReplaced) the
// item under the pointer is forgotten, as a new item may sit at its address.
// The inherited keys and nudge timer act through the placement tool's own
// callback and do nothing without one.
// Message thread only.
class SxFunStuffPlacementTool : public SxPlacementTool
{
public:
    // Interaction modes.
    static constexpr int noEditMode = 0;
    static constexpr int moveItemMode = 1;
    static constexpr int scaleItemMode = 2;
    static constexpr int editHandleMode = 10;
    static constexpr int cloneHandleMode = 11;
    static constexpr int resetHandleMode = 12;
    static constexpr int lockHandleMode = 20;
    static constexpr int closeHandleMode = 666;
    // Handle types of getItemHandlePoint.
    static constexpr int closeHandle = 0;
    static constexpr int editOrLockHandle = 1;
    static constexpr int cloneHandle = 2;
    static constexpr int resetHandle = 4;
    // Distance between top-edge handles, and the top edge an item needs for
    // its edit, lock and clone handles (view pixels).
    static constexpr float handleSpacing = 34.0f;
    static constexpr float wideEnoughEdge = 110.0f;
    // How far a clone lands from its original (image pixels).
    static constexpr float cloneOffset = 30.0f;

    SxFunStuffPlacementTool(const juce::String& toolName, const juce::Image& normal, const juce::Image& over,
                            const juce::Image& down);

    // Selected with items: tells the owner of the selected item, or selects the first.
    void setSelected(bool shouldBeSelected) override;
    // Forgets the item under the pointer, outlined again at the next move over an item.
    void itemsReplaced() override;
    void paintOverImage(juce::Graphics& g, const SxBounds& imageArea) override;
    void documentMouseUp(const PointerEvent& event) override;
    void documentMouseMove(const PointerEvent& event) override;
    void documentMouseDown(const PointerEvent& event) override;
    void documentMouseDrag(const PointerEvent& event) override;
    void documentMouseEnter(const PointerEvent&) override {}
    void documentMouseExit(const PointerEvent&) override {}

    // Moves the selected item to the end (front) or the start (back) of the list.
    virtual void bringToFront();
    virtual void sendToBack();
    // Selects exactly this item of the list, or none, and tells the owner.
    virtual void selectItem(SxFunItem* item);

    // Where a handle of the item sits, in view pixels (types above).
    juce::Point<float> getItemHandlePoint(SxFunItem& item, int type) const;
    bool isItemWideEnough(SxFunItem& item) const;

    // The item under the pointer at the last move, while the owner still has it.
    SxFunItem* getHoveredItem() const { return liveItem(hoveredItem); }
    // The item being edited, while the owner still has it.
    SxFunItem* getCurrentItem() const { return liveItem(currentItem); }
    int getMode() const { return mode; }

    bool bringToFrontOnSelect = false;
    bool hoverOutline = true;
    bool outlineAllItems = false;
    bool drawDuringFullRender = false;
    bool uniformScaling = false;
    SxFunStuffPlacementToolCallback* funCallback = nullptr;

private:
    std::vector<std::unique_ptr<SxFunItem>>* items() const;
    int indexOf(const SxFunItem* item) const;
    SxFunItem* liveItem(SxFunItem* item) const;
    // The topmost unlocked item covering the image point, else the topmost locked one.
    SxFunItem* itemAt(juce::Point<float> imagePoint) const;
    SxFunItem* findSelectedItem() const;
    juce::Point<float> rotationHandlePoint(SxFunItem& item) const;
    // Press step 4 on the item the visit stopped at: sets the mode.
    void classifyPress(SxFunItem& item);
    void selectByHitTest();
    void dragStep(SxFunItem& item, juce::Point<float> p, bool shift);
    void cloneItem(SxFunItem& original);
    bool liveRender() const;
    void paintSelectedItem(juce::Graphics& g, const SxBounds& imageArea, SxFunItem& item);

    SxFunItem* currentItem = nullptr;
    SxFunItem* hoveredItem = nullptr;
    int dragHandle = 0;
    bool itemPinching = false;
    juce::Point<float> pressImagePoint;
    float dragLastDistance = 0.0f;
    float dragStartOrientation = 0.0f;
    float dragStartAngle = 0.0f;
};
