/*
 * Holds one fixed table of commands and answers every query from it. A lookup by id finds the row,
 * the row's rule is evaluated against the caller's state to give the enabled flag, and the texts
 * come from the row or, for two commands, from the state. Nothing is cached, so a changed state
 * shows only when the command information is requested again.
 */
#include "AppCommands.h"

#include "HostDetection.h"

namespace AppCommands
{
    namespace
    {
        // Most commands say what redo does: that is how the program names them.
        const char* const redoDescription = "This will Apply your last change back";

        // Names the condition a row needs to be enabled; isEnabled turns it into a yes or no. A
        // new enumerator needs a case there, otherwise its commands stay disabled.
        enum class Rule
        {
            always,
            toolbar,
            toolbarOrToolMode,
            getPhoto,
            notInHost,
            toolbarNotInHost,
            toolbarAndUndo,
            toolbarAndRedo,
        };

        // One table row. The fields are filled by position, so their order must match the
        // initialisers in the table.
        struct Command
        {
            juce::CommandID id;
            const char* name;
            const char* description;
            Rule rule;
            int keyCode;
            int modifiers;
        };

        // These are separate bits, so a row combines them with |. The command modifier is the
        // Command key on macOS and Ctrl elsewhere.
        constexpr int ctrl = juce::ModifierKeys::commandModifier;
        constexpr int shift = juce::ModifierKeys::shiftModifier;
        constexpr int alt = juce::ModifierKeys::altModifier;
        // Marks a row without a shortcut; fillCommandInfo tests for it before adding a key press.
        constexpr int noKey = 0;

        using namespace AppCommandIDs;

        // In registration order. Names of saveImage and about are computed.
        const Command table[] = {
            { getPhoto, "Get Photo...", "Saves your current effect into a preset", Rule::getPhoto, 'o', ctrl },
            { openProject, "Open Project", "Opens a Project File", Rule::notInHost, noKey, 0 },
            { savePreset, "Save Preset", "Saves your current effect into a preset", Rule::toolbar, 's', ctrl | shift },
            { saveImage, "", "", Rule::toolbar, 's', ctrl },
            { saveProject, "Save Project", "Saves your current effect into a project", Rule::toolbarNotInHost, noKey,
              0 },
            { newProject, "New Project", "Start a new workspace", Rule::notInHost, 'n', ctrl },
            { preferences, "Preferences", "Preferences", Rule::always, noKey, 0 },
            { print, "Print", "Print", Rule::toolbar, 'p', ctrl },
            { undo, "Undo", "This will revert your last change", Rule::toolbarAndUndo, 'z', ctrl },
            { redo, "Redo", redoDescription, Rule::toolbarAndRedo, 'z', ctrl | shift },
            { cut, "Cut", redoDescription, Rule::toolbar, 'x', ctrl },
            { copy, "Copy", redoDescription, Rule::toolbar, 'c', ctrl },
            { paste, "Paste", redoDescription, Rule::toolbar, 'v', ctrl },
            { pasteAndMatchStyle, "Past and Match Style", redoDescription, Rule::toolbar, 'v', ctrl | shift | alt },
            { deleteSelection, "Delete", redoDescription, Rule::toolbar, noKey, 0 },
            { selectAll, "Select All", "Selects All", Rule::toolbar, 'a', ctrl },
            { zoomIn, "Zoom In", redoDescription, Rule::toolbarOrToolMode, '=', ctrl },
            { zoomOut, "Zoom Out", redoDescription, Rule::toolbarOrToolMode, '-', ctrl },
            { fitInWindow, "Fit In Window", redoDescription, Rule::toolbarOrToolMode, '0', ctrl },
            { actualSize, "Actual Size", redoDescription, Rule::toolbarOrToolMode, '1', ctrl },
            { hidePanels, "Hide Panels", redoDescription, Rule::always, juce::KeyPress::tabKey, 0 },
            { about, "", "", Rule::always, juce::KeyPress::F1Key, 0 },
            { productInfo, "Voskari Info", "", Rule::always, noKey, 0 },
            { productTips, "Product Tips", "", Rule::toolbar, noKey, 0 },
            { productsPage, "Voskari Products", "", Rule::always, noKey, 0 },
            { checkForUpdates, "Check for Updates", "", Rule::always, noKey, 0 },
        };

