#pragma once

#include "CanvasTool.h"
#include "LayerTool.h"
#include "SxComponent.h"
#include "SxImageButton.h"
#include "SxToolItem.h"
#include "ToolHost.h"

#include <memory>
#include <optional>

// The base of every canvas tool: a picture button on the tool bar or tool row
// with its normal, over and down images, an option panel the tool row shows
// while the tool is selected, and a two-pointer pinch that zooms and pans the
// canvas under the hosts of kind 7.
//
// Clicking the button asks the host to make this tool current, or to make no
// tool current when it already is. While selected, the button shows its down
// image in all three states. The owner sets the host before the first click;
// the canvas sets itself as the document before every call it forwards.
// The tool owns its button and its option panel (detached before deletion).
// Message thread only.
class SxTool : public SxToolItem, public CanvasTool, public LayerTool, private juce::Button::Listener
{
public:
    // Pinch zoom never goes above this.
    static constexpr float maxPinchZoom = 3.0f;

    SxTool(const juce::String& toolName, const juce::Image& normal, const juce::Image& over, const juce::Image& down);
    ~SxTool() override;

    juce::Button& getToolButton() override { return *button; }
    juce::Component* getOptionPanel() override { return optionPanel.get(); }

    // Stores the flag, tells the first tool listener, shows the matching
    // images; when deselected, clears the document's current tool if that was
    // this tool and shows the normal cursor.
    void setSelected(bool shouldBeSelected) override;
    bool isSelected() const { return SxToolItem::isSelected(); }
    bool isToolSelected() const override { return isSelected(); }
    juce::Component* getToolComponent() override { return button.get(); }
    void setToolEnabled(bool enabled) override { button->setEnabled(enabled); }

    // Not owned; null until set.
    void setHost(ToolHost* newHost) { host = newHost; }
    ToolHost* getHost() const { return host; }

    // Refreshes the option panel's controls from their model.
    virtual void updateToolUI();

    // A stroke that a painting tool's owner drives without pointer events, in
    // view pixels; tools that paint no strokes ignore it.
    virtual void strokeBegan(int x, int y) { juce::ignoreUnused(x, y); }
    virtual void strokeMoved(int x, int y) { juce::ignoreUnused(x, y); }
    virtual void strokeEnded(int x, int y) { juce::ignoreUnused(x, y); }

    // The base pinch: active only while the host answers isHost(7).
    void documentMouseDown(const PointerEvent& event) override;
    void documentMouseDrag(const PointerEvent& event) override;
    void documentMouseUp(const PointerEvent& event) override;

protected:
    // The zoom of one pinch step: the ratio of the two pointers' distances
    // times the current zoom, at most maxPinchZoom and at least `lowest`;
    // none when the ratio is undefined (both distances 0).
    static std::optional<float> pinchZoom(float distance, float previousDistance, float zoom, float lowest);
    // Whole-pixel position of a pointer, and the midpoint of two (sums halved toward zero).
    static juce::Point<int> pixelOf(juce::Point<float> position);
    static juce::Point<int> midpointOf(const PointerEvent& a, const PointerEvent& b);
    static float distanceBetween(juce::Point<int> a, juce::Point<int> b);

    // The pointers held down on the document; 0 without a document.
    size_t pointersDown() const;
    // For tools that work with one pointer and pinch with two. A press: a
    // second pointer sets `pinching` and starts the base pinch. A drag: two
    // pointers run the base pinch step. True for a lone pointer outside a pinch.
    bool isSinglePointerPress(const PointerEvent& event, bool& pinching);
    bool isSinglePointerDrag(const PointerEvent& event, bool pinching);
    // A release: with one pointer left it ends the base pinch; with none left
    // it clears `pinching`. True when the last pointer goes up outside a pinch.
    bool isSinglePointerRelease(const PointerEvent& event, bool& pinching);

private:
    void buttonClicked(juce::Button*) override;
    void showImages(bool selected);

    std::unique_ptr<SxImageButton> button;
    std::unique_ptr<SxComponent> optionPanel;
    const juce::Image normalImage, overImage, downImage;
    ToolHost* host = nullptr;
    juce::Point<float> pinchMidpoint;
    float pinchDistance = 0.0f;

    JUCE_DECLARE_NON_COPYABLE(SxTool)
};
