/*
 * Runs the news check against a test HTTP server and drives the resulting popover in a window over
 * a fake main component. A news scene works in a fixed order: publish puts the list, the item
 * files and the pictures on the server, check creates the controller and pumps messages until a
 * first count reaches the owner, and controlChanged then opens the popover. The owner records
 * counts and launched commands, which the tests compare with the popover's layout, the stored
 * viewed flags and the host's modal state. The last test leaves the news out and hands the
 * controller a popover of its own.
 */
#include "FakeHost.h"
#include "GuiHarness.h"
#include "OnlineFiles.h"
#include "OnlineTestData.h"
#include "SxNewsController.h"
#include "SxNewsPopoverComboBox.h"
#include "TestHttpServer.h"
#include "UrlOpener.h"

#include <gtest/gtest.h>

using namespace testing_support;

namespace
{
    // The main component's side: counts, and links through the program's opener.
    class NewsOwner : public SxNewsControllerCallback
    {
    public:
        NewsOwner()
        {
            // The launcher belongs to UrlOpener and captures this object, so the destructor has to
            // take it out again before launched is gone.
            UrlOpener::setLauncher(
                [this](const std::vector<std::string>& arguments)
                {
                    launched.push_back(arguments);
                    return true;
                });
        }
        ~NewsOwner() override { UrlOpener::setLauncher(nullptr); }

        void newsCountChanged(int total, int unviewed) override { counts.emplace_back(total, unviewed); }
        void openURL(juce::String url) override { UrlOpener::open(url); }

        std::vector<std::pair<int, int>> counts;
        std::vector<std::vector<std::string>> launched;
    };

    struct NewsScene
    {
        NewsScene()
        {
            newsButton.setBounds(FakeHost::mainWidth - 234, 1, 50, 30);
            host.mainComponent.addAndMakeVisible(newsButton);
        }

        // Publishes one item per colour, newsID i + 1 for colour i, listed last first.
        void publish(const std::vector<juce::Colour>& colours)
        {
            std::string list;
            // The decrement sits in the condition because i is unsigned: three colours give the
            // body 2, 1, 0, and an empty vector ends the loop at once.
            for (size_t i = colours.size(); i-- > 0;)
            {
                const std::string id = std::to_string(i + 1);
                server.setBody(
                    "/items/" + id + ".plist",
                    propertyList({ { "newsID", juce::String(id) },
                                   { "imageURL", juce::String(server.url("/p/" + id + ".png")) },
                                   { "navigateToURL", "https://www.zarnello.example/story/" + juce::String(id) } }));
                server.setBody("/p/" + id + ".png", pngOf(colours[i], 375, 127));
                list += server.url("/items/" + id + ".plist") + "\n";
            }
            server.setBody("/news_inapp/desktop.newslist", list);
        }

        void check()
        {
            controller = std::make_unique<SxNewsController>(onlineConfigFor(server, appData.path()));
            controller->setCallback(&owner);
            controller->startNewsCheck();
            // Any first report ends the wait, whatever its numbers, so a test that cares about
            // them compares the counts itself.
            ASSERT_TRUE(pumpUntil([&] { return !owner.counts.empty(); }, 30000));
        }

        // Members are destroyed from the bottom up, so the controller goes before the owner it
        // calls back and before the host and server it works with.
        TestHttpServer server;
        TemporaryFolder appData;
        FakeHost host;
        juce::Component newsButton { "newsButton" };
        NewsOwner owner;
        std::unique_ptr<SxNewsController> controller;
        TestWindow window { host.mainComponent };
        MouseDriver mouse;
    };

    juce::Colour at90PercentOverWhite(juce::Colour colour)
    {
        // The popover's pictures are compared as nine tenths colour and one tenth white: (200, 0,
        // 0) is expected as about (205, 25, 25).
        return juce::Colours::white.interpolatedWith(colour, 0.9f);
    }
} // namespace

