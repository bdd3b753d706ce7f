#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The program's commands: their ids, names, descriptions, default keys and
// the rules that enable them. The table is fixed; names, descriptions and
// enabled flags are computed from the state at each call, so the menus and
// the keys follow the host and the top bar. Every command is in "General";
// Ctrl is the framework's command modifier.
namespace AppCommandIDs
{
    enum : juce::CommandID
    {
        savePreset = 0x2000,
        saveImage = 0x2001,
        undo = 0x2002,
        redo = 0x2003,
        cut = 0x2004,
        copy = 0x2005,
        paste = 0x2006,
        pasteAndMatchStyle = 0x2007,
        deleteSelection = 0x2008,
        selectAll = 0x2009,
        preferences = 0x2010,
        getPhoto = 0x2011,
        print = 0x2012,
        zoomIn = 0x3001,
        zoomOut = 0x3002,
        fitInWindow = 0x3003,
        actualSize = 0x3004,
        hidePanels = 0x3005,
        productInfo = 0x4001,
        productsPage = 0x4002,
        productTips = 0x4004,
        checkForUpdates = 0x4005,
        about = 0x4008,
        openProject = 0x5000,
        saveProject = 0x5001,
        newProject = 0x5002,
    };
} // namespace AppCommandIDs

// What the enabled flags and the host-dependent texts depend on.
struct AppCommandState
{
    int hostKind = 0;
    bool toolbarEnabled = false;
    bool inToolMode = false;
    bool canvasHasImage = false;
    // Whether the editing history can step back, or forward.
    bool canUndo = false;
    bool canRedo = false;
    juce::String productName;
};

namespace AppCommands
{
    // Every command id, in the order the command manager registers them.
    juce::Array<juce::CommandID> allCommands();

    // Whether the id is one of the table's.
    bool contains(juce::CommandID id);

    // Fills name, description, category, enabled flag and default key of a
    // table command for the given state; leaves the info untouched and answers
    // false for any other id.
    bool fillCommandInfo(juce::CommandID id, const AppCommandState& state, juce::ApplicationCommandInfo& info);
} // namespace AppCommands
