/*
 * Shows a notification's picture as a banner over a fake main component and checks its size, its
 * colour and what a click does to it. A banner scene first publishes one notification and its
 * picture on a test HTTP server; check then creates a controller and pumps messages until the
 * banner is up. The tests click beside the banner or on it, wait for it to go, and read the
 * recorded links and the viewed flag stored under the notification's ID.
 */
#include "FakeHost.h"
#include "GuiHarness.h"
#include "OnlineFiles.h"
#include "OnlineTestData.h"
#include "SxAdvertisementClass.h"
#include "SxCallOutBox.h"
#include "TestHttpServer.h"

#include <gtest/gtest.h>

using namespace testing_support;

namespace
{
    class LinkRecorder : public SxAdvertisementCallback
    {
    public:
        void openURL(juce::String url) override { opened.add(url); }
        juce::StringArray opened;
    };

    struct BannerScene
    {
        BannerScene()
        {
            productsButton.setBounds(FakeHost::mainWidth - 300, 1, 50, 30);
            host.mainComponent.addAndMakeVisible(productsButton);
        }

        void publish(const juce::String& id, juce::Colour colour, int width, int height)
        {
            server.setBody("/notify/WinOS.voskNotification",
                           propertyList({ { "notificationID", id },
                                          { "imageURL", juce::String(server.url("/n.png")) },
                                          { "navigateToURL", "https://www.zarnello.example/offer" } }));
            server.setBody("/n.png", pngOf(colour, width, height));
        }

        // A fresh controller's check, run until its banner shows.
        SxAdvertisementClass& check()
        {
            controller = std::make_unique<SxAdvertisementClass>(onlineConfigFor(server, appData.path()));
            controller->setCallback(&links);
            controller->startNotificationCheck();
            // The ASSERT macros return without a value and so cannot be used in a function that
            // returns a reference. A banner that fails to show is reported here, and the test goes
            // on to its own check of getBanner.
            EXPECT_TRUE(pumpUntil([&] { return controller->isBannerShowing(); }));
            EXPECT_TRUE(dispatchPendingMessages());
            return *controller;
        }

        bool isViewed(const juce::String& id) const
        {
            const auto flags =
                OnlineFiles::readPropertyList(controller->getNotificationsFolder().getChildFile("notification.plist"));
            // A flags file that is missing or cannot be read counts as not viewed, as does an ID
            // without an entry.
            return flags && flags->getBoolValue(id, false);
        }

        TestHttpServer server;
        TemporaryFolder appData;
        FakeHost host;
        juce::Component productsButton { "productsButton" };
        LinkRecorder links;
        std::unique_ptr<SxAdvertisementClass> controller;
        TestWindow window { host.mainComponent };
        MouseDriver mouse;
    };
} // namespace

TEST(NotificationBanner, ShowsThePictureAndAClickOutsideMarksItViewedAndOpensNothing)
{
    BannerScene scene;
    const juce::Colour picture(230, 120, 10);
    scene.publish("offer-1", picture, 1024, 512);
    auto& controller = scene.check();
    auto* banner = controller.getBanner();
    ASSERT_NE(banner, nullptr);
    // The longer side comes to 512 plus one pixel and the shorter follows the picture's
    // proportions: 1024 x 512 gives 512 x 256, hence 513 x 257.
    EXPECT_EQ(banner->getWidth(), 513);
    EXPECT_EQ(banner->getHeight(), 257);
    ASSERT_NE(controller.getCallOutBox(), nullptr);
    EXPECT_TRUE(controller.getCallOutBox()->isCurrentlyModal(false));

    const auto centre = scene.host.mainComponent.getLocalPoint(banner, juce::Point<int>(256, 128));
    EXPECT_TRUE(pixelNear(snapshotOf(scene.host.mainComponent), centre.x, centre.y, picture, 3));

    scene.mouse.click(scene.host.mainComponent, { 20, 700 });
    ASSERT_TRUE(pumpUntil([&] { return !controller.isBannerShowing(); }));
    EXPECT_TRUE(scene.isViewed("offer-1"));
    EXPECT_TRUE(scene.links.opened.isEmpty());
    EXPECT_TRUE(scene.host.isToolbarEnabled());
}

TEST(NotificationBanner, ATallPictureGivesATallBannerAndAClickOnItOpensTheLink)
{
    BannerScene scene;
    const juce::Colour picture(20, 90, 200);
    scene.publish("offer-2", picture, 200, 800);
    auto& controller = scene.check();
    auto* banner = controller.getBanner();
    ASSERT_NE(banner, nullptr);
    // The same rule with the height as the longer side: 200 x 800 is scaled to 128 x 512, hence
    // 129 x 513.
    EXPECT_EQ(banner->getWidth(), 129);
    EXPECT_EQ(banner->getHeight(), 513);
    const auto centre = scene.host.mainComponent.getLocalPoint(banner, juce::Point<int>(64, 256));
    EXPECT_TRUE(pixelNear(snapshotOf(scene.host.mainComponent), centre.x, centre.y, picture, 3));

    scene.mouse.click(*banner, { 64, 256 });
    ASSERT_TRUE(pumpUntil([&] { return !controller.isBannerShowing(); }));
    EXPECT_EQ(scene.links.opened, juce::StringArray { "https://www.zarnello.example/offer" });
    EXPECT_TRUE(scene.isViewed("offer-2"));
}
