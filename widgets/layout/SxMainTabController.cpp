/*
 * Switches between stacked pages by changing their alpha, and passes each change to the segment
 * row, the owner and the page's callback. Pages are held by SafePointer in the order they were
 * added, so a deleted page leaves a null slot and the other indexes still match those of the
 * segment row. A click in that row ends in selectTab, which answers the row with notify off, so
 * the two do not call each other endlessly.
 */
#include "SxMainTabController.h"

#include "SxComponentTree.h"

SxMainTabController::SxMainTabController() : SxComponent(juce::String())
{
}

SxMainTabController::~SxMainTabController()
{
    // The pages belong to their layer.
    removeAllChildren();
}

SxMainTabComponent* SxMainTabController::getPage(int index) const
{
    if (index < 0 || index >= getNumPages())
        return nullptr;
    return pages[static_cast<size_t>(index)].getComponent();
}

void SxMainTabController::clearTabs()
{
    removeAllChildren();
    pages.clear();
    if (segments != nullptr)
        segments->clearSegments();
    // Without this, selecting index 0 after a refill could be taken for the page already shown and
    // be skipped.
    current = -1;
}

void SxMainTabController::addTab(SxMainTabComponent* page)
{
    if (page == nullptr)
        return;
    pages.emplace_back(page);
    addAndMakeVisible(page);
    page->setName(page->getPageTitle());
    sx::setBounds(*page, "0, 0, parent.width, parent.height");
    sx::setAlphaAndShow(*page, 0.0f);
    if (segments != nullptr)
        segments->addSegment(page->getHomeButton());
}

void SxMainTabController::layoutTabSegments()
{
    if (segments != nullptr)
        segments->layoutSegments();
}

void SxMainTabController::selectTab(int index, bool remember)
{
    auto* page = getPage(index);
    if (index == current || page == nullptr)
        return;
    if (segments != nullptr)
        segments->selectSegment(index, false, true);
    if (auto* shown = getPage(current))
        sx::setAlphaAndShow(*shown, 0.0f);
    sx::setAlphaAndShow(*page, 1.0f);
    // Stored before the owner and the callback are told, so both already see the new index.
    current = index;
    if (owner != nullptr && remember)
        owner->rememberTabIndex(index);
    if (page->callback != nullptr)
        page->callback->tabSelected(page);
}

void SxMainTabController::selectTabPage(SxMainTabComponent* page)
{
    if (page == nullptr || page == getPage(current))
        return;
    for (int i = 0; i < getNumPages(); ++i)
        if (getPage(i) == page)
        {
            selectTab(i, true);
            return;
        }
}
