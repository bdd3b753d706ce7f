/*
 * Drives the placement tool with made-up pointer events and checks the items' geometry, the calls
 * to the owner, the renders asked for and the painted pixels. Rig joins a fake document, a fake
 * host and an Owner to one tool; its press, drag and release bring the document's list of pointers
 * up to date before they call the tool, which has to agree with that list. An edit takes two
 * presses, as the first one selects and changes nothing. The tool reaches the items through
 * getItems and answers with callbacks, which Owner turns into log lines that the tests compare in
 * order.
 */
#include "SxFunStuffPlacementTool.h"
#include "FakeToolDocument.h"
#include "FakeToolHost.h"
#include "TestImageStore.h"
#include "ToolPointers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <new>
#include <string>
#include <vector>

namespace
{
    // An item that counts the clicks it is told of.
    struct CountingItem : SxFunItem
    {
        void itemClicked(const PointerEvent&) override { ++clicks; }
        int clicks = 0;
    };

    // The tool's owner: its items, and a log of every call the tool makes:
    // "changed step", "changed final", "selection <index>" (or "selection none"),
    // "close", "reset". With deleteOnClose a close deletes the item.
    struct Owner : SxFunStuffPlacementToolCallback
    {
        // Keeps the item's address and a copy of its placement before the edit. The text log shows
        // the order of calls, while changes holds the details of the same calls.
        void itemChanged(SxFunStuffPlacementTool*, SxFunItem* item, SxPlacement before, const SxBounds& region,
                         bool final) override
        {
            log.push_back(final ? "changed final" : "changed step");
            changes.push_back({ item, before, region });
        }
        // Hands out the list itself and not a copy. No callback of Owner adds or reorders items,
        // so the clone and stacking tests depend on the tool changing the list through this
        // reference.
        std::vector<std::unique_ptr<SxFunItem>>& getItems(SxFunStuffPlacementTool*) override { return items; }
        // With deleteOnClose the item is freed while the tool is still inside its own call, so the
        // pointer the tool passed is dead when this returns. The item has to be one held in items,
        // because its index is used for the erase.
        void closeClicked(SxFunItem* item) override
        {
            log.push_back("close");
            if (deleteOnClose)
                items.erase(items.begin() + indexOf(item));
        }
        // The index is looked up at the time of the call, so it shows the place after any
        // reordering the tool did first. A null item is not found and is logged as "none".
        void itemSelectionChanged(SxFunStuffPlacementTool*, SxFunItem* item) override
        {
            const int index = indexOf(item);
            log.push_back("selection " + (index < 0 ? std::string("none") : std::to_string(index)));
        }
        void resetClicked(SxFunItem*) override { log.push_back("reset"); }
        bool wantsLiveRender() override { return live; }

        // Compares addresses only and never reads the item, so a null or unknown pointer gives -1.
        int indexOf(const SxFunItem* item) const
        {
            for (size_t i = 0; i < items.size(); ++i)
                if (items[i].get() == item)
                    return static_cast<int>(i);
            return -1;
        }

        // Item lets a test add a subclass that counts calls and get it back with its own type. The
        // returned reference stays good when items grows, as the list moves its pointers and not
        // the items; it ends when the item is erased.
        template <typename Item = SxFunItem>
        Item& add(juce::Point<float> centre, juce::Point<float> size, bool locked = false)
        {
            auto item = std::make_unique<Item>();
            item->center = centre;
            item->size = size;
            item->isCurrentlyLocked = locked;
            // Comes after the centre and the size are set, so that the corners belong to this
            // placement.
            item->updateCorners();
            // Taken before the move below, which leaves the local pointer empty.
            Item& added = *item;
            items.push_back(std::move(item));
            return added;
        }
        // Drops every item for a new one, made in the memory of the item at `reused`, as an
        // allocator may hand a freed item's memory to the next item made.
        SxFunItem& replaceAllByOne(size_t reused, juce::Point<float> centre, juce::Point<float> size)
        {
            std::unique_ptr<SxFunItem> memory = std::move(items.at(reused));
            // Frees the other items; the reused one has already been moved out and survives this.
            items.clear();
            std::destroy_at(memory.get());
            SxFunItem& made = *new (memory.get()) SxFunItem();
            made.center = centre;
            made.size = size;
            made.updateCorners();
            items.push_back(std::move(memory));
            return made;
        }

        struct Change
        {
            // A bare address, which does not keep the item alive. After a close with deleteOnClose
            // it can be compared but not followed.
            SxFunItem* item;
            SxPlacement before;
            SxBounds region;
        };
        std::vector<std::unique_ptr<SxFunItem>> items;
        std::vector<std::string> log;
        std::vector<Change> changes;
        bool deleteOnClose = false;
        bool live = true;
    };

    const juce::ModifierKeys shift(juce::ModifierKeys::shiftModifier);

