/*
 * Keeps a tool's selected flag and the document's current tool in step on deselection.
 */
#include "CanvasTool.h"

#include "ToolDocument.h"

void CanvasTool::setSelected(bool shouldBeSelected)
{
    // Tests the old flag, so deselecting a tool twice does not reach the document again.
    if (!shouldBeSelected && selected && document != nullptr && document->getCurrentTool() == this)
        document->setCurrentTool(nullptr);
    selected = shouldBeSelected;
}
