/*
 * Builds the controls that edit one crease, either in a callout box beside its segment or in a
 * panel handed over through setControlHost. Both ways end in buildCreaseCallout, which fills
 * whatever content points to and binds the controls straight to the fields of the crease's data.
 * The content takes the controls over, and the tool keeps references in controls to refresh them
 * later. closeCallout undoes the callout and runs before another one opens or the host changes.
 */
#include "SxCreaseTool.h"

#include "SxAppHost.h"
#include "SxComponentTree.h"
#include "SxLabelSegmentController.h"
#include "SxSliderComposites.h"
#include "ToolDocument.h"

namespace
{
    // The two segment rows: style (crease or fold) and direction (down or up).
    std::unique_ptr<SxLabelSegmentController> makeSegments(const char* name, const juce::String& caption, int* value,
                                                           bool labelBeside, juce::Point<int> size, const char* first,
                                                           const char* second)
    {
        auto segments = std::make_unique<SxLabelSegmentController>(name, caption, value, labelBeside);
        segments->setSize(size.x, size.y);
        segments->addSegment(first);
        segments->addSegment(second);
        segments->buildButtons();
        return segments;
    }

    std::unique_ptr<SxLabelSlider> makeSlider(const char* name, const juce::String& caption, float* value,
                                              const juce::String& tooltip)
    {
        auto slider = std::make_unique<SxLabelSlider>(name, nullptr, caption);
        // The slider holds the address and not a copy, so the float must stay in place for as long
        // as the slider uses it.
        slider->innerSlider->boundFloat = value;
        slider->innerSlider->setTooltip(tooltip);
        return slider;
    }
} // namespace

void SxCreaseTool::showCreaseCallout(int index)
{
    SxAppHost* host = SxAppHost::getInstance();
    juce::Component* main = host != nullptr ? host->getMainComponent() : nullptr;
    // These checks come before closeCallout, so a refused call leaves an open callout as it is.
    if (main == nullptr || getDocument() == nullptr || !isValidIndex(index))
        return;
    // The old box refers to the old content, so it has to go before ownContent is assigned below,
    // which destroys that content.
    closeCallout();

    const juce::Point<float> midpoint = midpointInView((*segments)[static_cast<size_t>(index)]);
    // The midpoint is in the document view's coordinates, but the box is placed in the main
    // component, so the point is converted.
    const juce::Point<int> q =
        main->getLocalPoint(&getDocument()->getViewComponent(),
                            juce::Point<int>(static_cast<int>(midpoint.x), static_cast<int>(midpoint.y)));
    ownContent = std::make_unique<SxLayoutComponent>(true);
    ownContent->setSize(calloutWidth, calloutHeight);
    content = ownContent.get();
    buildCreaseCallout(index);

    int y = q.y + 20;
    // A box that would reach the bottom edge is anchored above the midpoint instead. With a main
    // height of 600 and q.y at 500, y is 520; a calloutHeight of 80 or more reaches 600, and y
    // becomes 480.
    if (calloutHeight + y >= main->getHeight())
        y = q.y - 20;
    callout = std::make_unique<SxCallOutBox>(*ownContent, juce::Rectangle<int>(q.x - 1, y, 5, 5), main, false);
    callout->callback = this;
    callout->fillAlpha = calloutAlpha;
    callout->setName("SegmentEditCalloutBox");
    host->beginModalPanel(callout.get(), false);
}

void SxCreaseTool::setControlHost(SxLayoutComponent* host)
{
    // Closing comes first because it sets content to null when the tool owns it, which would wipe
    // out a host stored earlier.
    closeCallout();
    content = host;
}