    // The tool on a fake 400 x 300 canvas at zoom 1, driven with one pointer.
    struct Rig
    {
        Rig() : host(document), tool("funTool", {}, {}, {})
        {
            // Only the callback for fun items is set. The test of keys and the nudge timer relies
            // on the other placement callback staying unset here.
            tool.funCallback = &owner;
            tool.setDocument(&document);
            tool.setHost(&host);
        }
        // Builds an event of pointer 0 that started at the last press. The dragged flag is given
        // by the caller and not worked out from the distance, so a test decides whether a release
        // counts as a still click.
        PointerEvent event(juce::Point<float> at, juce::ModifierKeys modifiers = {}, bool dragged = false)
        {
            PointerEvent e = toolPointer(0, pressAt, at);
            e.modifiers = modifiers;
            e.dragged = dragged;
            return e;
        }
        void press(juce::Point<float> at)
        {
            // Set before event() is called, as event() takes the start of the gesture from it.
            pressAt = at;
            document.pointers = { toolPointer(0, at, at) };
            tool.documentMouseDown(event(at));
        }
        void drag(juce::Point<float> at, juce::ModifierKeys modifiers = {})
        {
            document.pointers = { toolPointer(0, pressAt, at) };
            tool.documentMouseDrag(event(at, modifiers, true));
        }
        void release(juce::Point<float> at, bool dragged = false)
        {
            // The list is emptied before the tool hears of the release, so the tool finds no
            // pointer down at that moment. The two-pointer test needs this to end the suspended
            // state.
            document.pointers.clear();
            tool.documentMouseUp(event(at, {}, dragged));
        }
        void click(juce::Point<float> at)
        {
            press(at);
            release(at);
        }
        void hover(juce::Point<float> at) { tool.documentMouseMove(toolPointer(0, at, at)); }
        // Selects the item by clicking it and forgets the calls that made.
        void select(SxFunItem& item)
        {
            // Clicks the centre, so no unlocked item may lie above this one there.
            click(item.center);
            // A failed ASSERT in a helper leaves only the helper; the calling test runs on with
            // the records uncleared.
            ASSERT_TRUE(item.isSelected);
            owner.log.clear();
            owner.changes.clear();
            // The document's own repaint records are not cleared here, so a test that counts
            // repainted areas also counts those made by selecting.
            host.renders.clear();
        }

        // The order of the members matters: host is built from document, and tool comes after the
        // three objects it points to, so it is destroyed before them.
        FakeToolDocument document;
        FakeToolHost host;
        Owner owner;
        SxFunStuffPlacementTool tool;
        juce::Point<float> pressAt;
    };

    // The tool's drawing over a black 400 x 300 canvas at zoom 1.
    juce::Image paintedOnBlack(Rig& rig)
    {
        juce::Image canvas(juce::Image::ARGB, 400, 300, true);
        juce::Graphics g(canvas);
        // An opaque background lets a test compare a pixel with an exact colour, without leftover
        // transparency.
        g.fillAll(juce::Colours::black);
        // The bounds include their last pixel: 0 to 399 and 0 to 299 make 400 x 300.
        rig.tool.paintOverImage(g, { 0, 0, 399, 299 });
        return canvas;
    }

    // Division by a distance of zero would leave infinity or NaN in one of these five values, and
    // a plain comparison of sizes could miss it.
    bool isFinite(const SxPlacement& p)
    {
        return std::isfinite(p.center.x) && std::isfinite(p.center.y) && std::isfinite(p.size.x) &&
               std::isfinite(p.size.y) && std::isfinite(p.orientation);
    }

    using Log = std::vector<std::string>;
} // namespace

// The lower item spans x 100 to 200 and the locked one x 120 to 220. At x 160 both are hit and the
// unlocked one wins although it is lower; at x 215 the locked one is the only hit and is returned
// after all.
TEST(SxFunStuffPlacementTool, AnUnlockedItemUnderALockedOneIsFoundFirst)
{
    Rig rig;
    SxFunItem& below = rig.owner.add({ 150, 150 }, { 100, 100 });
    SxFunItem& above = rig.owner.add({ 170, 150 }, { 100, 100 }, true);
    rig.hover({ 160, 150 });
    EXPECT_EQ(rig.tool.getHoveredItem(), &below);
    rig.hover({ 215, 150 }); // only the locked one there
    EXPECT_EQ(rig.tool.getHoveredItem(), &above);

    rig.press({ 160, 150 });
    rig.drag({ 190, 160 });
    rig.release({ 190, 160 }, true);
    EXPECT_TRUE(below.isSelected);
    EXPECT_FALSE(above.isSelected);
    EXPECT_EQ(below.center, juce::Point<float>(150, 150)); // the selecting press never edits
    // One entry for the whole gesture: neither the drag nor the release after a selecting press is
    // reported as a change.
    EXPECT_EQ(rig.owner.log, Log { "selection 0" });
}

