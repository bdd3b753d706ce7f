#pragma once

#include "SxCreaseData.h"
#include "SxSegment.h"
#include "SxTool.h"
#include "ToolCallbacks.h"
#include "ToolCallout.h"

#include <vector>

// The crease tool: its owner's creases are straight lines over the picture,
// each a segment (image pixels) with its settings at the same index of a
// second list. The tool edits both lists in place; the owner keeps them.
//
// - Pointer: a drag on empty canvas past 10 image units draws a new crease
//   and keeps moving its second end. On the selected crease a press within
//   25 view pixels of an end grabs that end, near the midpoint or within 25
//   image units of the line the whole crease; a press on another crease only
//   selects it. A click that hits nothing hides or shows all creases.
// - Beside the selected crease's midpoint: remove, add (a copy 50 image
//   units right and down) and edit, which opens the crease's settings in a
//   call-out ("SegmentEditCalloutBox") in the host's main component. Handles
//   locked hides and disables these buttons.
// - The call-out's controls write the crease settings; its box and content go
//   after the dismissal report has returned. With a control host set, the
//   controls are built into that host (not owned).
// - Reports: creaseSegmentSelected when the selection changes,
//   creaseSegmentChanged when the selected crease's points or settings changed.
// An index is checked against both lists' current lengths wherever it is used.
// Without lists the tool does nothing; without a callback new creases get
// default settings and nothing is reported. Message thread only.
class SxCreaseTool : public SxTool, public SxControlChangedCallback, private juce::Slider::Listener
{
public:
    enum class Target
    {
        none,
        firstEnd,
        secondEnd,
        wholeCrease,
        removeButton,
        addButton,
        editButton,
        creaseSelected,
    };

    // View pixels within which a press grabs an end (and, with the handles
    // locked, the line); image units within which it grabs the line.
    static constexpr float grabDistance = 25.0f;
    // Image units an empty-canvas drag must pass to draw a crease.
    static constexpr float newCreaseDistance = 10.0f;
    // Image units a whole-crease move must reach to be reported.
    static constexpr float moveReportDistance = 5.0f;
    // Image units between a crease and the copy the add button makes.
    static constexpr float copyOffset = 50.0f;
    // Pixels a button's box grows for hit tests.
    static constexpr float buttonHitGrowth = 3.0f;
    static constexpr int calloutWidth = 250;
    static constexpr int calloutHeight = 220;
    // A content lower than this gets the compact layout.
    static constexpr int compactBelow = 150;

    SxCreaseTool(const juce::String& toolName, const juce::Image& normal, const juce::Image& over,
                 const juce::Image& down, SxCreaseToolCallback* callback, std::vector<SxSegment>* segments,
                 std::vector<SxCreaseData>* creaseData);
    // Closes an open call-out first.
    ~SxCreaseTool() override;

    // Selecting shows the creases and selects the first (or none).
    void setSelected(bool shouldBeSelected) override;
    void paintOverImage(juce::Graphics& g, const SxBounds& imageDisplayBox) override;
    void documentMouseDown(const PointerEvent& event) override;
    void documentMouseDrag(const PointerEvent& event) override;
    void documentMouseUp(const PointerEvent& event) override;

    virtual void selectCrease(int index);
    // creaseSegmentChanged with the selected index.
    virtual void notifyCreaseChanged();
    // Appends a crease between the two image points with the owner's default settings and selects it.
    virtual void addCrease(juce::Point<float> first, juce::Point<float> second);
    // Removes entry `index` of both lists (nothing for an invalid index); reports nothing.
    virtual void removeCrease(int index);
    virtual void showCreaseCallout(int index);
    // Every control re-reads its bound value, telling nobody.
    virtual void updateCalloutControls();
    // Rebuilds the controls of crease `index` into the current content: the
    // compact layout in a content lower than compactBelow, else one control per row.
    virtual void buildCreaseCallout(int index);
    // From now on the controls are built into `host` (not owned, must outlive the tool's use of it).
    virtual void setControlHost(SxLayoutComponent* host);

    // The 22-pixel box of a button (LightHandleGeometry::HandleKind) of a crease whose midpoint is at `point`.
    SxBounds getHandleBounds(juce::Point<float> point, int kind) const;

    // The call-out's dismissal, and the segment controls' reports.
    void controlChanged(juce::Component* sender) override;

    int getSelectedIndex() const { return selectedIndex; }
    Target getTarget() const { return target; }
    bool areHandlesHidden() const { return handlesHidden; }
    SxCallOutBox* getCallout() const { return callout.getBox(); }
    SxLayoutComponent* getCalloutContent() const { return callout.getContent(); }
    int getControlCount() const { return callout.getControlCount(); }

    // The selected crease carries the edit button; the remove button moves above the midpoint.
    bool showEditButton = true;
    // The buttons are neither drawn nor hit; only dragging remains.
    bool handlesLocked = false;
    // The creases stay drawn while the host renders the full-size picture.
    bool drawDuringFullRender = false;

private:
    void sliderValueChanged(juce::Slider* slider) override;
    bool isValidIndex(int index) const;
    size_t creaseCount() const;
    juce::Point<float> midpointInView(const SxSegment& segment) const;
    Target buttonAt(juce::Point<float> viewPoint, juce::Point<float> midpoint) const;
    Target targetOnSelected(juce::Point<float> viewPoint, juce::Point<float> imagePoint);
    // The view box around a crease's two image points, whole pixels, grown for the buttons.
    SxBounds regionAround(juce::Point<float> first, juce::Point<float> second) const;
    void appendCrease(const SxSegment& segment, const SxCreaseData& data);
    SxCreaseData defaultCreaseData();
    void paintSelectedHandles(juce::Graphics& g, const SxSegment& segment) const;
    void buildCompactControls(int rowWidth, SxCreaseData& data);
    void buildFullControls(int rowWidth, SxCreaseData& data);

    bool handlesHidden = false;
    std::vector<SxSegment>* const segments;
    std::vector<SxCreaseData>* const creaseData;
    int selectedIndex = -1;
    SxSegment pressSegment;
    SxCreaseToolCallback* const callback;
    Target target = Target::none;
    bool pinching = false;
    juce::Point<float> lastDragPoint, pressPoint;
    bool moved = false;
    ToolCallout callout;

    JUCE_DECLARE_NON_COPYABLE(SxCreaseTool)
};
