#include "AppMenus.h"
#include "AppCommandCenter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
    using Items = std::vector<std::string>;

    class StateOwner : public AppCommandCenter::Owner
    {
    public:
        AppCommandState getCommandState() override { return state; }
        void runCommand(juce::CommandID, bool) override {}

        AppCommandState state;
    };

    struct Menus
    {
        Menus()
        {
            owner.state.productName = "Zarnello Pro";
            owner.state.toolbarEnabled = true;
            // A history that can step both ways.
            owner.state.canUndo = true;
            owner.state.canRedo = true;
            // No application object runs here to answer for its quit command.
            juce::ApplicationCommandInfo quit(juce::StandardApplicationCommandIDs::quit);
            quit.setInfo("Quit", "Quits the application", "Application", 0);
            center.getManager().registerCommand(quit);
        }

        // Each item as "name|key|enabled", a separator as "-".
        Items listed(int index, const AppMenus::Options& options = {})
        {
            Items items;
            const auto menu = AppMenus::build(AppMenus::entries(index, options), center.getManager());
            for (juce::PopupMenu::MenuItemIterator it(menu); it.next();)
            {
                const auto& item = it.getItem();
                if (item.isSeparator)
                {
                    items.push_back("-");
                    continue;
                }
                const auto keys = center.getManager().getKeyMappings()->getKeyPressesAssignedToCommand(item.itemID);
                const auto key = keys.isEmpty() ? juce::String() : keys[0].getTextDescription();
                items.push_back((item.text + "|" + key + "|" + (item.isEnabled ? "on" : "off")).toStdString());
            }
            return items;
        }

        StateOwner owner;
        AppCommandCenter center { owner };
    };
} // namespace

TEST(AppMenus, FourMenusListTheirRegisteredCommandsInOrder)
{
    Menus menus;
    EXPECT_EQ(AppMenus::names(), juce::StringArray({ "File", "Edit", "Window", "Help" }));
    EXPECT_EQ(menus.listed(0), Items({ "Get Photo...|ctrl + O|on", "Save Photo...|ctrl + S|on", "-",
                                       "Save Preset|ctrl + shift + S|on", "-", "Preferences||on", "-", "Quit||off" }));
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
                      "Preferences||on", "-", "Quit||off" }));
    EXPECT_EQ(menus.listed(3, options), Items({ "About Zarnello Pro|F1|on", "-", "Voskari Info||on", "Product Tips||on",
                                                "Voskari Products||on" }));
}

TEST(AppMenus, ItemsFollowTheHostAndTheTopBar)
{
    Menus menus;
    menus.owner.state.hostKind = 2;
    menus.owner.state.toolbarEnabled = false;
    menus.owner.state.canvasHasImage = true;
    EXPECT_EQ(menus.listed(0), Items({ "Get Photo...|ctrl + O|off", "Apply to Photo...|ctrl + S|off", "-",
                                       "Save Preset|ctrl + shift + S|off", "-", "Preferences||on", "-", "Quit||off" }));
    menus.owner.state.inToolMode = true;
    EXPECT_EQ(menus.listed(2), Items({ "Zoom In|ctrl + =|on", "Zoom Out|ctrl + -|on", "Fit In Window|ctrl + 0|on",
                                       "Actual Size|ctrl + 1|on", "-", "Hide Panels|tab|on" }));
}