// A step that would take the centre out of the image is refused as a whole and not cut to the
// edge. The drag to (30, 301) therefore leaves y at 160 and does not set it to 300.
TEST(SxFunStuffPlacementTool, AMoveKeepsTheCentreInsideTheImage)
{
    Rig rig;
    SxFunItem& item = rig.owner.add({ 50, 150 }, { 60, 60 });
    rig.select(item);
    rig.press({ 50, 150 });
    rig.drag({ -10, 150 }); // would put the centre at x <= 0
    EXPECT_EQ(item.center, juce::Point<float>(50, 150));
    // The move is measured from the press and not from the refused step: 50 + (30 - 50) = 30
    // across and 150 + (160 - 150) = 160 down.
    rig.drag({ 30, 160 });
    EXPECT_EQ(item.center, juce::Point<float>(30, 160));
    rig.drag({ 30, 301 }); // below the image
    EXPECT_EQ(item.center, juce::Point<float>(30, 160));
    rig.release({ 30, 301 }, true);
    // Refused steps are reported too, so three drags give three steps whatever became of the item.
    EXPECT_EQ(rig.owner.log, (Log { "changed step", "changed step", "changed step", "changed final" }));
    // The placement handed over with the final change is the one from before the press, which
    // spans the whole gesture and not just its last step.
    EXPECT_EQ(rig.owner.changes.back().before.center, juce::Point<float>(50, 150));
    ASSERT_FALSE(rig.host.renders.empty());
    EXPECT_FALSE(rig.host.renders.back().interactive);
}

// The corner starts 70.71 from the centre. A pointer 141.42 away doubles the size from 100 to 200
// in both uniform cases. In the second one the direction also swings from the diagonal to straight
// right, which turns the item. The third drags the corner past the opposite one at (150, 100),
// where the size stops at 15.
TEST(SxFunStuffPlacementTool, CornerDragsScaleTurnAndKeepAMinimumSize)
{
    struct Case
    {
        const char* name;
        bool uniform;
        juce::Point<float> to;
        juce::ModifierKeys modifiers;
        juce::Point<float> size;
        bool turned;
    };
    const Case cases[] = {
        { "uniform with Shift only scales", true, { 300, 250 }, shift, { 200, 200 }, false },
        { "uniform without Shift also turns", true, { 200 + 141.42f, 150 }, {}, { 200, 200 }, true },
        { "a corner resize keeps 15 x 15", false, { 100, 50 }, {}, { 15, 15 }, false },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Rig rig;
        rig.tool.uniformScaling = c.uniform;
        SxFunItem& item = rig.owner.add({ 200, 150 }, { 100, 100 });
        rig.select(item);
        rig.press({ 250, 200 }); // corner 3
        EXPECT_EQ(rig.tool.getMode(), SxFunStuffPlacementTool::scaleItemMode);
        rig.drag(c.to, c.modifiers);
        EXPECT_NEAR(item.size.x, c.size.x, 0.01f);
        EXPECT_NEAR(item.size.y, c.size.y, 0.01f);
        // Checks only whether the item turned, not by how much.
        EXPECT_EQ(item.orientation != 0.0, c.turned);
    }
}

// With the pointer exactly on the centre there is no direction to turn to and the distance is
// zero, so such a step has to be left out. With uniform scaling the corner is tried, otherwise the
// turn handle, which sits 25 below the bottom edge at y 200.
TEST(SxFunStuffPlacementTool, APointerOnTheCentreChangesNothing)
{
    for (const bool uniform : { true, false })
    {
        Rig rig;
        rig.tool.uniformScaling = uniform;
        SxFunItem& item = rig.owner.add({ 200, 150 }, { 100, 100 });
        rig.select(item);
        rig.press(uniform ? juce::Point<float>(250, 200) : juce::Point<float>(200, 225)); // corner or turn handle
        rig.drag({ 200, 150 });
        EXPECT_EQ(item.size, juce::Point<float>(100, 100));
        EXPECT_EQ(item.orientation, 0.0);
        // A further step shows that nothing unusable was kept from the one on the centre: the
        // values stay finite and the size does not collapse.
        rig.drag({ 260, 210 });
        EXPECT_TRUE(isFinite(item));
        EXPECT_GE(std::min(item.size.x, item.size.y), 1.0f);
    }
}

// A click without movement on an item that is already selected reaches the item's itemClicked and
// adds nothing to the owner's log. The count of 1 also shows that the earlier click, which
// selected the item, was not passed on.
TEST(SxFunStuffPlacementTool, AStillClickOnTheSelectedItemOnlyTellsTheItem)
{
    Rig rig;
    auto& item = rig.owner.add<CountingItem>({ 200, 150 }, { 100, 100 });
    rig.select(item);
    rig.click({ 210, 150 });
    EXPECT_EQ(item.clicks, 1);
    EXPECT_TRUE(rig.owner.log.empty());
    ASSERT_EQ(rig.host.renders.size(), 2u); // the press's live render, the click's final one
    EXPECT_FALSE(rig.host.renders.back().interactive);
}

