#include "AppMenus.h"
#include "AppCommands.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
    using Items = std::vector<std::string>;

    // Answers the command manager from the command table, as the main
    // component does, for a state the test sets.
    class TableTarget : public juce::ApplicationCommandTarget
    {
    public:
        juce::ApplicationCommandTarget* getNextCommandTarget() override { return nullptr; }
        void getAllCommands(juce::Array<juce::CommandID>& commands) override
        {
            commands.addArray(AppCommands::allCommands());
            commands.add(juce::StandardApplicationCommandIDs::quit);
        }
        void getCommandInfo(juce::CommandID id, juce::ApplicationCommandInfo& info) override
        {
            // The quit command stands for the application object's.
            if (!AppCommands::fillCommandInfo(id, state, info) && id == juce::StandardApplicationCommandIDs::quit)
                info.setInfo("Quit", "Quits the application", "Application", 0);
        }
        bool perform(const InvocationInfo&) override { return true; }

        AppCommandState state;
    };

    struct Menus
    {
        Menus()
        {
            target.state.productName = "Zarnello Pro";
            target.state.toolbarEnabled = true;
            commands.registerAllCommandsForTarget(&target);
            commands.setFirstCommandTarget(&target);
        }

        // Each item as "name|key|enabled", a separator as "-".
        Items listed(int index, const AppMenus::Options& options = {})
        {
            Items items;
            const auto menu = AppMenus::build(AppMenus::entries(index, options), commands);
            for (juce::PopupMenu::MenuItemIterator it(menu); it.next();)
            {
                const auto& item = it.getItem();
                if (item.isSeparator)
                {
                    items.push_back("-");
                    continue;
                }
                const auto keys = commands.getKeyMappings()->getKeyPressesAssignedToCommand(item.itemID);
                const auto key = keys.isEmpty() ? juce::String() : keys[0].getTextDescription();
                items.push_back((item.text + "|" + key + "|" + (item.isEnabled ? "on" : "off")).toStdString());
            }
            return items;
        }

        TableTarget target;
        juce::ApplicationCommandManager commands;
    };
} // namespace

TEST(AppMenus, FourMenusListTheirRegisteredCommandsInOrder)
{
    Menus menus;
    EXPECT_EQ(AppMenus::names(), juce::StringArray({ "File", "Edit", "Window", "Help" }));
    EXPECT_EQ(menus.listed(0), Items({ "Get Photo...|ctrl + O|on", "Save Photo...|ctrl + S|on", "-",
                                       "Save Preset|ctrl + shift + S|on", "-", "Preferences||on", "-", "Quit||on" }));
    EXPECT_EQ(menus.listed(1),
              Items({ "Undo|ctrl + Z|on", "Redo|ctrl + shift + Z|on", "-", "Select All|ctrl + A|on" }));
    EXPECT_EQ(menus.listed(2), Items({ "Zoom In|ctrl + =|on", "Zoom Out|ctrl + -|on", "Fit In Window|ctrl + 0|on",
                                       "Actual Size|ctrl + 1|on", "-", "Hide Panels|tab|on" }));
    EXPECT_EQ(menus.listed(3), Items({ "About Zarnello Pro|F1|on", "-", "Voskari Info||on", "Voskari Products||on" }));
    EXPECT_TRUE(menus.listed(4).empty());
    EXPECT_TRUE(menus.listed(-1).empty());
}

TEST(AppMenus, ProductChoicesAddTheirItems)
{
    Menus menus;
    AppMenus::Options options;
    options.showsProjectMenuItems = true;
    options.showsNewProjectMenuItem = true;
    options.offersProductTips = true;
    EXPECT_EQ(menus.listed(0, options),
              Items({ "Get Photo...|ctrl + O|on", "Save Photo...|ctrl + S|on", "-", "Open Project||on",
                      "Save Project||on", "New Project|ctrl + N|on", "-", "Save Preset|ctrl + shift + S|on", "-",
                      "Preferences||on", "-", "Quit||on" }));
    EXPECT_EQ(menus.listed(3, options), Items({ "About Zarnello Pro|F1|on", "-", "Voskari Info||on", "Product Tips||on",
                                                "Voskari Products||on" }));
}

TEST(AppMenus, ItemsFollowTheHostAndTheTopBar)
{
    Menus menus;
    menus.target.state.hostKind = 2;
    menus.target.state.toolbarEnabled = false;
    menus.target.state.canvasHasImage = true;
    EXPECT_EQ(menus.listed(0), Items({ "Get Photo...|ctrl + O|off", "Apply to Photo...|ctrl + S|off", "-",
                                       "Save Preset|ctrl + shift + S|off", "-", "Preferences||on", "-", "Quit||on" }));
    menus.target.state.inToolMode = true;
    EXPECT_EQ(menus.listed(2), Items({ "Zoom In|ctrl + =|on", "Zoom Out|ctrl + -|on", "Fit In Window|ctrl + 0|on",
                                       "Actual Size|ctrl + 1|on", "-", "Hide Panels|tab|on" }));
}
