#pragma once

#include "CanvasTool.h"
#include "HostDetection.h"
#include "SxToolItem.h"
#include "ToolDocument.h"
#include "ToolHost.h"

#include <string>
#include <vector>

// A main component for tool tests. currentObjectChanged does what the program
// does (nothing for the current tool; else deselect the old tool, clear the
// document's tool, hand the new one the document and select it, or reset the
// cursor for none) and logs each step as "deselect <name>", "select <name>",
// "cursor". isHost answers for `hostKind`; render requests are recorded;
// isRenderInProgress answers `renderInProgress`; undo saves are counted.
class FakeToolHost : public ToolHost
{
public:
    struct Render
    {
        SxBounds region;
        bool interactive;
    };

    explicit FakeToolHost(ToolDocument& document) : document(document) {}

    void currentObjectChanged(SxToolItem* tool) override
    {
        if (tool == current)
            return;
        if (current != nullptr)
        {
            log.push_back("deselect " + current->getToolButton().getName().toStdString());
            current->setSelected(false);
        }
        document.setCurrentTool(nullptr);
        current = tool;
        if (tool == nullptr)
        {
            log.push_back("cursor");
            document.resetCursor();
            return;
        }
        if (auto* canvasTool = dynamic_cast<CanvasTool*>(tool))
        {
            canvasTool->setDocument(&document);
            document.setCurrentTool(canvasTool);
        }
        log.push_back("select " + tool->getToolButton().getName().toStdString());
        tool->setSelected(true);
    }
    bool isHost(int kind) const override { return platform::isHost(hostKind, kind); }
    void renderPreviewRegion(const SxBounds& region, bool interactive) override
    {
        renders.push_back({ region, interactive });
    }
    bool isRenderInProgress() const override { return renderInProgress; }
    void saveUndoState() override { ++undoStates; }

    ToolDocument& document;
    SxToolItem* current = nullptr;
    int hostKind = 0;
    bool renderInProgress = false;
    int undoStates = 0;
    std::vector<std::string> log;
    std::vector<Render> renders;
};