// The item spans (100, 100) to (300, 200). A press near a corner or the reset handle is refused
// while it is locked and counts as a press on the item, which logs "selection 0" once for each
// press. The handles along the top edge keep working.
TEST(SxFunStuffPlacementTool, ALockedItemKeepsItsCloseCloneAndLockHandles)
{
    Rig rig;
    SxFunItem& item = rig.owner.add({ 200, 150 }, { 200, 100 }, true);
    item.showsCloneHandle = item.showsLockHandle = item.showsResetHandle = true;
    rig.select(item);

    rig.press({ 295, 195 }); // beside a corner: no scaling for a locked item
    rig.drag({ 350, 250 });
    rig.release({ 350, 250 }, true);
    rig.press({ 200, 195 }); // beside the reset handle: refused too
    rig.release({ 200, 195 });
    EXPECT_EQ(item.size, juce::Point<float>(200, 100));
    EXPECT_EQ(rig.owner.log, (Log { "selection 0", "selection 0" }));
    rig.owner.log.clear();

    // The copy lies 30 right and 30 down, from (200, 150) to (230, 180). It takes over the lock
    // and the selection, and one undo state is stored.
    rig.click({ 234, 100 }); // the clone handle, 34 right of the top edge's middle
    ASSERT_EQ(rig.owner.items.size(), 2u);
    const SxFunItem& clone = *rig.owner.items[1];
    EXPECT_EQ(clone.center, juce::Point<float>(230, 180));
    EXPECT_TRUE(clone.isSelected);
    EXPECT_FALSE(item.isSelected);
    EXPECT_TRUE(clone.isCurrentlyLocked);
    EXPECT_EQ(rig.owner.log, (Log { "selection 1", "changed final" }));
    EXPECT_EQ(rig.host.undoStates, 1);

    // Cloning moved the selection to the copy, so the original is selected again to get its
    // handles back. The copy starts at y 130 and does not cover the lock handle at y 100.
    rig.tool.selectItem(&item);
    rig.click({ 166, 100 }); // the lock handle, 34 left
    EXPECT_FALSE(item.isCurrentlyLocked);
}

// The item is both hovered and current when it is closed, so the tool has two pointers to forget.
// The close handle sits in the middle of the top edge, at (200, 100).
TEST(SxFunStuffPlacementTool, AnItemTheOwnerDeletesOnCloseIsNeverTouchedAgain)
{
    Rig rig;
    rig.owner.deleteOnClose = true;
    SxFunItem& item = rig.owner.add({ 200, 150 }, { 100, 100 });
    // A second item keeps the list from being empty, because painting draws nothing at all without
    // items and would then prove little.
    rig.owner.add({ 300, 250 }, { 40, 40 });
    rig.select(item);
    rig.hover({ 200, 150 });
    rig.click({ 200, 100 }); // the close handle
    EXPECT_EQ(rig.owner.log, Log { "close" });
    ASSERT_EQ(rig.owner.items.size(), 1u);

    // No item is left under this point. A pointer still kept to the deleted item would be used in
    // one of these calls or in the painting below.
    rig.hover({ 200, 150 });
    rig.drag({ 220, 150 });
    rig.release({ 220, 150 }, true);
    EXPECT_EQ(rig.tool.getHoveredItem(), nullptr);
    EXPECT_EQ(rig.tool.getCurrentItem(), nullptr);
    juce::Image canvas(juce::Image::ARGB, 400, 300, true);
    juce::Graphics g(canvas);
    rig.tool.paintOverImage(g, { 0, 0, 399, 299 });
}

// The last item of the list is in front. The order goes from a b c to b c a, then to c b a, and
// when b is selected with bringToFrontOnSelect to c a b. The report says "selection 2", so the
// move comes before the report.
TEST(SxFunStuffPlacementTool, StackingMovesTheSelectedItem)
{
    Rig rig;
    SxFunItem& a = rig.owner.add({ 100, 100 }, { 50, 50 });
    SxFunItem& b = rig.owner.add({ 200, 100 }, { 50, 50 });
    SxFunItem& c = rig.owner.add({ 300, 100 }, { 50, 50 });
    rig.tool.selectItem(&a);
    rig.tool.bringToFront();
    EXPECT_EQ(rig.owner.items.back().get(), &a);
    rig.tool.selectItem(&c);
    rig.tool.sendToBack();
    EXPECT_EQ(rig.owner.items.front().get(), &c);
    EXPECT_EQ(rig.owner.items[1].get(), &b);

    rig.tool.bringToFrontOnSelect = true;
    rig.tool.selectItem(&b);
    EXPECT_EQ(rig.owner.items.back().get(), &b);
    EXPECT_EQ(rig.owner.log.back(), "selection 2");
}

