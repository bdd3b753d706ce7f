#pragma once

#include "EaseComponentAnimator.h"
#include "SxCallbacks.h"
#include "SxComponent.h"
#include "SxImageButton.h"
#include "SxImageComponent.h"
#include "SxScroller.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

class GenericImageList;
class SxCallOutBox;
class SxCheckbox;
class SxPanelComponent;
class SxThumbnailFiller;

// The sliding panel of a pop-up list: a click released outside it while it is
// modal dismisses the list. Deletes its children when it goes.
class ImageListModalContainer : public SxComponent
{
public:
    ImageListModalContainer();
    void inputAttemptOnMouseUpWhenModal() override;

    // Not owned; set by the list.
    GenericImageList* owner = nullptr;
};

// The kit's picture picker: numbered square thumbnails of a resource-pack
// group (setImageGroup) or of the owner's encoded pictures (setImageData), one
// of which the user picks; the choice goes to the callback's
// imageListItemChosen.
//
// Presentations (flags set before the first build):
// - pop-up: the list is a small button showing the chosen picture; a click
//   slides a panel ("slideComponent", 256 px plus a 50 px margin) in from the
//   main component's right edge over the effect column (300 ms, easing 10),
//   modal, holding the grid, the title, a "Close" button and the auto-close
//   check box. Picking a cell with auto-close on ("shouldCloseImageList", true
//   when unset) slides the panel out and reports 350 ms after the click; with
//   it off the report comes at once and the panel stays. "Close", Escape and
//   a click outside the panel close it without a report. A click on the main
//   button while the panel slides does nothing.
// - pop-up full-window (fullWindow): the panel covers the whole main
//   component at once (no slide, no modal state, no check box); "Close" and
//   Escape take it away at once.
// - inline: the grid fills the list itself.
//
// Grid (every build): with W x H the scroller's size, cell size S = (W - 16)
// / columns - 12 and spacing G = (W - columns x S) / (columns + 1); a list
// with one column and a row count lays its cells out in rows instead (S = H
// - 12, G = 15, ceil(count / rows) cells a row).
//
// Pictures: a group's pictures are shared through SxNamedImageCache under
// group + "/" + name. A build makes every cell at once; a cell whose picture
// is not cached yet gets it from the kit's worker thread, visible rows first,
// through the message queue. The main button's picture is decoded at once.
// With lazyCells the grid exists only while the panel is open.
//
// Reports are always posted (the owner never hears inside a click) and merge
// while one is pending; setSelectedIndex and selectByName report nothing.
// Message thread only.
class GenericImageList : public SxComponent,
                         public juce::Button::Listener,
                         public juce::MultiTimer,
                         public juce::ChangeListener,
                         public juce::AsyncUpdater,
                         public SxControlChangedCallback,
                         public juce::KeyListener
{
public:
    static constexpr int panelArrivedTimer = 100;
    static constexpr int panelGoneTimer = 101;
    static constexpr int reportTimer = 102;
    static constexpr int modalEndTimer = 103;
    static constexpr int panelWidth = 256;
    static constexpr int panelTop = 33;
    static constexpr int panelMargin = 50;
    static constexpr int slideMs = 300;
    static constexpr int reportDelayMs = 350;

    // `contentBounds`: the call-out content's bounds as a relative-rectangle
    // text (call-out lists only).
    explicit GenericImageList(const juce::String& contentBounds = {});
    ~GenericImageList() override;

    virtual bool isOpen() const { return open; }
    // Whether the panel is sliding in or out.
    bool isSliding() const { return panel != nullptr && animator.isAnimating(panel.get()); }
    // A click on the main button: opens when closed, closes when open.
    virtual void toggleOpen();
    // build (skipping the cells with lazyCells, which are built on opening).
    virtual void rebuild();
    virtual void clear() { releaseCells(); }
    // Items from a resource-pack group, in pack order.
    virtual void setImageGroup(const juce::String& group);
    // Items from encoded pictures (copied); used when no group is set.
    virtual void setImageData(std::vector<juce::MemoryBlock> encodedPictures);
    virtual void setColumns(int count);
    // Selects the item whose name equals the name's base (without folders,
    // either separator, and without extension), ignoring case; the last match
    // wins; no match selects item 0. Reports nothing.
    virtual void selectByName(const juce::String& name);
    // Shows the selection frame and the main button's picture for the index
    // and remembers where to scroll on opening; a negative index shows no
    // item: no frame and an empty main button. Reports nothing.
    virtual void setSelectedIndex(int index);
    int getSelectedIndex() const { return selectedIndex; }
    virtual void dismiss() { close(); }
    // Slides the open panel out; ignored while the panel moves.
    virtual void close();
    // Builds the scroller, the panel (pop-up), the grid and, unless skipCells,
    // the cells, once; then selects the selected index again.
    virtual void build(bool skipCells);
    // Frees the grid (and the pop-up panel) so that the next build builds again.
    virtual void releaseCells();

    void buttonClicked(juce::Button* button) override;
    void buttonStateChanged(juce::Button*) override {}
    void timerCallback(int timerId) override;
    // A broadcaster the list listens to reports the selected index, as a choice does.
    void changeListenerCallback(juce::ChangeBroadcaster*) override;
    void handleAsyncUpdate() override;
    void controlChanged(juce::Component* sender) override;
    // Escape on the panel, heard as its key listener; the component's own
    // key handling stays the framework's.
    using juce::Component::keyPressed;
    bool keyPressed(const juce::KeyPress& key, juce::Component* originatingComponent) override;

    void mouseDown(const juce::MouseEvent&) override {}
    void mouseDrag(const juce::MouseEvent&) override {}
    void mouseUp(const juce::MouseEvent&) override {}
    void paint(juce::Graphics&) override {}

    int getItemCount() const { return itemCount; }
    const juce::StringArray& getItemNames() const { return itemNames; }
    int getCellSize() const { return cellSize; }
    int getSpacing() const { return spacing; }
    juce::Point<int> getSavedScroll() const { return savedScroll; }
    SxScroller* getScroller() const { return scroller; }
    const std::vector<SxImageButton*>& getCells() const { return cells; }
    juce::Component* getGrid() const;
    juce::Component* getPanel() const { return panel.get(); }
    SxImageButton* getMainButton() const { return mainButton; }
    juce::Component* getSelectionFrame() const { return selectionFrame; }
    SxCheckbox* getAutoCloseCheckbox() const { return autoCloseCheckbox; }
    // The shown call-out box (call-out lists); null before the first opening.
    SxCallOutBox* getCallOutBox() const { return callOutBox.get(); }
    // Whether every cell shows its picture (those that have one).
    bool allPicturesShown() const;

    // Set by the owner before the first build.
    bool showSelectionFrame = true;
    bool showNumbers = true;
    // Each row starts 4 px further left and each cell sits 4 px right of and
    // below its shadow's corner.
    bool insetCells = false;
    bool popUp = false;
    bool showShadows = true;
    bool lazyCells = false;
    bool fullWindow = false;
    bool callOut = false;
    bool framed = false;
    const juce::String callOutContentBounds;
    juce::String title = "null";
    int columns = 0;
    int rows = 0;
    // Not owned.
    GenericImageListCallback* callback = nullptr;
    // Not owned; told of "Close" in framed lists.
    SxControlChangedCallback* cancelCallback = nullptr;

protected:
    juce::String cacheKey(int index) const;
    // The cached picture of an item; a null image when it is not cached (or
    // the list has no group).
    juce::Image cachedPicture(int index) const;
    // The cached picture, else the picture decoded now (and cached).
    juce::Image pictureNow(int index);
    void showPicture(juce::ImageButton& button, const juce::Image& picture, float normal, float over, float down);
    void showOnMainButton(const juce::Image& picture);
    void buildMainButton();
    void buildPanel();
    // The call-out box's content: a framed titled panel holding the scroller.
    void buildCallOutContent();
    // The frame, the title and the scroller of a framed inline list.
    void buildFrame();
    // The scroller, the panel and the grid; the items whose pictures are not
    // cached yet.
    std::vector<int> buildGrid(bool skipCells);
    // The "Close" button and the auto-close check box on `parent`; the check
    // box's state goes into the settings file at once.
    void addFooter(juce::Component& parent);
    void startFilling(const std::vector<int>& missing);
    void stopFilling();
    void pictureDecoded(int generation, int index, const juce::Image& picture);
    void reportChoice() { triggerAsyncUpdate(); }
    bool shouldCloseAfterChoice() const;
    juce::Component* host() const;
    // Where and how the pop-up panel moves: over the column (sliding) or over
    // the whole main component (at once).
    struct SlideGeometry
    {
        int width, top, height, durationMs, margin;
    };
    SlideGeometry slideGeometry() const;
    juce::Rectangle<int> offScreenBounds() const;
    void slidePanelIn();
    void showCallOut();
    void cellClicked(juce::Button& cell);
    // "Close" or Escape: the cancel callback in framed lists, else close.
    void cancel();

    juce::StringArray itemNames;
    std::shared_ptr<const std::vector<juce::MemoryBlock>> itemData;
    int itemCount = 0;
    juce::String imageGroup;
    int selectedIndex = 0;
    int cellSize = 100;
    int spacing = 0;
    bool open = false;
    bool horizontal = false;

    SxScroller* scroller = nullptr;
    std::vector<SxImageButton*> cells;
    // An ImageListModalContainer, or a plain container in full-window mode.
    std::unique_ptr<juce::Component> panel;
    SxImageButton* mainButton = nullptr;
    SxImageComponent* selectionFrame = nullptr;
    SxCheckbox* autoCloseCheckbox = nullptr;
    juce::Button* cancelButton = nullptr;
    std::unique_ptr<SxPanelComponent> callOutContent;
    // Deleted before the content it holds.
    std::unique_ptr<SxCallOutBox> callOutBox;
    juce::Point<int> savedScroll;
    EaseComponentAnimator animator;

    std::unique_ptr<SxThumbnailFiller> filler;
    int fillGeneration = 0;

    JUCE_DECLARE_NON_COPYABLE(GenericImageList)
};
