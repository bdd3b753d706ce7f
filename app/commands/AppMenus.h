#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

// The menu bar's four menus as lists of commands. A menu shows a command only
// when the command manager knows it (of the framework's standard commands the
// program registers only quit), with the command's current name, key and
// enabled state; a separator that would start the menu or follow another one
// is dropped.
namespace AppMenus
{
    // Stands for a separator in an entry list.
    constexpr juce::CommandID separator = 0;

    // The product choices that add items.
    struct Options
    {
        bool showsProjectMenuItems = false;
        bool showsNewProjectMenuItem = false;
        bool usesLayers = true;
        bool offersProductTips = false;
    };

    // "File", "Edit", "Window", "Help".
    juce::StringArray names();

    // The entries of menu `index` in order; none for an index outside the bar.
    std::vector<juce::CommandID> entries(int index, const Options& options);

    // The popup menu of those entries, through the command manager.
    juce::PopupMenu build(const std::vector<juce::CommandID>& entries, juce::ApplicationCommandManager& commands);
} // namespace AppMenus
