#include "Folders.h"
#include "GuiHarness.h"
#include "SxComponentTree.h"
#include "SxInfoWizardController.h"
#include "TestFiles.h"
#include "UrlOpener.h"
#include "VoskMainWindow.h"
#include "ZarnelloAppComponent.h"

#include <gtest/gtest.h>

using namespace testing_support;

namespace
{
    // Records the links the program's opener would start.
    struct RecordingOpener
    {
        RecordingOpener()
        {
            UrlOpener::setLauncher(
                [this](const std::vector<std::string>& arguments)
                {
                    launched.push_back(arguments);
                    return true;
                });
        }
        ~RecordingOpener() { UrlOpener::setLauncher(nullptr); }

        std::vector<std::vector<std::string>> launched;
    };
} // namespace

// The jigsaw's unusable custom shape asks the host for the info wizard: on the
// real main component it opens modally, its link goes through the program's
// opener, and a click on its page closes it and lets the caller go on.
TEST(MainComponentOnline, TheInfoWizardOpensOnTheMainComponentAndItsLinkGoesThroughTheOpener)
{
    TemporaryFolder config;
    ScopedEnvironment configHome("XDG_CONFIG_HOME", config.path().c_str());
    RecordingOpener opener;
    VoskMainWindow window(std::make_unique<ZarnelloAppComponent>());
    ASSERT_TRUE(pumpUntil([&] { return window.isShowing(); }));
    GenericAppComponent& component = window.getMainComponent();
    EXPECT_EQ(component.getBundleIdentifier(), "com.voskari.ZarnelloProMAC");

    juce::Image page(juce::Image::RGB, 1360, 954, false);
    page.clear(page.getBounds(), juce::Colours::darkcyan);
    int closed = 0;
    component.showInfoWizard({ page }, "failedToLoadCustomShapeWizard", "infoPage", { 680.0f, 477.0f },
                             [&] { ++closed; });
    juce::Component::SafePointer<juce::Component> wizard;
    for (auto* child : component.getChildren())
        if (dynamic_cast<SxInfoWizardController*>(child) != nullptr)
            wizard = child;
    ASSERT_NE(wizard.getComponent(), nullptr);
    EXPECT_TRUE(wizard->isCurrentlyModal(false));
    EXPECT_EQ(wizard->getHeight(), 512);
    EXPECT_TRUE(component.getSettings().containsKey("SxInfoWizardControllerShouldOpen_failedToLoadCustomShapeWizard"));

    MouseDriver mouse;
    mouse.click(*sx::findDescendantByName(*wizard, "urlButton"), { 50, 11 });
    EXPECT_EQ(opener.launched,
              (std::vector<std::vector<std::string>> {
                  { "xdg-open", "https://www.zarnello.example/zarnello-pro/info-desktop.php?MAS=1" } }));

    mouse.click(*wizard, { 340, 200 });
    ASSERT_TRUE(pumpUntil([&] { return wizard.getComponent() == nullptr; }));
    EXPECT_EQ(closed, 1);
}
