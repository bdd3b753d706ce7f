/*
 * Turns a list of names into a strip of segment buttons inside a scroller. addSegment only
 * collects names; buildButtons makes the components from them, so the controller's height and the
 * public settings have to be in place first. container holds the whole tree, while row, scroller,
 * the arrows and selection are plain pointers into it that clear resets together. resized then
 * decides between a centred and a scrolled row, and clicks on segments and arrows alike come in
 * through buttonClicked.
 */
#include "SxScrollingSegmentController.h"

#include "SxComponent.h"
#include "SxComponentTree.h"
#include "SxImageButton.h"
#include "SxImageComponent.h"
#include "SxKitImages.h"

namespace
{
    // The bounds strings below spell this width out as 30, and as 60 for both arrows, so they have
    // to change with it.
    constexpr int arrowWidth = 30;

    void addStretchedImage(juce::Component& parent, const juce::String& image, const juce::String& bounds)
    {
        auto* component = new SxImageComponent({});
        component->setImage(SxKitImages::get().getUIImage(image), juce::RectanglePlacement::stretchToFit);
        parent.addAndMakeVisible(component);
        sx::setBounds(*component, bounds);
    }
} // namespace

SxScrollingSegmentController::SxScrollingSegmentController() = default;

SxScrollingSegmentController::~SxScrollingSegmentController()
{
    clear();
}

void SxScrollingSegmentController::clear()
{
    // A juce::Component does not delete its children, so they go while the container still lists
    // them.
    if (container != nullptr)
        deleteChildrenLastFirst(*container);
    container.reset();
    selection.forget();
    row = nullptr;
    scroller = nullptr;
    leftArrow = rightArrow = nullptr;
}

// Names outlast clear, so building again shows the earlier names together with any added since.
void SxScrollingSegmentController::addSegment(const juce::String& name)
{
    names.add(name);
}

// Expects container to exist. The hover and pressed pictures go by suffix, as in tool_arrowL-hover
// and tool_arrowL-down.
juce::Button* SxScrollingSegmentController::makeArrow(const juce::String& name, const juce::String& image,
                                                      const juce::String& bounds)
{
    auto& images = SxKitImages::get();
    auto* arrow = new SxImageButton(name);
    sx::setButtonImages(*arrow, false, true, true, images.getUIImage(image), 1.0f, juce::Colours::transparentBlack,
                        images.getUIImage(image + "-hover"), 1.0f, juce::Colours::transparentBlack,
                        images.getUIImage(image + "-down"), 1.0f, juce::Colours::transparentBlack);
    container->addAndMakeVisible(arrow);
    sx::setBounds(*arrow, bounds);
    arrow->setVisible(false);
    arrow->addListener(this);
    return arrow;
}

void SxScrollingSegmentController::buildButtons()
{
    clear();
    const int height = getHeight();
    const int count = names.size();

    container = std::make_unique<juce::Component>();
    addAndMakeVisible(*container);
    sx::setBounds(*container, "0, 0, left + parent.width, top + parent.height");

    scroller = new SxScroller("SxScrollingSegementControllerScroller");
    container->addAndMakeVisible(scroller);
    scroller->setComponentID("PresetScrollerComponent");
    scroller->setInterceptsMouseClicks(true, true);
    sx::setBounds(*scroller, "40, 0, left + parent.width-80, top + parent.height");
    scroller->setScrollBarsShown(false, true);
    scroller->setScrollBarThickness(0);
    scroller->dragsHorizontally = true;
    scroller->scrollerCallback = this;
    // The shading pictures are added later and would otherwise lie in front of the segments.
    scroller->setAlwaysOnTop(true);

    row = new juce::Component();
    // The true hands row to the scroller, which deletes it; the member only points to it.
    scroller->setViewedComponent(row, true);
    sx::setBounds(*row, "0, 0, left + " + juce::String(count * segmentWidth) + ", top + parent.height");
    // Drags that start on a segment scroll the row.
    row->addMouseListener(scroller, true);
    row->setVisible(true);

    addStretchedImage(*container, "ui_butn-bar_shadowtop", "1, 0, left + parent.width - 2, top + 2");
    addStretchedImage(*container, "ui_butn-bar_shadowbottom",
                      "1, 0 + " + juce::String(height) + ", left + parent.width - 2, top + 2");
    addStretchedImage(*container, "ui_butn-bar_preset", "1, 0, left + parent.width - 2, top + " + juce::String(height));

    leftArrow = makeArrow("leftArrowButton", "tool_arrowL", "0, 0, left + 30, top + " + juce::String(height));
    rightArrow =
        makeArrow("rightArrowButton", "tool_arrowR", "parent.width-30, 0, left + 30, top + " + juce::String(height));

    for (int i = 0; i < count; ++i)
    {
        auto button = sx::makeSegmentButton(i, count, this, names[i], 12.0f, segmentWidth, height);
        button->setBounds(i * segmentWidth, 0, segmentWidth, height);
        button->addListener(this);
        row->addAndMakeVisible(button.get());
        button->toFront(false);
        selection.add(button.release());
    }
    if (centreRow)
    {
        // Four segments of 50 px in a 500 px controller run from 150 to 350. Both values are
        // doubles because %f takes nothing else.
        const double rowWidth = segmentWidth * static_cast<double>(selection.size());
        sx::setBounds(*scroller, juce::String::formatted("(parent.width / 2) - %f, 0, left + %f, top + parent.height",
                                                         rowWidth / 2, rowWidth));
    }
    selectSegment(0);
}

void SxScrollingSegmentController::resized()
{
    if (row == nullptr || scroller == nullptr)
        return;
    const int rowWidth = row->getWidth();
    // With 400 px of width, a 300 px row is below 340 and gets centred, while one of exactly 340
    // scrolls.
    if (rowWidth < getWidth() - 2 * arrowWidth)
    {
        leftArrow->setVisible(false);
        rightArrow->setVisible(false);
        sx::setBounds(*scroller, "(parent.width / 2) - (width / 2), 0, left + " + juce::String(rowWidth) + ", top + " +
                                     juce::String(scroller->getHeight()));
        return;
    }
    // A 300 px view at x 100 over a 600 px row ends at 400, so both arrows show; at x 300 it ends
    // at 600 and the right one hides.
    const juce::Rectangle<int> visible(scroller->getViewPositionX(), 0, scroller->getViewWidth(), 1);
    rightArrow->setVisible(visible.getRight() < rowWidth);
    leftArrow->setVisible(visible.getX() != 0);
    sx::setBounds(*scroller, "30, 0, left + parent.width-60, top + " + juce::String(scroller->getHeight()));
}

void SxScrollingSegmentController::selectSegment(int index)
{
    // Also covers buildButtons selecting 0 in an empty row, which select would assert on.
    if (index >= 0 && index < selection.size())
        selection.select(index);
}

void SxScrollingSegmentController::buttonClicked(juce::Button* button)
{
    if (!isAcceptingClicks())
        return;
    if (button == leftArrow || button == rightArrow)
    {
        const int step = button == leftArrow ? -segmentWidth : segmentWidth;
        scroller->animateScrollTo(scroller->getViewPosition() + juce::Point<int>(step, 0));
        return;
    }
    const int index = button->getName().getIntValue();
    selectSegment(index);
    // Called after the selection has moved, so getSelectedIndex already gives the new segment.
    if (callback != nullptr)
        callback->segmentChanged(index, this);
}
