/*
 * Arranges the pages' home buttons in an inner container and marks the selected one with its own
 * image and a painted box. Buttons are collected by addSegment, then layoutSegments builds the
 * container once; clearSegments must run before another set can be laid out. A button's name holds
 * its index, which leads a click to the entry in the list and to the page in the owner. The owner
 * hears of a selection only when notify is set.
 */
#include "SxTabSegmentController.h"

#include "SxComponentTree.h"
#include "SxImageButton.h"
#include "SxMainTabController.h"
#include "SxPackedColour.h"
#include "SxTabTextAnimationComponent.h"

namespace
{
    constexpr int bubbleOffsetY = -5;
    constexpr int bubbleFadeInMs = 300;
} // namespace

SxTabSegmentController::SxTabSegmentController() : SxComponent(juce::String())
{
}

SxTabSegmentController::~SxTabSegmentController()
{
    // The buttons belong to their pages, so they are detached before the remaining children are
    // deleted.
    clearSegments();
    deleteChildrenLastFirst(*this);
}

void SxTabSegmentController::addSegment(SxTabSegmentButton* button)
{
    if (button == nullptr)
        return;
    button->addListener(this);
    // The size before the append is the new index: the first button is named 0, the third 2.
    button->setName(juce::String(static_cast<int>(buttons.size())));
    buttons.emplace_back(button);
}

void SxTabSegmentController::showUnselected(SxTabSegmentButton& button)
{
    sx::setButtonImages(button, false, true, true, button.unselectedImage, 1.0f, {}, button.unselectedImage, 1.0f, {},
                        button.unselectedDownImage, 1.0f, {}, 0.0f);
    // showSelected turned clicks off; without this a button could not be chosen again once
    // deselected.
    button.setInterceptsMouseClicks(true, true);
}

void SxTabSegmentController::showSelected(SxTabSegmentButton& button)
{
    sx::setButtonImages(button, false, true, true, button.selectedImage, 1.0f, {}, button.selectedImage, 1.0f, {},
                        button.selectedImage, 1.0f, {}, 0.0f);
    button.setInterceptsMouseClicks(false, false);
}

void SxTabSegmentController::clearSegments()
{
    // Returns the button to its page with its normal images and taking clicks, ready to be added
    // again.
    if (selected != nullptr)
        showUnselected(*selected);
    for (auto& button : buttons)
    {
        if (button == nullptr)
            continue;
        button->removeListener(this);
        if (inner != nullptr)
            inner->removeChildComponent(button);
    }
    buttons.clear();
    selected = nullptr;
    if (inner != nullptr)
    {
        inner->removeAllChildren();
        delete inner;
        // A null container is what lets layoutSegments build the row again.
        inner = nullptr;
    }
}

void SxTabSegmentController::layoutSegments()
{
    if (buttons.empty() || inner != nullptr)
        return;

    const int count = static_cast<int>(buttons.size());
    // Every button is taken to be as wide as half the first one's selected image. With 3 buttons,
    // 60-px images and spacing 14 the row is 3 * (14 + 30) = 132 wide and, when centred, starts 66
    // left of the middle.
    const int halfImageWidth = buttons.front() != nullptr ? buttons.front()->selectedImage.getWidth() / 2 : 0;
    const int rowWidth = count * (spacing + halfImageWidth);

    inner = new SxComponent(juce::String());
    addAndMakeVisible(inner);
    sx::setBounds(*inner, centred
                              ? juce::String::formatted("(parent.width / 2) - (%d), 0, left + %d, top + parent.height",
                                                        rowWidth / 2, rowWidth)
                              : juce::String::formatted("0, 0, left + %d, top + parent.height", rowWidth));

    // Half a gap on the left leaves half a gap on the right: in the 132-px row the buttons start
    // at 7, 51 and 95, and the last ends at 125.
    int x = spacing / 2;
    for (auto& button : buttons)
    {
        if (button == nullptr)
            continue;
        inner->addAndMakeVisible(button);
        // Uses the container's height, which follows the controller's, so the controller needs its
        // size before the layout.
        const int y = static_cast<int>((inner->getHeight() - button->getHeight()) * 0.5);
        button->setBounds(x, y, button->getWidth(), button->getHeight());
        if (selected == nullptr)
            selected = button;
        x += button->getWidth() + spacing;
    }
    inner->setVisible(showSegments && count >= 2);
    // The owner shows its first page as well, but with remember off the index it has stored is not
    // overwritten.
    selectSegment(0, true, false);
}

void SxTabSegmentController::selectSegment(int index, bool notify, bool remember)
{
    if (index < 0 || index >= static_cast<int>(buttons.size()))
        return;
    if (selected != nullptr)
        showUnselected(*selected);
    selected = buttons[static_cast<size_t>(index)];
    if (selected != nullptr)
        showSelected(*selected);
    if (notify && owner != nullptr)
        owner->selectTab(index, remember);
    repaint();
}

void SxTabSegmentController::buttonClicked(juce::Button* button)
{
    if (owner == nullptr || button == nullptr || button == selected.getComponent())
        return;
    const int index = button->getName().getIntValue();
    if (index < 0 || index >= static_cast<int>(buttons.size()) || buttons[static_cast<size_t>(index)] == nullptr)
        return;

    // The message deletes itself from its timer, so no pointer is kept here.
    auto* message = new SxTabTextAnimationComponent();
    message->setMessageText(buttons[static_cast<size_t>(index)]->text);
    message->positionAbove(button, bubbleOffsetY);
    message->showMessage(bubbleFadeInMs);
    selectSegment(index, true, true);
}

void SxTabSegmentController::paint(juce::Graphics& g)
{
    g.fillAll(sx::toColour(backgroundColour));
    if (selected == nullptr || inner == nullptr || (showSegments && buttons.size() < 2))
        return;
    g.setColour(sx::toColour(highlightColour));
    // The button's x is relative to the container, hence the added offset. The box reaches half a
    // gap past each side: a 30-px button at 7 gets a 44-px box starting at the container's left
    // edge.
    g.fillRect(selected->getX() + inner->getX() - spacing / 2, 0, spacing + selected->getWidth(), inner->getHeight());
}