void SxCreaseTool::buildCreaseCallout(int index)
{
    if (content == nullptr)
        return;
    controls.clear();
    const bool compact = content->getHeight() < compactBelow;
    if (compact)
    {
        content->rebuild(0, 15);
        sx::setBounds(*content->getScroller(), "10, 4, left + parent.width - 20, top + parent.height");
    }
    else
    {
        content->rebuild(-5, 0);
    }
    // An index out of range adds no controls, but the rebuilt content is still laid out, which
    // leaves an empty panel.
    if (isValidIndex(index))
    {
        SxCreaseData& data = (*creaseData)[static_cast<size_t>(index)];
        const int rowWidth = content->getController()->getWidth();
        if (compact)
            buildCompactControls(data, rowWidth);
        else
            buildFullControls(data, rowWidth);
    }
    content->layoutItems();
    updateCalloutControls();
}

void SxCreaseTool::buildCompactControls(SxCreaseData& data, int rowWidth)
{
    // Two segments share a row: a rowWidth of 240 gives each (240 - 10) / 2 = 115.
    const juce::Point<int> half((rowWidth - 10) / 2, 33);
    auto style = makeSegments("bulbStyleSegment", {}, &data.mCreaseType, true, half, "Crease", "Fold");
    auto direction = makeSegments("foldDirection", {}, &data.mWayup, true, half, "Down", "Up");
    style->callback = direction->callback = this;
    auto sliders = std::make_unique<SxLabelThreeSliders>("outlineSmoothingStrengthAndWidthSlider", nullptr, "Depth",
                                                         "Crinkle", "Width");
    // The captions given above pair with these fields in order, Crinkle being mUneven.
    sliders->innerSlider->boundFloat = &data.mDepth;
    sliders->secondSlider->boundFloat = &data.mUneven;
    sliders->thirdSlider->boundFloat = &data.mWidth;
    sliders->addListener(this);
    sliders->secondSlider->addListener(this);
    sliders->thirdSlider->addListener(this);

    // The references are taken before the release calls, after which the unique pointers are null.
    controls = { style.get(), direction.get(), sliders.get() };
    content->addTwoColumnItem(style.release(), direction.release(), false);
    content->addItem(sliders.release(), false);
}

void SxCreaseTool::buildFullControls(SxCreaseData& data, int rowWidth)
{
    const juce::Point<int> whole(rowWidth - 10, 50);
    auto style = makeSegments("bulbStyleSegment", "Crease Style", &data.mCreaseType, false, whole, "Crease", "Fold");
    auto direction = makeSegments("foldDirection", "Direction", &data.mWayup, false, whole, "Down", "Up");
    style->callback = direction->callback = this;
    auto depth = makeSlider("depthSlider", "Depth", &data.mDepth, "How deep the crease is pressed into the paper.");
    auto crinkle = makeSlider("crinkleSlider", "Crinkle", &data.mUneven, "How unevenly the crease runs.");
    auto width = makeSlider("widthSlider", "Width", &data.mWidth, "How wide the crease is.");
    for (SxSlider* slider : { depth.get(), crinkle.get(), width.get() })
        slider->addListener(this);

    controls = { style.get(), direction.get(), depth.get(), crinkle.get(), width.get() };
    content->addItem(style.release(), false);
    content->addItem(direction.release(), false);
    content->addItem(depth.release(), false);
    content->addItem(crinkle.release(), false);
    content->addItem(width.release(), false);
}

void SxCreaseTool::updateCalloutControls()
{
    // An entry that is null or is no SxUpdateComponent makes the cast give null and is skipped.
    for (const auto& control : controls)
        if (auto* updating = dynamic_cast<SxUpdateComponent*>(control.getComponent()))
            updating->update();
}

void SxCreaseTool::closeCallout()
{
    controls.clear();
    if (callout != nullptr)
    {
        // Clearing the callback first keeps the box from calling back into the tool while it is
        // being taken down.
        callout->callback = nullptr;
        if (SxAppHost* host = SxAppHost::getInstance())
            host->endModalPanel(callout.get());
    }
    callout.reset();
    // Content is forgotten only when the tool owns it; a panel from setControlHost stays set for
    // the next build.
    if (ownContent != nullptr)
        content = nullptr;
    ownContent.reset();
}