        // Scans the rows in order and returns the first match, or null for an unknown id. The
        // pointer refers to the constant table, so it stays valid and the caller must not free it.
        const Command* find(juce::CommandID id)
        {
            for (const auto& command : table)
                if (command.id == id)
                    return &command;
            return nullptr;
        }

        // Evaluates a rule from the given state alone, so the same state gives the same answer.
        bool isEnabled(Rule rule, const AppCommandState& state)
        {
            const bool inHost = platform::isHost(state.hostKind, 1);
            switch (rule)
            {
            case Rule::always:
                return true;
            case Rule::toolbar:
                return state.toolbarEnabled;
            case Rule::toolbarOrToolMode:
                return state.toolbarEnabled || state.inToolMode;
            case Rule::getPhoto:
                // With an image on the canvas the toolbar must be enabled; with an empty canvas
                // its flag does not matter. For example, canvasHasImage true and toolbarEnabled
                // false give !(true && true), so the command is off. Inside a host it is off in
                // either case.
                return !(state.canvasHasImage && !state.toolbarEnabled) && !inHost;
            case Rule::notInHost:
                return !inHost;
            case Rule::toolbarNotInHost:
                return state.toolbarEnabled && !inHost;
            case Rule::toolbarAndUndo:
                return state.toolbarEnabled && state.canUndo;
            case Rule::toolbarAndRedo:
                return state.toolbarEnabled && state.canRedo;
            }
            // Reached only by a value that has no case above; such a command is disabled.
            return false;
        }

        // A name and description pair pointing at string literals, so it can be returned by value
        // without owning anything.
        struct Texts
        {
            const char* name;
            const char* description;
        };

        // The save command names the host the picture goes back to.
        Texts saveImageTexts(int hostKind)
        {
            // The tests run from top to bottom and the first match decides; a kind that matches
            // none gets the plain save wording at the end.
            if (platform::isHost(hostKind, 2) || platform::isHost(hostKind, 9) || platform::isHost(hostKind, 10))
                return { "Apply to Photo...", "Save your changes and go back to Host." };
            if (platform::isHost(hostKind, 4))
                return { "Apply to Photo...", "Save your changes and go back to Lightroom." };
            if (platform::isHost(hostKind, 3))
                return { "Apply to Photo...", "Save your changes and go back to Aperture." };
            if (platform::isHost(hostKind, 8))
                return { "Apply to Photo...", "Save your changes and go back to Photos." };
            return { "Save Photo...", "Saves your current photo" };
        }
    } // namespace

    juce::Array<juce::CommandID> allCommands()
    {
        // Follows the table's order, so moving a row also changes the registration order.
        juce::Array<juce::CommandID> ids;
        for (const auto& command : table)
            ids.add(command.id);
        return ids;
    }

    bool contains(juce::CommandID id)
    {
        return find(id) != nullptr;
    }

    bool fillCommandInfo(juce::CommandID id, const AppCommandState& state, juce::ApplicationCommandInfo& info)
    {
        // The lookup comes before any write, which is what leaves the caller's info unchanged for
        // an unknown id.
        const Command* command = find(id);
        if (command == nullptr)
            return false;
        juce::String name = command->name;
        juce::String description = command->description;
        // The row's texts for this command are empty, so both are replaced here.
        if (id == saveImage)
        {
            const Texts texts = saveImageTexts(state.hostKind);
            name = texts.name;
            description = texts.description;
        }
        else if (id == about)
        {
            // Only the name is built; the description stays the row's empty text.
            name = "About " + state.productName;
        }
        info.setInfo(name, description, "General", 0);
        // This must follow setInfo, which overwrites all flags with the 0 passed to it. In the
        // other order the disabled flag would be lost and every command would look enabled.
        info.setActive(isEnabled(command->rule, state));
        // The key press is appended to the info's list, and rows without a key add none.
        if (command->keyCode != noKey)
            info.addDefaultKeypress(command->keyCode, juce::ModifierKeys(command->modifiers));
        return true;
    }
} // namespace AppCommands