TEST(NewsPopover, ListsThePicturesNewestFirstMarksThemViewedAndAChoiceOpensItsLink)
{
    NewsScene scene;
    const std::vector<juce::Colour> colours { juce::Colour(200, 0, 0), juce::Colour(0, 160, 0),
                                              juce::Colour(0, 0, 220) };
    scene.publish(colours);
    scene.check();
    ASSERT_EQ(scene.owner.counts.back(), std::make_pair(3, 3));

    scene.controller->controlChanged(&scene.newsButton);
    auto* box = scene.controller->getNewsPopover();
    ASSERT_NE(box, nullptr);
    ASSERT_NE(box->getPopup(), nullptr);
    // Three pictures of 127 pixels below a 23-pixel strip make the height: 23 + 3 x 127 = 404.
    EXPECT_EQ(box->getContainer().getWidth(), 375);
    EXPECT_EQ(box->getContainer().getHeight(), 404);
    ASSERT_TRUE(dispatchPendingMessages());

    const juce::Image shot = snapshotOf(*scene.window.getTopLevelComponent());
    for (int i = 0; i < 3; ++i)
    {
        // The row centres lie at y = 86, 213 and 340. Row i has to show colour 2 - i, because the
        // item with the highest newsID comes first.
        const auto centre = scene.window.getLocalPoint(&box->getContainer(), juce::Point<int>(187, 23 + 127 * i + 63));
        EXPECT_TRUE(pixelNear(shot, centre.x, centre.y, at90PercentOverWhite(colours[size_t(2 - i)]), 4)) << i;
    }
    // The flags are read while the popover is still open, so opening it is enough to store them;
    // no choice has been made yet.
    const auto flags = OnlineFiles::readPropertyList(scene.controller->getNewsFolder().getChildFile("News.plist"));
    ASSERT_TRUE(flags.has_value());
    for (const char* key : { "1Viewed", "2Viewed", "3Viewed" })
        EXPECT_TRUE(flags->getBoolValue(key, false)) << key;

    // The first row is newsID 3, hence the link that ends in story/3.
    scene.mouse.click(*box->getItems()[0].button, { 187, 63 });
    ASSERT_TRUE(pumpUntil([&] { return scene.owner.counts.size() == 2; }));
    EXPECT_EQ(scene.owner.counts.back(), std::make_pair(3, 0));
    EXPECT_EQ(scene.owner.launched,
              (std::vector<std::vector<std::string>> { { "xdg-open", "https://www.zarnello.example/story/3" } }));
    EXPECT_EQ(box->getPopup(), nullptr);
    EXPECT_TRUE(scene.host.isToolbarEnabled());
}

TEST(NewsPopover, FiveItemsScrollInAListOf450Pixels)
{
    NewsScene scene;
    scene.publish(
        { juce::Colours::red, juce::Colours::green, juce::Colours::blue, juce::Colours::yellow, juce::Colours::cyan });
    scene.check();
    scene.controller->controlChanged(&scene.newsButton);
    auto* box = scene.controller->getNewsPopover();
    ASSERT_NE(box, nullptr);
    // Five pictures need 635 pixels, more than the 450 the list gets, so it scrolls. The container
    // adds the 23-pixel strip: 473.
    EXPECT_EQ(box->getScroller().getHeight(), 450);
    EXPECT_EQ(box->getContainer().getHeight(), 473);
    EXPECT_EQ(box->getScroller().getViewedComponent()->getHeight(), 5 * 127);
    EXPECT_TRUE(box->getScroller().canScrollVertically());

    // Dismissed without a choice: the badge drops to 0 all the same.
    box->getPopup()->dismiss();
    ASSERT_TRUE(pumpUntil([&] { return scene.owner.counts.back() == std::make_pair(5, 0); }));
    EXPECT_TRUE(scene.owner.launched.empty());
}

TEST(NewsPopover, AHeldPopoverShownAsAModalPanelIsEndedAndDeletedByClosePopover)
{
    NewsScene scene;
    scene.controller = std::make_unique<SxNewsController>(onlineConfigFor(scene.server, scene.appData.path()));
    auto popover = std::make_unique<juce::Component>("heldPopover");
    popover->setBounds(100, 100, 200, 100);
    // The pointer turns null when the component is deleted, which lets the test see the deletion
    // after ownership has moved into the controller.
    juce::Component::SafePointer<juce::Component> held(popover.get());
    scene.host.mainComponent.addAndMakeVisible(*popover);
    scene.host.beginModalPanel(popover.get(), false);
    ASSERT_TRUE(held->isCurrentlyModal(false));
    ASSERT_FALSE(scene.host.isToolbarEnabled());

    scene.controller->setPopoverSlot(std::move(popover));
    scene.controller->closePopover();
    EXPECT_EQ(held.getComponent(), nullptr);
    EXPECT_EQ(scene.controller->getPopoverSlot(), nullptr);
    EXPECT_EQ(juce::ModalComponentManager::getInstance()->getNumModalComponents(), 0);
    EXPECT_TRUE(scene.host.isToolbarEnabled());
}
