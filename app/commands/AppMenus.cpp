/*
 * Describes each menu as a plain list of command ids and turns such a list into a popup menu.
 * Keeping the two steps apart lets the options decide the contents without needing a command
 * manager.
 */
#include "AppMenus.h"

#include "AppCommands.h"

namespace AppMenus
{
    juce::StringArray names()
    {
        return { "File", "Edit", "Window", "Help" };
    }

    // The index is a position in names(), so both must change together; any other index gives an
    // empty list.
    std::vector<juce::CommandID> entries(int index, const Options& options)
    {
        using namespace AppCommandIDs;
        namespace standard = juce::StandardApplicationCommandIDs;
        std::vector<juce::CommandID> list;
        switch (index)
        {
        case 0:
            list = { getPhoto, saveImage, separator };
            if (options.showsProjectMenuItems)
                list.insert(list.end(), { openProject, saveProject });
            if (options.showsNewProjectMenuItem)
                list.push_back(newProject);
            // With both project options off, two separators meet here; addSeparator ignores the
            // second.
            list.insert(list.end(), { separator, savePreset, separator, preferences, separator, standard::quit });
            break;
        case 1:
            // Cut, copy and paste use the framework's standard ids, not the table's own.
            list = { undo, redo, separator, standard::cut, standard::copy, standard::paste };
            if (options.usesLayers)
                list.push_back(selectAll);
            list.push_back(standard::deselectAll);
            break;
        case 2:
            list = { zoomIn, zoomOut, fitInWindow, actualSize, separator, hidePanels };
            break;
        case 3:
            list = { about, separator, productInfo };
            if (options.offersProductTips)
                list.push_back(productTips);
            list.push_back(productsPage);
            break;
        default:
            break;
        }
        return list;
    }

    juce::PopupMenu build(const std::vector<juce::CommandID>& entries, juce::ApplicationCommandManager& commands)
    {
        juce::PopupMenu menu;
        for (const juce::CommandID entry : entries)
        {
            // Command items keep a pointer to the manager, so it must outlive the menu.
            if (entry == separator)
                menu.addSeparator();
            else
                menu.addCommandItem(&commands, entry);
        }
        return menu;
    }
} // namespace AppMenus