TEST(SxFunStuffPlacementTool, WithoutThePlacementCallbackKeysAndTimerDoNothing)
{
    Rig rig;
    SxFunItem& item = rig.owner.add({ 200, 150 }, { 100, 100 });
    // Selects the only item, so the keys below have an item they could act on.
    rig.tool.setSelected(true);
    EXPECT_TRUE(item.isSelected);
    rig.tool.documentKeyPressed(juce::KeyPress(juce::KeyPress::rightKey));
    // The result false says that the tool did not use the key, which leaves it to others.
    EXPECT_FALSE(rig.tool.documentKeyPressed(juce::KeyPress('a', juce::ModifierKeys::commandModifier, 0)));
    EXPECT_FALSE(rig.tool.documentKeyPressed(juce::KeyPress(juce::KeyPress::deleteKey)));
    rig.tool.documentKeyStateChanged(false);
    rig.tool.timerCallback(SxPlacementTool::nudgeTimerId);
    EXPECT_EQ(item.center, juce::Point<float>(200, 150));
    EXPECT_EQ(rig.document.wholeRepaints, 0);
    EXPECT_TRUE(rig.host.renders.empty());
}

// Gives each handle picture a plain colour of its own, so a single pixel tells which handle was
// drawn at a spot.
TEST(SxFunStuffPlacementTool, PaintsTheHandlesTheItemOffers)
{
    const juce::Colour background(0xff000000), closeColour(0xffff0000), cloneColour(0xff00ff00), lockColour(0xff0000ff),
        unlockColour(0xffffff00), editColour(0xffff00ff), resetColour(0xff00ffff);
    const auto solid = [](juce::Colour colour)
    {
        juce::Image image(juce::Image::ARGB, 8, 8, true, juce::SoftwareImageType());
        image.clear(image.getBounds(), colour);
        return image;
    };
    // The tool keeps the pictures of its first paint for the whole run.
    testing_support::TestImageStore store;
    store.putUIImage("butn_close", solid(closeColour));
    store.putUIImage("butn_clone", solid(cloneColour));
    store.putUIImage("butn_lock", solid(lockColour));
    store.putUIImage("butn_unlock", solid(unlockColour));
    store.putUIImage("butn_edit", solid(editColour));
    store.putUIImage("butn_reset", solid(resetColour));

    struct Case
    {
        const char* name;
        float width;
        bool edit, lock, clone, locked, uniform;
        // Just below the handle spots left, middle and right of the top edge:
        // T - 34, T, T + 34 for three handles, T - 17, T + 17 for two.
        int leftX, middleX;
        juce::Colour left, middle, right;
        juce::Colour outline, rotationHandle;
    };
    const juce::Colour white(0xffffffff), grey(0xff969696);
    // The 100 px item asks for edit and clone but is too narrow for them, which leaves close alone
    // at 200. Lock and close make two handles, at 200 - 17 = 183 and 200 + 17 = 217. The locked
    // item has a grey outline and still a white rotation handle. Uniform scaling shows no rotation
    // handle, as a corner drag turns the item there.
    const Case cases[] = {
        { "100 px: close and reset only", 100, true, false, true, false, false, 166, 200, background, closeColour,
          background, white, white },
        { "200 px with edit and clone", 200, true, false, true, false, false, 166, 200, editColour, closeColour,
          cloneColour, white, white },
        { "locked", 200, false, true, false, true, false, 183, 217, lockColour, closeColour, background, grey, white },
        { "unlocked", 200, false, true, false, false, true, 183, 217, unlockColour, closeColour, background, white,
          background },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Rig rig;
        rig.tool.uniformScaling = c.uniform;
        SxFunItem& item = rig.owner.add({ 200, 150 }, { c.width, 100 }, c.locked);
        item.showsEditHandle = c.edit;
        item.showsLockHandle = c.lock;
        item.showsCloneHandle = c.clone;
        item.showsResetHandle = true;
        rig.tool.selectItem(&item);
        juce::Image canvas(juce::Image::ARGB, 400, 300, true);
        {
            // The Graphics object ends with this block, so that its drawing is complete before
            // pixels are read.
            juce::Graphics g(canvas);
            g.fillAll(background);
            rig.tool.paintOverImage(g, { 0, 0, 399, 299 });
        }
        // The top edge is at y 100. Five pixels lower a spot without a handle shows the background
        // and not the outline.
        EXPECT_EQ(canvas.getPixelAt(c.leftX, 105), c.left);
        EXPECT_EQ(canvas.getPixelAt(c.middleX, 105), c.middle);
        EXPECT_EQ(canvas.getPixelAt(234, 105), c.right);
        EXPECT_EQ(canvas.getPixelAt(200, 205), resetColour);
        const int leftEdge = static_cast<int>(200 - c.width / 2);
        EXPECT_EQ(canvas.getPixelAt(leftEdge, 150), c.outline);
        EXPECT_EQ(canvas.getPixelAt(200, 150), c.outline); // the centre dot
        // Three pixels right of the rotation handle's centre, which is at (200, 225).
        EXPECT_EQ(canvas.getPixelAt(203, 225), c.rotationHandle);
    }
}

