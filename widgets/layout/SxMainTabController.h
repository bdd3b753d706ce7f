#pragma once

#include "SxComponent.h"
#include "SxMainTabComponent.h"
#include "SxTabSegmentController.h"
#include "SxToolItem.h"

#include <vector>

// Holds the tab pages of the layer whose settings are shown, all stacked at
// the controller's full size, and shows one at a time (the others stay at
// alpha 0). The shell links it with its segment row and fills it whenever
// another layer is selected: clearTabs, addTab per page, layoutTabSegments,
// selectTab.
//
// The layer owns its pages; the controller only shows them and never
// deletes them (clearTabs and its destructor detach them). A page deleted by
// its layer drops out.
// Message thread only.
class SxMainTabController : public SxComponent
{
public:
    SxMainTabController();
    ~SxMainTabController() override;

    // Detaches every page and empties the segment row.
    virtual void clearTabs();
    // Adds the page on top, full size, at alpha 0, and its home button to
    // the segment row.
    virtual void addTab(SxMainTabComponent* page);
    virtual void layoutTabSegments();
    // Shows the page at index (the segment row follows without calling back),
    // hides the shown one, stores the index in the owner when remember is
    // set, and tells the page's callback. Nothing happens for the page already
    // shown or an index that names no page.
    virtual void selectTab(int index, bool remember);
    // selectTab (its index, true) for a page of this controller.
    virtual void selectTabPage(SxMainTabComponent* page);

    int getCurrentIndex() const { return current; }
    int getNumPages() const { return static_cast<int>(pages.size()); }
    SxMainTabComponent* getPage(int index) const;

    // The layer whose pages are shown; not owned.
    SxTabOwner* owner = nullptr;
    // Not owned; set by the shell.
    juce::Component::SafePointer<SxTabSegmentController> segments;

private:
    int current = -1;
    std::vector<juce::Component::SafePointer<SxMainTabComponent>> pages;

    JUCE_DECLARE_NON_COPYABLE(SxMainTabController)
};
