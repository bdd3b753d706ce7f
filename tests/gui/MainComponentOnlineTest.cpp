/*
 * Runs the real main window in replaced surroundings and checks what its online parts show, open
 * and request. Every test points XDG_CONFIG_HOME at a temporary folder before the window is made,
 * so the program reads and writes settings of the test's own. Links end in a recording launcher or
 * meet a PATH without programs, while news and notification files come from a test server whose
 * address is stored in the settings beforehand. Windows are declared after these surroundings and
 * so are destroyed before them. Results arrive through the message loop, so the tests pump it
 * until a condition holds.
 */
#include "AppSettings.h"
#include "Folders.h"
#include "GuiHarness.h"
#include "MainScreen.h"
#include "OnlineTestData.h"
#include "SxAdvertisementClass.h"
#include "SxAlertComponent.h"
#include "SxComponentTree.h"
#include "SxInfoWizardController.h"
#include "SxMainMenuButton.h"
#include "TestFiles.h"
#include "TestHttpServer.h"
#include "TestPhotos.h"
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
            // The launcher holds a pointer to this object, so the recorder must stay where it was
            // built and outlive every link the window may open. Nothing is started: the arguments
            // are only kept.
            UrlOpener::setLauncher(
                [this](const std::vector<std::string>& arguments)
                {
                    launched.push_back(arguments);
                    return true;
                });
        }
        // The launcher is shared by the whole process, and a later test must not call into a
        // recorder that has gone.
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

    // The page has two image pixels for one unit of the size passed below: 1360 x 954 pixels are
    // shown as 680 x 477.
    juce::Image page(juce::Image::RGB, 1360, 954, false);
    page.clear(page.getBounds(), juce::Colours::darkcyan);
    int closed = 0;
    component.showInfoWizard({ page }, "failedToLoadCustomShapeWizard", "infoPage", { 680.0f, 477.0f },
                             [&] { ++closed; });
    // Closing deletes the wizard. A SafePointer turns null at that moment, which is how the end of
    // the test detects it, where a plain pointer would dangle.
    juce::Component::SafePointer<juce::Component> wizard;
    for (auto* child : component.getChildren())
        if (dynamic_cast<SxInfoWizardController*>(child) != nullptr)
            wizard = child;
    ASSERT_NE(wizard.getComponent(), nullptr);
    EXPECT_TRUE(wizard->isCurrentlyModal(false));
    // The wizard is 35 units higher than its page: 477 + 35 = 512.
    EXPECT_EQ(wizard->getHeight(), 512);
    // The key's ending is the wizard name passed to showInfoWizard, so each named wizard has a
    // setting of its own.
    EXPECT_TRUE(component.getSettings().containsKey("SxInfoWizardControllerShouldOpen_failedToLoadCustomShapeWizard"));

    MouseDriver mouse;
    // The position is relative to the button, not to the wizard or the window.
    mouse.click(*sx::findDescendantByName(*wizard, "urlButton"), { 50, 11 });
    // Comparing the whole list also fails on a second launch or an extra argument, not just on a
    // wrong link.
    EXPECT_EQ(opener.launched,
              (std::vector<std::vector<std::string>> {
                  { "xdg-open", "https://www.zarnello.example/zarnello-pro/info-desktop.php?MAS=1" } }));

    // This point lies inside the 680 x 477 page, at half its width.
    mouse.click(*wizard, { 340, 200 });
    ASSERT_TRUE(pumpUntil([&] { return wizard.getComponent() == nullptr; }));
    EXPECT_EQ(closed, 1);
}

// On a machine where nothing can open a link, the top bar's info and products
// buttons each say so once instead of doing nothing.
TEST(MainComponentOnline, TheInfoAndProductsButtonsSayWhenNoProgramCanOpenTheirLink)
{
    TemporaryFolder config;
    ScopedEnvironment configHome("XDG_CONFIG_HOME", config.path().c_str());
    // PATH names an empty folder, so no link opener can be found by its name. It is set before the
    // window exists and restored after the window has gone.
    TemporaryFolder noPrograms;
    ScopedEnvironment path("PATH", noPrograms.path().c_str());
    VoskMainWindow window(std::make_unique<ZarnelloAppComponent>());
    ASSERT_TRUE(pumpUntil([&] { return window.isShowing(); }));
    GenericAppComponent& component = window.getMainComponent();
    ASSERT_NE(component.getScreen(), nullptr);

    // Collects the messages afresh at each call, because closing one deletes it. A child with the
    // right name but another type is added as null: it still counts, and the null check further
    // down catches it.
    const auto alerts = [&]
    {
        std::vector<SxAlertComponent*> shown;
        for (juce::Component* child : component.getChildren())
            if (child->getName() == "linkFailedAlert")
                shown.push_back(dynamic_cast<SxAlertComponent*>(child));
        return shown;
    };
    MouseDriver mouse;
    for (const char* name : { "infoButton", "productsButton" })
    {
        juce::Button* button = component.getScreen()->getButton(name);
        ASSERT_NE(button, nullptr) << name;
        mouse.click(*button, button->getLocalBounds().getCentre());
        ASSERT_TRUE(pumpUntil([&] { return !alerts().empty(); })) << name;
        pumpFor(300); // a second message would be there by now
        ASSERT_EQ(alerts().size(), 1u) << name << ": one message";
        SxAlertComponent* alert = alerts().front();
        ASSERT_NE(alert, nullptr);
        // A click aimed while the message still slides could miss the button, so the test waits
        // until it rests.
        ASSERT_TRUE(pumpUntil([&] { return !alert->isSliding(); }));
        juce::Component* done = sx::findDescendantByName(*alert, "sxAlertDoneButton");
        ASSERT_NE(done, nullptr);
        mouse.click(*done, done->getLocalBounds().getCentre());
        ASSERT_TRUE(pumpUntil([&] { return alerts().empty(); })) << name << ": OK closes the message";
    }
}

