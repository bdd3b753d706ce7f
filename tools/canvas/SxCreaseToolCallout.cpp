/*
 * Fills and opens the box in which a crease's settings are edited. Opening goes in a fixed order:
 * a content is made, the controls for the entry are built into it, then the box is shown beside
 * the crease's midpoint. The controls are bound by address to fields of the entry in creaseData,
 * so they hold good until that list reallocates or erases entries. A content of another height can
 * go through the same build step, which picks between two layouts offering the same five settings.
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
        // The slider keeps the address, not a copy, so the float must outlive it.
        slider->innerSlider->boundFloat = value;
        slider->innerSlider->setTooltip(tooltip);
        return slider;
    }
} // namespace

void SxCreaseTool::showCreaseCallout(int index)
{
    SxAppHost* host = SxAppHost::getInstance();
    juce::Component* main = host != nullptr ? host->getMainComponent() : nullptr;
    if (main == nullptr || getDocument() == nullptr || !isValidIndex(index))
        return;

    const juce::Point<float> midpoint = midpointInView((*segments)[static_cast<size_t>(index)]);
    // The midpoint is in the document view's coordinates while the box lives in the main
    // component, so it is converted, cut to whole pixels first.
    const juce::Point<int> q =
        main->getLocalPoint(&getDocument()->getViewComponent(),
                            juce::Point<int>(static_cast<int>(midpoint.x), static_cast<int>(midpoint.y)));
    // Must come before buildCreaseCallout, which returns at once when there is no content to fill.
    callout.makeContent(calloutWidth, calloutHeight);
    buildCreaseCallout(index);

    // The box is aimed 20 pixels below the midpoint, or 20 above it when it would not fit: in a
    // main component 800 high, q.y = 559 gives 579 + 220 = 799 and stays below, q.y = 560 gives
    // 800 and goes above.
    int y = q.y + 20;
    if (calloutHeight + y >= main->getHeight())
        y = q.y - 20;
    callout.show(*main, { q.x - 1, y, 5, 5 }, "SegmentEditCalloutBox", *this);
}

void SxCreaseTool::setControlHost(SxLayoutComponent* host)
{
    callout.setControlHost(host);
}

void SxCreaseTool::buildCreaseCallout(int index)
{
    SxLayoutComponent* content = callout.getContent();
    if (content == nullptr)
        return;
    // Old controls go first, as they may be bound to another entry; with an invalid index the
    // content then stays empty.
    callout.clearControls();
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
    if (isValidIndex(index))
    {
        SxCreaseData& data = (*creaseData)[static_cast<size_t>(index)];
        const int rowWidth = content->getController()->getWidth();
        if (compact)
            buildCompactControls(rowWidth, data);
        else
            buildFullControls(rowWidth, data);
    }
    content->layoutItems();
    // The sliders were given just an address, so their positions are read from the entry here.
    updateCalloutControls();
}

void SxCreaseTool::buildCompactControls(int rowWidth, SxCreaseData& data)
{
    const juce::Point<int> half((rowWidth - 10) / 2, 33);
    auto style = makeSegments("bulbStyleSegment", {}, &data.mCreaseType, true, half, "Crease", "Fold");
    auto direction = makeSegments("foldDirection", {}, &data.mWayup, true, half, "Down", "Up");
    style->callback = direction->callback = this;
    auto sliders = std::make_unique<SxLabelThreeSliders>("outlineSmoothingStrengthAndWidthSlider", nullptr, "Depth",
                                                         "Crinkle", "Width");
    sliders->innerSlider->boundFloat = &data.mDepth;
    sliders->secondSlider->boundFloat = &data.mUneven;
    sliders->thirdSlider->boundFloat = &data.mWidth;
    // The first slider is listened to on the composite itself, the other two directly.
    sliders->addListener(this);
    sliders->secondSlider->addListener(this);
    sliders->thirdSlider->addListener(this);

    callout.addTwoColumnRow(std::move(style), std::move(direction));
    callout.addRow(std::move(sliders));
}

void SxCreaseTool::buildFullControls(int rowWidth, SxCreaseData& data)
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

    // Ownership moves to the call-out here, so callbacks and listeners are set while the local
    // pointers still hold the controls.
    callout.addRow(std::move(style));
    callout.addRow(std::move(direction));
    callout.addRow(std::move(depth));
    callout.addRow(std::move(crinkle));
    callout.addRow(std::move(width));
}

void SxCreaseTool::updateCalloutControls()
{
    callout.updateControls();
}
