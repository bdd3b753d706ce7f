#include "AppCommands.h"

#include <gtest/gtest.h>

namespace
{
    using namespace AppCommandIDs;

    struct Expected
    {
        juce::CommandID id;
        const char* name;
        const char* description;
        const char* key; // the framework's text of the default key; "" for none
    };

    // The fixed part of the table, in registration order.
    const Expected table[] = {
        { getPhoto, "Get Photo...", "Saves your current effect into a preset", "ctrl + O" },
        { openProject, "Open Project", "Opens a Project File", "" },
        { savePreset, "Save Preset", "Saves your current effect into a preset", "ctrl + shift + S" },
        { saveImage, "Save Photo...", "Saves your current photo", "ctrl + S" },
        { saveProject, "Save Project", "Saves your current effect into a project", "" },
        { newProject, "New Project", "Start a new workspace", "ctrl + N" },
        { preferences, "Preferences", "Preferences", "" },
        { print, "Print", "Print", "ctrl + P" },
        { undo, "Undo", "This will revert your last change", "ctrl + Z" },
        { redo, "Redo", "This will Apply your last change back", "ctrl + shift + Z" },
        { cut, "Cut", "This will Apply your last change back", "ctrl + X" },
        { copy, "Copy", "This will Apply your last change back", "ctrl + C" },
        { paste, "Paste", "This will Apply your last change back", "ctrl + V" },
        { pasteAndMatchStyle, "Past and Match Style", "This will Apply your last change back",
          "ctrl + shift + alt + V" },
        { deleteSelection, "Delete", "This will Apply your last change back", "" },
        { selectAll, "Select All", "Selects All", "ctrl + A" },
        { zoomIn, "Zoom In", "This will Apply your last change back", "ctrl + =" },
        { zoomOut, "Zoom Out", "This will Apply your last change back", "ctrl + -" },
        { fitInWindow, "Fit In Window", "This will Apply your last change back", "ctrl + 0" },
        { actualSize, "Actual Size", "This will Apply your last change back", "ctrl + 1" },
        { hidePanels, "Hide Panels", "This will Apply your last change back", "tab" },
        { about, "About Zarnello Pro", "", "F1" },
        { productInfo, "Voskari Info", "", "" },
        { productTips, "Product Tips", "", "" },
        { productsPage, "Voskari Products", "", "" },
        { checkForUpdates, "Check for Updates", "", "" },
    };

    juce::ApplicationCommandInfo infoFor(juce::CommandID id, const AppCommandState& state)
    {
        juce::ApplicationCommandInfo info(id);
        EXPECT_TRUE(AppCommands::fillCommandInfo(id, state, info)) << juce::String::toHexString(id);
        return info;
    }

    bool enabled(juce::CommandID id, const AppCommandState& state)
    {
        return (infoFor(id, state).flags & juce::ApplicationCommandInfo::isDisabled) == 0;
    }

    AppCommandState stateOf(int hostKind, bool toolbarEnabled, bool inToolMode, bool canvasHasImage)
    {
        AppCommandState state;
        state.hostKind = hostKind;
        state.toolbarEnabled = toolbarEnabled;
        state.inToolMode = inToolMode;
        state.canvasHasImage = canvasHasImage;
        // A history that can step both ways.
        state.canUndo = true;
        state.canRedo = true;
        state.productName = "Zarnello Pro";
        return state;
    }
} // namespace

TEST(AppCommands, ListsEveryCommandWithItsNameDescriptionCategoryAndKey)
{
    const auto ids = AppCommands::allCommands();
    ASSERT_EQ(ids.size(), (int)std::size(table));
    for (int i = 0; i < ids.size(); ++i)
    {
        const Expected& expected = table[i];
        EXPECT_EQ(ids[i], expected.id) << i;
        const auto info = infoFor(expected.id, stateOf(0, true, false, true));
        EXPECT_EQ(info.shortName, expected.name) << expected.name;
        EXPECT_EQ(info.description, expected.description) << expected.name;
        EXPECT_EQ(info.categoryName, "General") << expected.name;
        if (*expected.key == 0)
            EXPECT_TRUE(info.defaultKeypresses.isEmpty()) << expected.name;
        else
        {
            ASSERT_EQ(info.defaultKeypresses.size(), 1) << expected.name;
            EXPECT_EQ(info.defaultKeypresses[0].getTextDescription(), expected.key) << expected.name;
        }
        EXPECT_TRUE(AppCommands::contains(expected.id));
    }
}

