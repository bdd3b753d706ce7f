#include "AboutBox.h"
#include "FakeHost.h"
#include "GuiHarness.h"
#include "SxComponentTree.h"
#include "SxImageComponent.h"
#include "SxInputCloseComponent.h"
#include "SxRoundedComponent.h"

#include <gtest/gtest.h>

using namespace testing_support;

namespace
{
    // The fake host's main component with the style browser's place below the canvas.
    struct AboutBoxScreen
    {
        AboutBoxScreen()
        {
            presets.setComponentID("presetControlComponent");
            presets.setBounds(0, 600, FakeHost::mainWidth - FakeHost::columnWidth, 200);
            host.mainComponent.addAndMakeVisible(presets);
        }

        FakeHost host;
        juce::Component presets { "presets" };
    };

    juce::Label* labelNamed(juce::Component& box, const juce::String& name)
    {
        return dynamic_cast<juce::Label*>(sx::findDescendantByName(box, name));
    }
} // namespace

TEST(AboutBox, ShowsTheIconAndTwoLabelsCentredOverTheCanvas)
{
    AboutBoxScreen screen;
    juce::Component::SafePointer<SxInputCloseComponent> box(AboutBox::show(screen.host.mainComponent, "Zarnello Pro"));

    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->getName(), "aboutBox");
    EXPECT_EQ(box->getParentComponent(), &screen.host.mainComponent);
    EXPECT_EQ(screen.host.mainComponent.getIndexOfChildComponent(box),
              screen.host.mainComponent.getNumChildComponents() - 1);
    EXPECT_EQ(box->getBounds(), juce::Rectangle<int>(980 / 2 - 200, 600 / 2 - 98, 400, 266));
    EXPECT_TRUE(box->isCurrentlyModal());
    EXPECT_FALSE(screen.host.isToolbarEnabled());

    auto* rounded = dynamic_cast<SxRoundedComponent*>(sx::findDescendantByName(*box, "aboutBoxRounded"));
    ASSERT_NE(rounded, nullptr);
    EXPECT_EQ(rounded->getBounds(), box->getLocalBounds());
    EXPECT_EQ(rounded->cornerRadius, 4);
    ASSERT_EQ(rounded->getNumChildComponents(), 1);
    auto* icon = dynamic_cast<SxImageComponent*>(rounded->getChildComponent(0));
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->getBounds(), juce::Rectangle<int>(34, 33, 130, 130));
    EXPECT_TRUE(icon->getImagePlacement().testFlags(juce::RectanglePlacement::stretchToFit));

    const struct
    {
        const char* name;
        const char* text;
        juce::Rectangle<int> bounds;
    } labels[] = {
        { "AboutBoxNameLabel", "Zarnello Pro - x64", { 174, 33, 190, 20 } },
        { "AboutBoxVersionLabel", "Version : 1.0.5", { 174, 89, 190, 20 } },
    };
    for (const auto& expected : labels)
    {
        auto* label = labelNamed(*box, expected.name);
        ASSERT_NE(label, nullptr) << expected.name;
        EXPECT_EQ(label->getParentComponent(), box.getComponent()) << expected.name;
        EXPECT_EQ(label->getText(), expected.text);
        EXPECT_EQ(label->getBounds(), expected.bounds) << expected.name;
        EXPECT_EQ(label->findColour(juce::Label::textColourId), juce::Colour(uint8_t(250), uint8_t(250), uint8_t(250)));
        EXPECT_FLOAT_EQ(label->getFont().getHeight(), 15.0f) << expected.name;
        EXPECT_FALSE(label->getFont().isBold()) << expected.name;
        EXPECT_EQ(label->getJustificationType(), juce::Justification(juce::Justification::left)) << expected.name;
        bool clicksSelf = true, clicksChildren = true;
        label->getInterceptsMouseClicks(clicksSelf, clicksChildren);
        EXPECT_FALSE(clicksSelf) << expected.name;
    }

    delete box.getComponent();
}

TEST(AboutBox, AClickOutsideRemovesItAndTurnsTheTopBarBackOn)
{
    AboutBoxScreen screen;
    TestWindow window(screen.host.mainComponent);
    MouseDriver mouse;
    juce::Component::SafePointer<SxInputCloseComponent> box(AboutBox::show(screen.host.mainComponent, "Zarnello Pro"));

    const auto picture = snapshotOf(screen.host.mainComponent);
    EXPECT_TRUE(
        pixelNear(picture, box->getX() + 200, box->getY() + 200, juce::Colour(uint8_t(53), uint8_t(53), uint8_t(53))));

    mouse.click(screen.host.mainComponent, { 1100, 700 });
    EXPECT_TRUE(pumpUntil([&] { return box == nullptr; }));
    EXPECT_TRUE(screen.host.isToolbarEnabled());
}
