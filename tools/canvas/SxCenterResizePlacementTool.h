#pragma once

#include "SxPlacementTool.h"

// The placement tool that moves, scales and turns the photo inside the selected
// pieces: its owner hands it the image placements of the selected pieces. With
// two or more of them selected it edits them as SxPlacementTool edits a group;
// otherwise it edits the one current image placement: a press inside moves it,
// a press near a corner scales and turns it about its centre (Shift only
// scales), arrow keys nudge it in bursts that timer 10081 closes 1500 ms after
// the last key went up. A release or the end of a burst reports the whole
// change once with the state before it; with liveReports every step is also
// reported with finished false. There is no select-all, rubber band, edge or
// action handle for a single image placement.
class SxCenterResizePlacementTool : public SxPlacementTool
{
public:
    static constexpr int imageNudgeTimerMs = 1500;
    static constexpr int imageIdle = 0;
    static constexpr int imageMove = 1;
    static constexpr int imageScale = 2;

    SxCenterResizePlacementTool(const juce::String& toolName, const juce::Image& normal, const juce::Image& over,
                                const juce::Image& down);

    // Makes the owner's first image placement current and the only selected one.
    void setSelected(bool shouldBeSelected) override;

    void documentMouseDown(const PointerEvent& event) override;
    void documentMouseDrag(const PointerEvent& event) override;
    void documentMouseUp(const PointerEvent& event) override;
    bool documentKeyPressed(const juce::KeyPress& key) override;
    bool documentKeyStateChanged(bool isKeyDown) override;
    void timerCallback(int timerId) override;
    // The photo turns by its corners: there is no rotation handle to draw.
    void paintRotationHandle(juce::Graphics&, const SxBounds&, SxPlacement*) override {}

    // The image placement being edited, while the owner still has it.
    SxPlacement* getCurrentPlacement() const;

    bool liveReports = false;
    bool keepCentreInsideImage = true;

private:
    bool isGroupCase() const;
    void imagePress(const PointerEvent& event);
    void imageDrag(const PointerEvent& event);
    // Reports a burst of nudges with the state at its start; nothing when the placement is gone.
    void finishImageBurst();
    void showRegion(const SxBounds& region);

    SxPlacement* currentPlacement = nullptr;
    SxPlacement lastReportedPlacement, imageBurstStart;
    bool imageNudging = false;
    int imageNudgeCount = 0;
    int imageMode = imageIdle;
    juce::Point<float> imageGrab;
    float imageGrabDistance = 0.0f;
    double imagePressOrientation = 0.0;
    float imagePressAngle = 0.0f;
    bool imagePinching = false;
};
