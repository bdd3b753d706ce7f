#pragma once

#include "ActivePointers.h"
#include "CanvasTool.h"
#include "HeldToolOverlays.h"
#include "SxImageRgbaBytes.h"
#include "ToolDocument.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>
#include <vector>

class AppSettings;
class LayerManager;

// The canvas: shows the rendered picture at a zoom and scroll position over a
// soft shadow and a transparency backdrop, lets the current tool draw under and
// over it and hands the tool every pointer event. View point = image point *
// zoom + offset. It owns no picture: whoever shows an image keeps it alive while
// it is shown. Without an image it draws nothing and tells the tool nothing.
// Message thread, except showImage, setImage, setImageRegion and updateRegion,
// which take the message-manager lock.
class GenericAppDocument : public juce::Component,
                           public juce::Button::Listener,
                           public juce::MultiTimer,
                           public ToolDocument
{
public:
    struct Setup
    {
        // Gives the backdrop colour ("backgroundColor.*"), read on every paint;
        // without settings the default (transparent white) is used.
        AppSettings* settings = nullptr;
        // The stack whose one selected layer draws its canvas overlay.
        LayerManager* layers = nullptr;
        // False under the hosts that show no transparency backdrop.
        bool drawsBackdrop = true;
        // The "drop a photo here" picture on the empty canvas of a standalone start.
        bool showsPlaceholder = true;
    };

    // The zoom steps' bounds and the animation's timer.
    static constexpr float minZoom = 0.125f;
    static constexpr float maxZoom = 8.0f;
    static constexpr int animationTimerId = 100;
    // View pixels of the image that panning keeps inside the view on each axis.
    static constexpr float panMargin = 45.0f;

    explicit GenericAppDocument(const Setup& setup);
    ~GenericAppDocument() override;

    // Shows `image` (null empties the canvas) and drops the placeholder for good.
    void showImage(SxImageRgbaBytes* image);
    // The same with a framework copy of the whole image already made (off the
    // message thread); `copy` must have the image's size.
    void showImage(SxImageRgbaBytes* image, const juce::Image& copy);
    SxImageRgbaBytes* getShownImage() const { return shownImage; }
    // Points the canvas at another picture of the same content without making a
    // new framework copy (the full-size render shows a private copy meanwhile).
    void replaceShownImage(SxImageRgbaBytes* image) { shownImage = image; }
    // A box of the shown image (image pixels, inclusive) changed: refreshes and
    // repaints it at once; the empty or all-zero box means the whole image.
    void updateRegion(const SxBounds& box);
    // An image drawn instead of the shown one while held (a reference is kept); null releases it.
    void setImage(SxImageRgbaBytes* image);
    // An image drawn over the shown one; when it is the one already held only
    // `box` (null: all of it) is copied again.
    void setImageRegion(SxImageRgbaBytes* image, const SxBounds* box);
    // The view keeps no third image: a picture handed here is not shown.
    void setOverlayImage(SxImageRgbaBytes* image) { juce::ignoreUnused(image); }

    void setHideToolOverlays(bool hide) { hideToolOverlays = hide; }
    bool getHideToolOverlays() const { return hideToolOverlays; }
    // A render thread is about to take the layer stack: until releaseToolOverlays the tool's
    // overlays are drawn as they are now (HeldToolOverlays), never from the pieces it reads.
    void holdToolOverlays();
    void releaseToolOverlays();

    // Where the image is drawn, in view coordinates; all zero without one.
    SxBounds getVisibleImageRect() const;

    void zoomIn();
    void zoomOut();
    void showActualSize();
    // The offsets that keep the view's centre over the same image point at `newZoom`.
    juce::Point<float> getOffsetsForZoom(float newZoom) const;
    // The zoom step above `zoom` (8 at most, 0.125 at least) and below it.
    static float zoomStepAbove(float zoom);
    static float zoomStepBelow(float zoom);

    // ToolDocument
    float getZoom() const override { return zoom; }
    float getOffsetX() const override { return offsetX; }
    float getOffsetY() const override { return offsetY; }
    juce::Point<float> imageToView(juce::Point<float> imagePoint) const override;
    SxBounds imageToView(const SxBounds& imageBox) const override;
    juce::Point<float> viewToImage(juce::Point<float> viewPoint) const override;
    void panBy(juce::Point<float>& delta) override;
    void setZoom(float newZoom, bool animated) override;
    void zoomAroundPoint(float newZoom, juce::Point<float> viewPoint, bool animated) override;
    void fitToView(bool animated) override;
    juce::Point<float> getImageSize() const override;
    SxBounds getImageBounds() const override;
    juce::Point<float> getViewSize() const override { return getLocalBounds().getBottomRight().toFloat(); }
    float getDetailScale() const override;
    std::vector<PointerEvent> getActivePointers() const override { return activePointers.get(); }
    CanvasTool* getCurrentTool() const override { return currentTool; }
    void setCurrentTool(CanvasTool* tool) override { currentTool = tool; }
    void repaintView() override { repaint(); }
    void repaintViewArea(juce::Rectangle<int> area) override { repaint(area); }
    void resetCursor() override { setMouseCursor(juce::MouseCursor::NormalCursor); }
    void setMouseCursor(const juce::MouseCursor& cursor) override
    {
        if (cursor != getMouseCursor())
            juce::Component::setMouseCursor(cursor);
    }
    juce::Point<int> getPointerPosition() const override { return getMouseXYRelative(); }
    juce::Component& getViewComponent() override { return *this; }

    void paint(juce::Graphics& g) override;
    void resized() override;
    void mouseDown(const juce::MouseEvent& event) override;
    void mouseDrag(const juce::MouseEvent& event) override;
    void mouseUp(const juce::MouseEvent& event) override;
    void mouseMove(const juce::MouseEvent& event) override;
    void mouseEnter(const juce::MouseEvent& event) override;
    void mouseExit(const juce::MouseEvent& event) override;
    void buttonClicked(juce::Button* button) override;
    void timerCallback(int timerId) override;

private:
    struct ZoomAnimation
    {
        float startZoom = 1.0f, startX = 0.0f, startY = 0.0f;
        float zoomChange = 0.0f, xChange = 0.0f, yChange = 0.0f;
        juce::uint32 startTime = 0;
        int elapsed = 0;
        int duration = 400;
    };

    // A picture the canvas keeps a reference to, with its framework copy.
    struct HeldImage
    {
        SxRef<SxImageRgbaBytes> image;
        juce::Image copy;
    };

    void show(SxImageRgbaBytes* image);
    CanvasTool* toolForEvents();
    CanvasTool* toolForDrawing();
    HeldToolOverlays::View currentView() const;
    // The picture drawn for the shown image, and where it goes at the current offsets.
    const juce::Image& drawnImage() const;
    SxBounds drawnBox() const;
    void zoomKeepingCentre(float newZoom);
    void animateTo(float targetZoom, float targetX, float targetY);
    void applyPanMargin();
    void changed();
    SxBounds displayBox(const juce::Image& drawn, float x, float y) const;
    void drawShadow(juce::Graphics& g, const SxBounds& box) const;
    void drawBackdrop(juce::Graphics& g, juce::Rectangle<int> area) const;
    static void makeCopy(SxImageRgbaBytes& image, juce::Image& copy, const SxBounds* box);

    const Setup setup;
    bool hideToolOverlays = false;
    HeldToolOverlays heldOverlays;
    CanvasTool* currentTool = nullptr;
    float zoom = 1.0f;
    float offsetX = 0.0f;
    float offsetY = 0.0f;
    SxImageRgbaBytes* shownImage = nullptr;
    juce::Image shownFrameworkImage;
    std::unique_ptr<juce::ImageComponent> placeholder;
    HeldImage replacement;
    HeldImage overlay;
    ZoomAnimation animation;
    ActivePointers activePointers;
    int lastWidth = 0;
    int lastHeight = 0;
    // Corners top-left, top-right, bottom-left, bottom-right, then edges top, bottom, left, right.
    std::array<juce::Image, 8> shadowPieces;
    // The transparency backdrop's checks, tiled from the image's top left.
    const juce::Image checkTile;

    JUCE_DECLARE_NON_COPYABLE(GenericAppDocument)
};
