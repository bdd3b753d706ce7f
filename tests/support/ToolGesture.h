#pragma once

#include "CanvasTool.h"
#include "FakeToolDocument.h"
#include "ToolPointers.h"

// One pointer's gesture on a tool over a fake canvas: the press puts the
// pointer on the canvas's pointer list, drags move it (marked as dragged,
// with the given keys held), the release takes it off before the tool hears it.
class ToolGesture
{
public:
    ToolGesture(FakeToolDocument& document, CanvasTool& tool) : document(document), tool(tool) {}

    void press(juce::Point<float> at)
    {
        document.pointers = { toolPointer(0, at, at) };
        tool.documentMouseDown(document.pointers.back());
    }
    void drag(juce::Point<float> to, juce::ModifierKeys keys = {})
    {
        PointerEvent& pointer = document.pointers.back();
        pointer.position = to;
        pointer.dragged = true;
        pointer.modifiers = keys;
        tool.documentMouseDrag(pointer);
    }
    void release()
    {
        const PointerEvent released = document.pointers.back();
        document.pointers.pop_back();
        tool.documentMouseUp(released);
    }
    void click(juce::Point<float> at)
    {
        press(at);
        release();
    }

private:
    FakeToolDocument& document;
    CanvasTool& tool;
};