namespace
{
    // An item that counts the times its editor is asked for.
    struct EditedItem : SxFunItem
    {
        void showEditorCallOut() override { ++editorsShown; }
        int editorsShown = 0;
    };
} // namespace

// The mode is read after each click, so it has to outlast the release and hold the last handle
// pressed. The edit click goes to the item alone, the reset click to the owner alone.
TEST(SxFunStuffPlacementTool, StillClicksOnTheEditAndResetHandlesGoToTheItemAndTheOwner)
{
    Rig rig;
    // 200 wide: the edit handle 17 left of the top edge's middle (200, 100), close 17 right.
    auto& item = rig.owner.add<EditedItem>({ 200, 150 }, { 200, 100 });
    item.showsEditHandle = item.showsResetHandle = true;
    rig.select(item);

    rig.click({ 183, 100 });
    EXPECT_EQ(rig.tool.getMode(), SxFunStuffPlacementTool::editHandleMode);
    EXPECT_EQ(item.editorsShown, 1);
    rig.click({ 200, 200 }); // the bottom edge's middle
    EXPECT_EQ(rig.tool.getMode(), SxFunStuffPlacementTool::resetHandleMode);
    EXPECT_EQ(rig.owner.log, Log { "reset" });

    // A press on a handle that is dragged away is no click; its drag changes
    // nothing but is still reported.
    rig.press({ 183, 100 });
    rig.drag({ 150, 120 });
    rig.release({ 150, 120 }, true);
    EXPECT_EQ(item.editorsShown, 1);
    EXPECT_EQ(item.center, juce::Point<float>(200, 150));
    EXPECT_EQ(item.size, juce::Point<float>(200, 100));
    // The drag is logged as a step, but its release adds no "changed final", unlike the release
    // after a real move.
    EXPECT_EQ(rig.owner.log, (Log { "reset", "changed step" }));
}

// With live renders off, a step asks the document to repaint an area and the host renders nothing
// until the release.
TEST(SxFunStuffPlacementTool, WithoutLiveRendersADragRepaintsOnlyTheRegionAroundTheItem)
{
    Rig rig;
    rig.owner.live = false;
    SxFunItem& item = rig.owner.add({ 100, 100 }, { 60, 60 });
    rig.select(item);
    rig.press({ 100, 100 });
    rig.drag({ 110, 100 });
    EXPECT_TRUE(rig.host.renders.empty());
    ASSERT_EQ(rig.document.repaintedAreas.size(), 1u);
    // The old and the new bounds, grown by 75 view pixels at zoom 1.
    const juce::Rectangle<int> area = rig.document.repaintedAreas[0];
    // The old bounds start at 70 and the new ones end at 140, so together they are 70 wide and 60
    // high. Growing by 74 must fit into the area and growing by 80 must not, which leaves room for
    // rounding around 75.
    EXPECT_TRUE(area.contains(juce::Rectangle<int>(70 - 74, 70 - 74, 70 + 148, 60 + 148)));
    EXPECT_FALSE(area.contains(juce::Rectangle<int>(70 - 80, 70 - 80, 70 + 160, 60 + 160)));
    ASSERT_EQ(rig.owner.changes.size(), 1u);

    rig.release({ 110, 100 }, true);
    ASSERT_EQ(rig.host.renders.size(), 1u); // the release renders the image all the same
    EXPECT_EQ(rig.host.renders[0].region, rig.document.getImageBounds());
    EXPECT_FALSE(rig.host.renders[0].interactive);
    EXPECT_EQ(rig.owner.log, (Log { "changed step", "changed final" }));
}

// Choosing the tool keeps an item that is already selected and only reports it. The first item is
// selected only when no item is.
TEST(SxFunStuffPlacementTool, SelectingTheToolTellsOfTheSelectedItemOrSelectsTheFirst)
{
    Rig rig;
    rig.tool.setSelected(true); // no items: nothing to tell
    rig.tool.setSelected(false);
    SxFunItem& first = rig.owner.add({ 100, 100 }, { 60, 60 });
    SxFunItem& second = rig.owner.add({ 250, 100 }, { 60, 60 });
    rig.tool.setSelected(true);
    EXPECT_TRUE(first.isSelected);
    rig.tool.setSelected(false);
    rig.tool.selectItem(&second);
    rig.owner.log.clear();
    rig.tool.setSelected(true);
    EXPECT_EQ(rig.owner.log, Log { "selection 1" });
    EXPECT_FALSE(first.isSelected);
    EXPECT_TRUE(second.isSelected);
}

