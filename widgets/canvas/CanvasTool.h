#pragma once

#include "PointerEvent.h"
#include "SxBounds.h"

class ToolDocument;

// A tool that works on the canvas: while it is the canvas's current tool and
// selected, the canvas hands it every pointer event and lets it draw under and
// over the image. The canvas sets itself as the tool's document before every
// call. The bodies here do nothing. Message thread only.
class CanvasTool
{
public:
    virtual ~CanvasTool() = default;

    bool isSelected() const { return selected; }
    // Deselecting the canvas's current tool while it was selected leaves the
    // canvas without a current tool.
    virtual void setSelected(bool shouldBeSelected);

    ToolDocument* getDocument() const { return document; }
    void setDocument(ToolDocument* newDocument) { document = newDocument; }

    virtual void documentMouseDown(const PointerEvent&) {}
    virtual void documentMouseDrag(const PointerEvent&) {}
    virtual void documentMouseUp(const PointerEvent&) {}
    virtual void documentMouseMove(const PointerEvent&) {}
    virtual void documentMouseEnter(const PointerEvent&) {}
    virtual void documentMouseExit(const PointerEvent&) {}
    // True when the tool handled the key.
    virtual bool documentKeyPressed(const juce::KeyPress&) { return false; }
    virtual bool documentKeyStateChanged(bool /*isKeyDown*/) { return false; }

    // Draws before the image's shadow, backdrop and pixels.
    virtual void paintUnderImage(juce::Graphics&) {}
    // Draws over the image, whose display box in view coordinates is given.
    virtual void paintOverImage(juce::Graphics&, const SxBounds& /*imageDisplayBox*/) {}
    // Rebuilds whatever the tool draws with after the zoom changed.
    virtual void buildBrush() {}

private:
    bool selected = false;
    ToolDocument* document = nullptr;
};
