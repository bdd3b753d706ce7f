#pragma once

#include "ToolCallbacks.h"

#include <memory>
#include <new>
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
    // Drops every item for new ones, the first made in the memory of the item at `reused`, as an
    // allocator may hand a freed item's memory to the next item made.
    void replaceAll(size_t reused, const std::vector<SxPlacement>& fresh)
    {
        std::unique_ptr<SxPlacement> memory = std::move(items.at(reused));
        items.clear();
        std::destroy_at(memory.get());
        new (memory.get()) SxPlacement(fresh.front());
        items.push_back(std::move(memory));
        for (size_t i = 1; i < fresh.size(); ++i)
            items.push_back(std::make_unique<SxPlacement>(fresh[i]));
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
