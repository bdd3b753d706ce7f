#pragma once

#include "ToolCallbacks.h"

#include <memory>
#include <vector>

// The owner of a placement tool's items for tool tests: holds the items,
// hands out a fresh list on every call and counts its reports.
class FakePlacementOwner : public SxPlacementToolCallback
{
public:
    SxPlacement& add(juce::Point<float> centre, juce::Point<float> size, bool selected = false)
    {
        items.push_back(std::make_unique<SxPlacement>(centre, size, 0.0));
        items.back()->isSelected = selected;
        return *items.back();
    }
    void remove(const SxPlacement& item)
    {
        for (auto it = items.begin(); it != items.end(); ++it)
            if (it->get() == &item)
            {
                items.erase(it);
                return;
            }
    }

    std::vector<SxPlacement*> getPlacements(LayerTool*) override
    {
        std::vector<SxPlacement*> list;
        for (const auto& item : items)
            list.push_back(item.get());
        return list;
    }
    void placementSelectionChanged(LayerTool*) override { ++selectionReports; }
    void paintOverlay(LayerTool*, juce::Graphics&, juce::Component&) override { ++overlayPaints; }

    std::vector<std::unique_ptr<SxPlacement>> items;
    int selectionReports = 0;
    int overlayPaints = 0;
};