TEST(AppCommands, TheSaveCommandNamesTheHostThePictureGoesBackTo)
{
    const struct
    {
        int hostKind;
        const char* name;
        const char* description;
    } cases[] = {
        { 0, "Save Photo...", "Saves your current photo" },
        { 1, "Save Photo...", "Saves your current photo" },
        { 2, "Apply to Photo...", "Save your changes and go back to Host." },
        { 3, "Apply to Photo...", "Save your changes and go back to Aperture." },
        { 4, "Apply to Photo...", "Save your changes and go back to Lightroom." },
        { 6, "Save Photo...", "Saves your current photo" },
        { 8, "Apply to Photo...", "Save your changes and go back to Photos." },
        { 9, "Apply to Photo...", "Save your changes and go back to Host." },
        { 10, "Apply to Photo...", "Save your changes and go back to Host." },
    };
    for (const auto& c : cases)
    {
        const auto info = infoFor(saveImage, stateOf(c.hostKind, true, false, true));
        EXPECT_EQ(info.shortName, c.name) << c.hostKind;
        EXPECT_EQ(info.description, c.description) << c.hostKind;
    }
}

TEST(AppCommands, EnabledFlagsFollowTheTopBarToolModeAndHost)
{
    // Columns: toolbar on; toolbar off; toolbar off in tool mode (all with a photo).
    const struct
    {
        juce::CommandID id;
        bool standalone[3];
        bool inHost[3];
    } rows[] = {
        { getPhoto, { true, false, false }, { false, false, false } },
        { openProject, { true, true, true }, { false, false, false } },
        { savePreset, { true, false, false }, { true, false, false } },
        { saveImage, { true, false, false }, { true, false, false } },
        { saveProject, { true, false, false }, { false, false, false } },
        { newProject, { true, true, true }, { false, false, false } },
        { preferences, { true, true, true }, { true, true, true } },
        { print, { true, false, false }, { true, false, false } },
        { undo, { true, false, false }, { true, false, false } },
        { redo, { true, false, false }, { true, false, false } },
        { cut, { true, false, false }, { true, false, false } },
        { pasteAndMatchStyle, { true, false, false }, { true, false, false } },
        { deleteSelection, { true, false, false }, { true, false, false } },
        { selectAll, { true, false, false }, { true, false, false } },
        { zoomIn, { true, false, true }, { true, false, true } },
        { zoomOut, { true, false, true }, { true, false, true } },
        { fitInWindow, { true, false, true }, { true, false, true } },
        { actualSize, { true, false, true }, { true, false, true } },
        { hidePanels, { true, true, true }, { true, true, true } },
        { about, { true, true, true }, { true, true, true } },
        { productInfo, { true, true, true }, { true, true, true } },
        { productTips, { true, false, false }, { true, false, false } },
        { productsPage, { true, true, true }, { true, true, true } },
        { checkForUpdates, { true, true, true }, { true, true, true } },
    };
    for (const int hostKind : { 0, 2, 3, 4, 8 })
        for (const auto& row : rows)
        {
            const bool* expected = hostKind == 0 ? row.standalone : row.inHost;
            const auto name = juce::String::toHexString(row.id) + " in host " + juce::String(hostKind);
            EXPECT_EQ(enabled(row.id, stateOf(hostKind, true, false, true)), expected[0]) << name << " toolbar on";
            EXPECT_EQ(enabled(row.id, stateOf(hostKind, false, false, true)), expected[1]) << name << " toolbar off";
            EXPECT_EQ(enabled(row.id, stateOf(hostKind, false, true, true)), expected[2]) << name << " tool mode";
        }
}

TEST(AppCommands, UndoAndRedoNeedAHistoryThatCanStepThatWay)
{
    const struct
    {
        bool toolbarEnabled, canUndo, canRedo, undoEnabled, redoEnabled;
    } rows[] = {
        { true, true, false, true, false },
        { true, false, true, false, true },
        { true, false, false, false, false },
        { false, true, true, false, false },
    };
    for (const auto& row : rows)
    {
        AppCommandState state = stateOf(0, row.toolbarEnabled, false, true);
        state.canUndo = row.canUndo;
        state.canRedo = row.canRedo;
        const auto name = "toolbar " + std::to_string(row.toolbarEnabled) + ", back " + std::to_string(row.canUndo) +
                          ", forward " + std::to_string(row.canRedo);
        EXPECT_EQ(enabled(undo, state), row.undoEnabled) << name;
        EXPECT_EQ(enabled(redo, state), row.redoEnabled) << name;
    }
}

TEST(AppCommands, GetPhotoIsOfferedWithoutAPhotoEvenWithTheTopBarOff)
{
    EXPECT_TRUE(enabled(getPhoto, stateOf(0, false, false, false)));
    EXPECT_FALSE(enabled(saveImage, stateOf(0, false, false, false)));
    EXPECT_FALSE(enabled(getPhoto, stateOf(2, false, false, false)));
}

TEST(AppCommands, IdsOutsideTheTableAreLeftAlone)
{
    for (const juce::CommandID id :
         { 0, 0x2013, 0x3000, 0x4003, 0x5003, (int)juce::StandardApplicationCommandIDs::quit })
    {
        juce::ApplicationCommandInfo info(id);
        info.shortName = "untouched";
        EXPECT_FALSE(AppCommands::fillCommandInfo(id, stateOf(0, true, false, true), info));
        EXPECT_FALSE(AppCommands::contains(id));
        EXPECT_EQ(info.shortName, "untouched");
        EXPECT_TRUE(info.defaultKeypresses.isEmpty());
    }
}
