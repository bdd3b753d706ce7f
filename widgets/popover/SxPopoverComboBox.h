#pragma once

#include "SxCallOutBox.h"
#include "SxComponent.h"
#include "SxImageButton.h"
#include "SxImageComponent.h"
#include "SxScroller.h"

#include <memory>
#include <vector>

// A list of texts shown as a pop-over: a scrolling column of full-width rows
// (each a picture button with a centred text, rowHeight + 3 px apart) inside
// an SxCallOutBox pointing at an anchor component.
//
// - Build it, fill it with addItem, set `callback`, then showPopover. The
//   visible height is min((rowHeight + 3) x items, maxPopupHeight); the rest
//   scrolls by dragging (10-px vertical bar; the release that ends a drag
//   chooses no row).
// - A row click ends the modal state, deletes the box, then tells the
//   callback itemSelected (this, row index) last, so the owner may delete the
//   combo box there. Without a callback the click only closes the pop-over.
// - A dismissal (Escape, a release outside) tells popoverControlChanged
//   (this); the hidden box is deleted after the current message.
// - It owns its rows, its scroller and its box; destroying it closes an open
//   pop-over.
// - Showing it again closes the previous pop-over first.
// Message thread only.
class SxPopoverComboBox : public SxComponent,
                          public juce::Button::Listener,
                          public SxControlChangedCallback,
                          private juce::AsyncUpdater
{
public:
    struct PopoverItem
    {
        juce::String text;
        SxImageButton* button;       // a row of the list, owned by it
        SxImageComponent* separator; // the line under the row, owned by the list
    };

    SxPopoverComboBox(const juce::String& componentName, int popupWidth, int maxPopupHeight, bool verticalOnly);
    ~SxPopoverComboBox() override;

    // For the next showPopover; 32 after construction.
    virtual void setRowHeight(int height);
    // A row whose highlight shows only under the mouse.
    virtual void addItem(const juce::String& text);
    // A row showing `image` (stretched, at opacity 0.9 until the mouse is over it).
    virtual void addItem(const juce::String& text, const juce::Image& image);
    // Opens the pop-over pointing at `anchor` (through the host's main window).
    virtual void showPopover(juce::Component* anchor);
    // Enables or disables every row whose text equals `text`.
    virtual void setItemEnabled(const juce::String& text, bool enabled);

    void buttonClicked(juce::Button* button) override;
    // The box was dismissed without a choice.
    void controlChanged(juce::Component* sender) override;

    // The open pop-over; null when none is open.
    SxCallOutBox* getPopup() const { return popup.get(); }
    SxScroller& getScroller() const { return *scroller; }
    const std::vector<PopoverItem>& getItems() const { return items; }

    // Not owned; set by the owner right after construction.
    SxPopoverComboBoxCallback* callback = nullptr;

protected:
    // For variants that lay the pop-over out their own way: the sizes, the
    // component inside the scroller that holds the rows, and opening the box
    // around their own content (closing an open one first).
    int getPopupWidth() const { return popupWidth; }
    int getMaxPopupHeight() const { return maxPopupHeight; }
    int getRowHeight() const { return rowHeight; }
    SxComponent& getList() const { return *list; }
    void openPopup(juce::Component& content, juce::Component* anchor);
    void closePopup();

private:
    void appendRow(const juce::String& text, const juce::Image& image, float normalOpacity);
    void handleAsyncUpdate() override;

    const int popupWidth;
    const int maxPopupHeight;
    const bool verticalOnly;
    int rowHeight = 32;
    // Declared before the box, which shows it and goes first.
    std::unique_ptr<SxScroller> scroller;
    SxComponent* list; // viewed and owned by the scroller
    std::vector<PopoverItem> items;
    std::unique_ptr<SxCallOutBox> popup;

    JUCE_DECLARE_NON_COPYABLE(SxPopoverComboBox)
};