namespace
{
    // The real main window whose settings point the online parts at a test server.
    class MainComponentServerTest : public testing::Test
    {
    protected:
        // A fatal failure here makes GoogleTest skip the test body, so no test tries to open a
        // window without a display.
        void SetUp() override
        {
            ASSERT_NE(juce::Desktop::getInstance().getDisplays().getPrimaryDisplay(), nullptr)
                << "no display: run under Xvfb";
        }

        // Stores the settings first and then opens the window, since the program reads them from
        // the file. Call it through ASSERT_NO_FATAL_FAILURE: a failed ASSERT leaves only this
        // method, perhaps with no window made.
        void start(int saveCount)
        {
            {
                // The inner block ends this settings object before the program creates its own for
                // the same file.
                AppSettings settings(platform::settingsFile());
                settings.set(AppSettings::onlineServer, juce::String(server.base()));
                settings.set(AppSettings::currentSaveCount, saveCount);
                ASSERT_TRUE(settings.saveIfNeeded());
            }
            window = std::make_unique<VoskMainWindow>(std::make_unique<ZarnelloAppComponent>());
            ASSERT_TRUE(pumpUntil([&] { return window->isShowing(); }));
        }

        GenericAppComponent& component() { return window->getMainComponent(); }

        // The order of these members matters. configHome reads the path of config, and the window,
        // declared last, is destroyed first, while its server and settings folder still exist.
        TemporaryFolder config;
        ScopedEnvironment configHome { "XDG_CONFIG_HOME", config.path().c_str() };
        TestHttpServer server;
        std::unique_ptr<VoskMainWindow> window;
    };
} // namespace

// The list holds one item address per line, and each item names its own picture, so the badge can
// reach 2 only by following both lines. The bodies are set before the start, so the first request
// already finds them.
TEST_F(MainComponentServerTest, TheNewsButtonShowsTheServersUnviewedItemsAsItsBadge)
{
    std::string list;
    for (const char* id : { "1", "2" })
    {
        server.setBody(std::string("/items/") + id + ".plist",
                       propertyList({ { "newsID", id },
                                      { "imageURL", juce::String(server.url(std::string("/p/") + id + ".png")) },
                                      { "navigateToURL", "https://www.zarnello.example/story" } }));
        server.setBody(std::string("/p/") + id + ".png", pngOf(juce::Colours::teal, 375, 127));
        list += server.url(std::string("/items/") + id + ".plist") + "\n";
    }
    server.setBody("/news_inapp/desktop.newslist", list);
    ASSERT_NO_FATAL_FAILURE(start(0));

    auto& news = dynamic_cast<SxNotifyButton&>(*component().getScreen()->getButton("newsButton"));
    ASSERT_TRUE(pumpUntil([&] { return news.isVisible(); }, 30000));
    EXPECT_EQ(news.getNotificationCount(), 2);
    EXPECT_EQ(server.countOf("/news_inapp/desktop.newslist"), 1);
}

// Tries both sides of the limit: 5 saves start no check, 6 do. The server and its request counts
// last through both rounds, so the round that expects no request has to come first.
TEST_F(MainComponentServerTest, APhotoStartsTheNotificationCheckOnlyAfterMoreThanFiveSaves)
{
    writeFile(config.path() / "photo.png", encodePng(PngSpec {}));
    const juce::File photo(juce::String((config.path() / "photo.png").string()));
    for (const auto& [saves, checks] : { std::pair(5, false), std::pair(6, true) })
    {
        ASSERT_NO_FATAL_FAILURE(start(saves));
        ASSERT_NE(component().getAdvertisement(), nullptr);
        ASSERT_FALSE(component().getAdvertisement()->isChecking());
        ASSERT_TRUE(component().getDocument().openImage(photo));
        // Read straight after openImage, before messages are pumped, so a quick answer from the
        // server cannot have ended the check yet.
        EXPECT_EQ(component().getAdvertisement()->isChecking(), checks) << saves;
        if (checks)
            EXPECT_TRUE(pumpUntil([&] { return server.countOf("/notify/WinOS.voskNotification") == 1; }, 30000));
        else
            EXPECT_EQ(server.countOf("/notify/WinOS.voskNotification"), 0);
        // The window is closed only after its render has ended. It must be gone before the next
        // round writes the settings file again.
        ASSERT_TRUE(pumpUntil([&] { return !component().isRenderInProgress(); }, 30000));
        window.reset();
    }
}