// Nothing is selected here, so the pixel on the left edge shows the outline flags alone. The faint
// hover outline is a see-through white, checked as a red value between 20 and 150 instead of an
// exact colour.
TEST(SxFunStuffPlacementTool, UnselectedItemsAreOutlinedAsTheFlagsSayAndNothingShowsDuringAFullRender)
{
    struct OverlayOwner : Owner
    {
        void paintOverlay(SxFunStuffPlacementTool*, juce::Graphics&, juce::Component&) override { ++overlays; }
        int overlays = 0;
    };
    struct Case
    {
        const char* name;
        bool outlineAll, hoverOutline, hovered, locked, fullRender, drawDuringFullRender;
        // The left edge's middle, on black: exact, or only dimmer than full white.
        juce::Colour exact;
        bool dim;
    };
    const juce::Colour black(0xff000000), white(0xffffffff), grey(0xff969696);
    const Case cases[] = {
        { "every item outlined", true, false, false, false, false, false, white, false },
        { "a locked item outlined in grey", true, false, false, true, false, false, grey, false },
        { "the outline of all wins over the hover's", true, true, true, false, false, false, white, false },
        { "the hovered item outlined faintly", false, true, true, false, false, false, black, true },
        { "an item not hovered", false, true, false, false, false, false, black, false },
        { "no hover outline", false, false, true, false, false, false, black, false },
        { "during a full render", true, false, false, false, true, false, black, false },
        { "during a full render, drawn when asked", true, false, false, false, true, true, white, false },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Rig rig;
        OverlayOwner owner;
        rig.tool.funCallback = &owner;
        rig.tool.outlineAllItems = c.outlineAll;
        rig.tool.hoverOutline = c.hoverOutline;
        rig.tool.drawDuringFullRender = c.drawDuringFullRender;
        rig.host.renderInProgress = c.fullRender;
        owner.add({ 100, 100 }, { 60, 60 }, c.locked); // left edge at x 70
        owner.add({ 300, 200 }, { 20, 20 });
        // The point (200, 250) lies on neither item.
        rig.hover(c.hovered ? juce::Point<float>(100, 100) : juce::Point<float>(200, 250));

        juce::Image canvas(juce::Image::ARGB, 400, 300, true);
        {
            juce::Graphics g(canvas);
            g.fillAll(black);
            rig.tool.paintOverImage(g, { 0, 0, 399, 299 });
        }
        const juce::Colour edge = canvas.getPixelAt(70, 100);
        if (c.dim)
        {
            EXPECT_GT(edge.getRed(), 20);
            EXPECT_LT(edge.getRed(), 150);
        }
        else
        {
            EXPECT_EQ(edge, c.exact);
        }
        // The overlay follows the same rule as the outlines: one call for each paint, and none
        // during a full render unless drawing was asked for.
        EXPECT_EQ(owner.overlays, c.fullRender && !c.drawDuringFullRender ? 0 : 1);
    }

    // Without items nothing is drawn, not even the owner's overlay.
    Rig rig;
    OverlayOwner owner;
    rig.tool.funCallback = &owner;
    juce::Image canvas(juce::Image::ARGB, 400, 300, true);
    juce::Graphics g(canvas);
    rig.tool.paintOverImage(g, { 0, 0, 399, 299 });
    EXPECT_EQ(owner.overlays, 0);
}

// Compares the pixels that the hover outline changed with the area repainted when the hover ends;
// a changed pixel outside it would stay on screen. The zoom of 0.3 and the fractional offset,
// centre and size put the edges between whole pixels, where rounding could make the area too
// small.
TEST(SxFunStuffPlacementTool, TheRepaintWhenTheHoverMovesOffCoversTheWholeOutlineBelowZoomOne)
{
    const auto paint = [](Rig& rig)
    {
        juce::Image canvas(juce::Image::ARGB, 400, 300, true);
        juce::Graphics g(canvas);
        g.fillAll(juce::Colours::black);
        rig.tool.paintOverImage(g, rig.document.imageToView(SxBounds(0, 0, 1199, 899)));
        return canvas;
    };
    Rig rig;
    rig.document.zoom = 0.3f;
    rig.document.offset = { 30.7f, 20.2f };
    rig.tool.hoverOutline = true;
    SxFunItem& item = rig.owner.add({ 500.5f, 400.3f }, { 219.7f, 203.3f });
    const juce::Image before = paint(rig);
    // Pointer events carry view positions, so the item's centre has to be converted. In the tests
    // at zoom 1 the two are the same.
    rig.hover(rig.document.imageToView(item.center));
    const juce::Image hovered = paint(rig);
    rig.hover({ 1, 1 });
    // The first area belongs to the hover arriving and the second to its leaving.
    ASSERT_EQ(rig.document.repaintedAreas.size(), 2u);

    int outlined = 0;
    for (int y = 0; y < hovered.getHeight(); ++y)
        for (int x = 0; x < hovered.getWidth(); ++x)
            if (hovered.getPixelAt(x, y) != before.getPixelAt(x, y))
            {
                ++outlined;
                ASSERT_TRUE(rig.document.repaintedAreas[1].contains(x, y)) << "left at " << x << ", " << y;
            }
    // Without this check an outline that was never drawn would pass the loop above.
    EXPECT_GT(outlined, 100) << "the outline is drawn";
}

