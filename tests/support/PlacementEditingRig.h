/*
 * Wires a placement tool to a fake document, host and owner that share one journal, so that a test
 * can check the order of calls across all three. Rig holds the journal and the parts, and passes
 * pointer and key input straight to the tool's handlers, with no window or message loop. A gesture
 * starts with press, which sets the start point that later events carry. The journal tells what
 * happened and in which order; the owner's reports hold the placement values.
 */
#pragma once

#include "FakePlacementOwner.h"
#include "FakeToolDocument.h"
#include "FakeToolHost.h"
#include "ToolPointers.h"

#include <string>
#include <vector>

// A placement tool on a fake canvas, host and owner that write every call the
// tool makes into one journal, in order: "selection", "changed step",
// "changed final", "deleted", "action <mode> (<handle>, a piece)" and
// "action <mode> (<handle>, the group)" from the owner, "render live" and
// "render final" from the host, "repaint all" and "repaint area" from the
// canvas. The owner keeps every report's placement and "before" copy; with
// `deleteOnRequest` it frees the selected items when asked to delete them.
namespace placement_editing
{
    using Journal = std::vector<std::string>;

    // Holds the journal by reference, so the journal must outlive it. Each override runs the
    // fake's own version first and then adds its entry.
    class JournalDocument : public FakeToolDocument
    {
    public:
        explicit JournalDocument(Journal& journal) : journal(journal) {}
        void repaintView() override
        {
            FakeToolDocument::repaintView();
            journal.push_back("repaint all");
        }
        void repaintViewArea(juce::Rectangle<int> area) override
        {
            FakeToolDocument::repaintViewArea(area);
            journal.push_back("repaint area");
        }

    private:
        Journal& journal;
    };

    class JournalHost : public FakeToolHost
    {
    public:
        JournalHost(ToolDocument& document, Journal& journal) : FakeToolHost(document), journal(journal) {}
        void renderPreviewRegion(const SxBounds& region, bool interactive) override
        {
            FakeToolHost::renderPreviewRegion(region, interactive);
            journal.push_back(interactive ? "render live" : "render final");
        }

    private:
        Journal& journal;
    };

    class JournalOwner : public FakePlacementOwner
    {
    public:
        struct Report
        {
            // Tells which item was reported; once that item is deleted the pointer must not be
            // followed, while the copies below stay valid.
            SxPlacement* placement;
            SxPlacement after, before;
            bool finished;
        };

        explicit JournalOwner(Journal& journal) : journal(journal) {}

        void placementChanged(LayerTool*, SxPlacement* placement, SxPlacement before, bool finished) override
        {
            // Copies the placement at the time of the call, so later drag steps don't alter
            // earlier reports. The pointer is followed here and must not be null.
            reports.push_back({ placement, *placement, before, finished });
            journal.push_back(finished ? "changed final" : "changed step");
        }
        void placementSelectionChanged(LayerTool* tool) override
        {
            FakePlacementOwner::placementSelectionChanged(tool);
            journal.push_back("selection");
        }
        void placementsDeleted(LayerTool*) override
        {
            journal.push_back("deleted");
            if (!deleteOnRequest)
                return;
            // Runs from the end so that an erase doesn't shift items still to be visited: with
            // items 1 and 2 of four selected, 2 goes first and 1 keeps its index.
            for (size_t i = items.size(); i-- > 0;)
                if (items[i]->isSelected)
                    items.erase(items.begin() + static_cast<std::ptrdiff_t>(i));
        }
        void firstActionHandleClicked(LayerTool*, SxPlacement* placement, int mode) override
        {
            action("first", placement, mode);
        }
        void secondActionHandleClicked(LayerTool*, SxPlacement* placement, int mode) override
        {
            action("second", placement, mode);
        }
        void thirdActionHandleClicked(LayerTool*, SxPlacement* placement, int mode) override
        {
            action("third", placement, mode);
        }
        bool wantsPreviewRender(LayerTool*) override { return liveRender; }

        std::vector<Report> reports;
        bool deleteOnRequest = false;
        bool liveRender = true;

    private:
        // A null placement stands for the whole group. Mode 2 on the first handle of one item
        // gives "action 2 (first, a piece)".
        void action(const char* handle, const SxPlacement* placement, int mode)
        {
            journal.push_back("action " + std::to_string(mode) + " (" + handle + ", " +
                              (placement != nullptr ? "a piece" : "the group") + ")");
        }

        Journal& journal;
    };

    // Presses, drags and releases one pointer in view coordinates, and keys.
    template <typename Tool> struct Rig
    {
        explicit Rig(float zoom = 1.0f)
            : document(journal), host(document, journal), owner(journal), tool("tool", {}, {}, {})
        {
            document.zoom = zoom;
            // The tool's callback and the fakes' journal references point into this Rig, so a copy
            // of it would still refer to the original.
            tool.callback = &owner;
            tool.setDocument(&document);
            tool.setHost(&host);
        }

        PointerEvent event(juce::Point<float> at, juce::ModifierKeys modifiers)
        {
            // Carries both the start of the gesture and the current position; for a press the two
            // are equal.
            PointerEvent e = toolPointer(0, pressAt, at);
            e.modifiers = modifiers;
            return e;
        }
        void press(juce::Point<float> at, juce::ModifierKeys modifiers = {})
        {
            // Must come before event, which reads it; otherwise the press would carry the start of
            // the previous gesture.
            pressAt = at;
            document.pointers = { toolPointer(0, at, at) };
            tool.documentMouseDown(event(at, modifiers));
        }
        void drag(juce::Point<float> at, juce::ModifierKeys modifiers = {})
        {
            document.pointers = { toolPointer(0, pressAt, at) };
            tool.documentMouseDrag(event(at, modifiers));
        }
        void release(juce::Point<float> at, juce::ModifierKeys modifiers = {})
        {
            // Cleared before the tool is called, so that during the release the document already
            // shows no pointer down.
            document.pointers.clear();
            tool.documentMouseUp(event(at, modifiers));
        }
        // A press, drag steps to every point and a release at the last.
        void gesture(std::initializer_list<juce::Point<float>> points, juce::ModifierKeys modifiers = {})
        {
            // Needs at least one point, since the first and last are read unchecked. Points A, B,
            // C give press A, drag B, drag C, release C; a single point gives a click.
            const juce::Point<float>* at = points.begin();
            press(*at, modifiers);
            for (++at; at != points.end(); ++at)
                drag(*at, modifiers);
            release(*(points.end() - 1), modifiers);
        }
        bool key(int code, juce::ModifierKeys modifiers = {})
        {
            return tool.documentKeyPressed(juce::KeyPress(code, modifiers, 0));
        }
        bool keyUp() { return tool.documentKeyStateChanged(false); }

        // Members are built in this order and destroyed in reverse, so the journal outlives the
        // fakes that write to it, and the fakes outlive the tool.
        Journal journal;
        JournalDocument document;
        JournalHost host;
        JournalOwner owner;
        Tool tool;
        // Keeps its value after a release until the next press.
        juce::Point<float> pressAt;
    };
} // namespace placement_editing
