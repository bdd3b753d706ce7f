/*
 * Checks the application host's handling of modal panels, the fake host that widget tests rely on,
 * and the listener of a tool item. Creating a FakeHost makes it the current SxAppHost instance,
 * and its destruction brings back the previous one. Modal panels nest: the toolbar and the alert
 * sound come back when the last open panel ends.
 */
#include "FakeHost.h"

#include <gtest/gtest.h>

using testing_support::FakeHost;

namespace
{
    // JUCE keeps one modal manager for the whole process, so a panel left open by one test would
    // be counted in the next.
    int modalCount()
    {
        return juce::ModalComponentManager::getInstance()->getNumModalComponents();
    }

    class RecordingToolListener : public SxToolItemCallback
    {
    public:
        void toolSelected(SxToolItem* tool, bool selected) override { calls.push_back({ tool, selected }); }
        std::vector<std::pair<SxToolItem*, bool>> calls;
    };

    // The least a tool needs: a button to show and no option panel.
    class PlainTool : public SxToolItem
    {
    public:
        juce::Button& getToolButton() override { return button; }
        juce::Component* getOptionPanel() override { return nullptr; }
        juce::TextButton button { "tool" };
    };
} // namespace

TEST(SxAppHost, NestedModalPanelsKeepTheToolbarOffAndTheAlertSoundOffUntilTheLastEnds)
{
    FakeHost host;
    ASSERT_EQ(SxAppHost::getInstance(), &host);
    juce::Component a("a"), b("b");
    // Added without being made visible, so the later visibility check shows that beginModalPanel
    // itself reveals the panel.
    host.mainComponent.addChildComponent(a);
    host.mainComponent.addChildComponent(b);

    host.beginModalPanel(&a, true);
    EXPECT_TRUE(host.alertSoundAllowed());
    EXPECT_FALSE(host.isToolbarEnabled());
    EXPECT_TRUE(a.isVisible());
    EXPECT_TRUE(a.isCurrentlyModal());
    EXPECT_TRUE(a.isKeyboardFocusContainer());

    // The flag says whether the alert sound may play while the panel is open. Passing false turns
    // it off, and ending this panel does not turn it on again, although the panel beneath was
    // begun with true.
    host.beginModalPanel(&b, false);
    EXPECT_FALSE(host.alertSoundAllowed());
    EXPECT_TRUE(b.isCurrentlyModal());
    host.beginModalPanel(&b, false); // already modal: registered once
    EXPECT_EQ(modalCount(), 2);

    host.endModalPanel(&b);
    EXPECT_FALSE(host.alertSoundAllowed());
    EXPECT_FALSE(host.isToolbarEnabled());
    EXPECT_TRUE(a.isCurrentlyModal());
    // The false argument asks about the whole modal stack; the default asks just about the front
    // panel.
    EXPECT_FALSE(b.isCurrentlyModal(false));

    host.endModalPanel(&a);
    EXPECT_TRUE(host.alertSoundAllowed());
    EXPECT_TRUE(host.isToolbarEnabled());
    EXPECT_EQ(modalCount(), 0);

    // Ending nothing, or a panel that has already ended, must leave toolbar, sound and modal count
    // as they were.
    host.endModalPanel(nullptr);
    host.endModalPanel(&a); // no longer modal
    EXPECT_TRUE(host.alertSoundAllowed());
    EXPECT_TRUE(host.isToolbarEnabled());
    EXPECT_EQ(modalCount(), 0);
}

TEST(SxAppHost, FakeHostOffersTheColumnSettingsAndRecordsChanges)
{
    // May be any earlier instance or none; the inner scope destroys the host so that the restored
    // pointer can be compared with it.
    SxAppHost* const before = SxAppHost::getInstance();
    {
        FakeHost host;
        auto* column = host.getEffectControlComponent();
        ASSERT_NE(column, nullptr);
        EXPECT_EQ(column->getParentComponent(), host.getMainComponent());
        EXPECT_EQ(host.getMainComponent()->getBounds(), juce::Rectangle<int>(0, 0, 1280, 800));

        host.getSettings().setValue("showToolTips", false);
        // The fallback passed here is true, so a result of false can come only from the stored
        // setting.
        EXPECT_FALSE(host.getSettings().getBoolValue("showToolTips", true));
        EXPECT_TRUE(host.getSettings().save());

        juce::Component button("okButton");
        host.getControlCallback()->controlChanged(&button);
        EXPECT_EQ(host.changedNames, std::vector<juce::String> { "okButton" });
    }
    EXPECT_EQ(SxAppHost::getInstance(), before);
}

TEST(SxToolItem, SelectingATellsTheFirstListener)
{
    PlainTool tool;
    tool.setSelected(true); // no listener yet
    EXPECT_TRUE(tool.isSelected());

    RecordingToolListener listener;
    tool.firstToolListener = &listener;
    tool.setSelected(false);
    EXPECT_FALSE(tool.isSelected());
    ASSERT_EQ(listener.calls.size(), 1u);
    // The cast makes the pair's type match the recorded one, which holds the base pointer.
    EXPECT_EQ(listener.calls[0], std::make_pair(static_cast<SxToolItem*>(&tool), false));
}