// Leaving the canvas neither drops the hovered item nor repaints. The outline shows although
// hoverOutline is not set here, so the test also relies on that flag being on from the start.
TEST(SxFunStuffPlacementTool, LeavingTheCanvasFromAnItemKeepsItsOutline)
{
    Rig rig;
    SxFunItem& item = rig.owner.add({ 100, 100 }, { 60, 60 }); // left edge at x 70
    rig.hover({ 100, 100 });
    rig.document.repaintedAreas.clear();

    rig.tool.documentMouseExit(toolPointer(0, { 100, 100 }, { 100, 100 }));
    EXPECT_EQ(rig.tool.getHoveredItem(), &item);
    EXPECT_TRUE(rig.document.repaintedAreas.empty());
    EXPECT_GT(paintedOnBlack(rig).getPixelAt(70, 100).getRed(), 20) << "hover outline";
}

// The new item gets the address of the hovered one. Looking up the kept pointer in the new list
// would find it and outline an item the pointer is not on, so itemsReplaced has to forget the
// hover outright.
TEST(SxFunStuffPlacementTool, NoNewItemTakesTheHoverOfAnItemTheOwnerReplaced)
{
    Rig rig;
    rig.owner.add({ 100, 100 }, { 60, 60 });
    rig.owner.add({ 300, 100 }, { 40, 40 });
    rig.hover({ 300, 100 });
    const SxFunItem* const hovered = rig.tool.getHoveredItem();
    ASSERT_EQ(hovered, rig.owner.items[1].get());
    rig.tool.documentMouseExit(toolPointer(0, { 300, 100 }, { 300, 100 }));

    // New items, the first, far from the pointer, made where the hovered one was (left edge at x 170).
    SxFunItem& made = rig.owner.replaceAllByOne(1, { 200, 250 }, { 60, 40 });
    // Makes sure that the address really is the same, as the test would show nothing otherwise.
    ASSERT_EQ(&made, hovered);
    rig.owner.add({ 100, 100 }, { 60, 60 });
    rig.tool.itemsReplaced();

    EXPECT_EQ(rig.tool.getHoveredItem(), nullptr);
    const juce::Image canvas = paintedOnBlack(rig);
    for (int y = 0; y < canvas.getHeight(); ++y)
        for (int x = 0; x < canvas.getWidth(); ++x)
            ASSERT_EQ(canvas.getPixelAt(x, y), juce::Colour(juce::Colours::black))
                << "a hover outline at (" << x << ", " << y << ")";

    // Forgetting must not block the address: a real move onto the new item makes it the hovered
    // one.
    rig.hover({ 200, 250 });
    EXPECT_EQ(rig.tool.getHoveredItem(), &made);
    EXPECT_GT(paintedOnBlack(rig).getPixelAt(170, 250).getRed(), 20) << "hover outline";
}

// The second press stops the move that the first one began. When the second pointer goes up, the
// first is still down and its drag by (50, 20) has no effect. Only after the last release does a
// new press move the item again, from x 100 to 120.
TEST(SxFunStuffPlacementTool, ASecondPointerSuspendsTheEditUntilEveryPointerIsUp)
{
    Rig rig;
    SxFunItem& item = rig.owner.add({ 100, 100 }, { 60, 60 });
    rig.select(item);
    rig.press({ 100, 100 });
    ASSERT_EQ(rig.tool.getMode(), SxFunStuffPlacementTool::moveItemMode);

    const PointerEvent second = toolPointer(1, { 300, 250 }, { 300, 250 });
    rig.document.pointers.push_back(second);
    rig.tool.documentMouseDown(second);
    PointerEvent first = rig.event({ 150, 120 }, {}, true);
    rig.document.pointers.front() = first;
    rig.tool.documentMouseDrag(first); // two pointers: a pinch step
    rig.document.pointers.pop_back();
    rig.tool.documentMouseUp(second);
    rig.tool.documentMouseDrag(first); // one pointer left, still pinching
    EXPECT_EQ(item.center, juce::Point<float>(100, 100));
    rig.release({ 150, 120 }, true);
    // The broken-off move leaves no report at all, not even a final one.
    EXPECT_TRUE(rig.owner.log.empty());

    rig.press({ 100, 100 });
    rig.drag({ 120, 100 });
    rig.release({ 120, 100 }, true);
    EXPECT_EQ(item.center, juce::Point<float>(120, 100));
    EXPECT_EQ(rig.owner.log, (Log { "changed step", "changed final" }));
}
