/*
 * Runs the notification controller against a test HTTP server and a temporary folder, with a
 * subclass that records banners in place of displaying them. Tests prepare reminder files, viewed
 * marks or a published notification, then run a check until it is no longer busy. The result is
 * read from the recorded ids, the server's request log and the files left behind. Reminders on
 * disk come before the server, and viewed marks and remembered refusals pass from one controller
 * to the next through the shared folder.
 */
#include "MessagePump.h"
#include "OnlineTestData.h"
#include "SxAdvertisementClass.h"
#include "TestFiles.h"
#include "TestHttpServer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace testing_support;

namespace
{
    // Used both to set the server's reply and to compare the request log, so the tests also pin
    // the path the controller asks for.
    constexpr const char* notificationPath = "/notify/WinOS.voskNotification";

    // Records the banners instead of showing them.
    class RecordingNotifications : public SxAdvertisementClass
    {
    public:
        using SxAdvertisementClass::SxAdvertisementClass;
        // The base class is not called, so no window appears. Both lists get one entry per banner,
        // which keeps an id and its picture size at the same index.
        void showBanner(SxVoskNotification& notification) override
        {
            shown.push_back(notification.notificationID);
            pictureSizes.emplace_back(notification.image.getWidth(), notification.image.getHeight());
        }
        std::vector<juce::String> shown;
        std::vector<juce::Point<int>> pictureSizes;
    };

    // Several controllers in one test share this server and folder; that is how a later start of
    // the program is played.
    class Notifications : public testing::Test
    {
    protected:
        OnlineConfig config() const { return onlineConfigFor(server, appData.path()); }

        std::filesystem::path productFolder() const { return appData.path() / "Application Support" / "Zarnello Pro"; }
        std::filesystem::path reminderFolder() const { return productFolder() / "RemindNotifications"; }

        // Creates missing parent folders and replaces an existing file. The stream is a temporary,
        // so the file is written and closed before the function returns; binary mode keeps picture
        // bytes unchanged.
        void writeFile(const std::filesystem::path& path, const std::string& bytes)
        {
            std::filesystem::create_directories(path.parent_path());
            std::ofstream(path, std::ios::binary) << bytes;
        }

        // A reminder whose picture is a file of its own or inside the reminder.
        void remind(const std::string& id, bool pictureFile)
        {
            juce::MemoryBlock png;
            const std::string bytes = pngOf(juce::Colours::orange, 64, 32);
            png.append(bytes.data(), bytes.size());
            // With a separate picture file the image entry stays empty and the picture lies beside
            // the reminder under the same id. Otherwise the entry holds the picture in JUCE's own
            // text encoding for memory blocks.
            writeFile(reminderFolder() / (id + ".voskNotification"),
                      propertyList({ { "notificationID", juce::String(id) },
                                     { "image", pictureFile ? juce::String() : png.toBase64Encoding() },
                                     { "navigateToURL", "https://www.zarnello.example/" + juce::String(id) } }));
            if (pictureFile)
                writeFile(reminderFolder() / (id + ".voskPicture"), bytes);
        }

        // Writes the whole file anew, so marks already in it are lost and only the given id is
        // left as viewed.
        void markViewed(const juce::String& id)
        {
            writeFile(productFolder() / "Notifications" / "notification.plist", propertyList({ { id, "1" } }));
        }

        // The published notification with the picture's bytes at the path.
        void publish(const juce::String& id, const juce::String& blacklist, const std::string& picturePath,
                     const std::string& picture)
        {
            // There is one address for the notification, so publishing again replaces the one
            // before. Pictures have their own paths, which lets a test tell from the log whether a
            // picture was fetched.
            server.setBody(notificationPath, propertyList({ { "notificationID", id },
                                                            { "imageURL", juce::String(server.url(picturePath)) },
                                                            { "navigateToURL", "https://www.zarnello.example/n" },
                                                            { "blacklist", blacklist } }));
            server.setBody(picturePath, picture);
        }
        void publish(const juce::String& id, const juce::String& blacklist, int width = 1024, int height = 512)
        {
            publish(id, blacklist, "/n.png", pngOf(juce::Colours::purple, width, height));
        }

        // One check of the controller, run until its download (if any) is merged.
        void check(RecordingNotifications& controller)
        {
            // When nothing is downloaded the first wait ends at once. The second call empties the
            // queue, so that work posted by the end of the check has run before a test looks at
            // the results.
            controller.startNotificationCheck();
            EXPECT_TRUE(dispatchMessagesUntil([&] { return !controller.isChecking(); }));
            EXPECT_TRUE(dispatchPendingMessages());
        }

        TestHttpServer server;
        TemporaryFolder appData;
    };
} // namespace

TEST_F(Notifications, RemindersShowLastListedFirstThenTheServerIsAsked)
{
    // One reminder of each form: alpha has its picture in a file of its own, beta carries it
    // inside.
    remind("alpha", true);
    remind("beta", false);
    publish("n1", "");

    RecordingNotifications controller(config());
    check(controller);
    EXPECT_EQ(controller.shown, std::vector<juce::String> { "beta" });
    // Only the reminder that was shown is removed; alpha's files have to stay for the next check.
    EXPECT_FALSE(std::filesystem::exists(reminderFolder() / "beta.voskNotification"));
    EXPECT_TRUE(std::filesystem::exists(reminderFolder() / "alpha.voskPicture"));
    controller.closeBanner();

    check(controller);
    EXPECT_EQ(controller.shown, (std::vector<juce::String> { "beta", "alpha" }));
    EXPECT_FALSE(std::filesystem::exists(reminderFolder() / "alpha.voskNotification"));
    EXPECT_FALSE(std::filesystem::exists(reminderFolder() / "alpha.voskPicture"));
    // Two checks have run without a request, since a reminder was waiting each time. The server's
    // turn comes once none is left.
    EXPECT_TRUE(server.requests().empty());
    controller.closeBanner();

    check(controller);
    EXPECT_EQ(server.requests(), (std::vector<std::string> { notificationPath, "/n.png" }));
    EXPECT_EQ(controller.shown, (std::vector<juce::String> { "beta", "alpha", "n1" }));
    EXPECT_EQ(controller.pictureSizes.back(), juce::Point<int>(1024, 512));
}

TEST_F(Notifications, AViewedNotificationNeverShowsAgain)
{
    publish("n1", "");
    {
        RecordingNotifications first(config());
        check(first);
        ASSERT_EQ(first.shown.size(), 1u);
        first.closeBanner();
    }
    RecordingNotifications second(config());
    check(second);
    EXPECT_TRUE(second.shown.empty());
    // The log was not cleared, so this single fetch is the first controller's. The second learned
    // that n1 was viewed without downloading its picture again.
    EXPECT_EQ(server.countOf("/n.png"), 1);

    remind("gamma", true);
    markViewed("gamma");
    RecordingNotifications third(config());
    check(third);
    EXPECT_TRUE(third.shown.empty());
    // A reminder already viewed is not merely passed over: both its files are deleted.
    EXPECT_FALSE(std::filesystem::exists(reminderFolder() / "gamma.voskNotification"));
    EXPECT_FALSE(std::filesystem::exists(reminderFolder() / "gamma.voskPicture"));
}

// A picture that is refused (a GIF frame far larger than its header says, or bytes of no picture) is
// remembered with the notification: the next start asks for the notification but not for its picture,
// and nothing shows, as for a notification without a picture. The notification is not marked viewed:
// published again with another picture, it shows.
TEST_F(Notifications, ARefusedPictureIsRememberedAndNotFetchedAgain)
{
    // The two ids differ because both rounds use one folder, so what is remembered for the first
    // cannot decide the second.
    const struct
    {
        const char* id;
        std::string picture;
    } cases[] = {
        { "larger-frame", gifWithLargerFrame() },
        { "no-picture", "<html><body>Not here</body></html>" },
    };
    for (const auto& c : cases)
    {
        publish(c.id, "", "/refused.gif", c.picture);
        server.clearLog();
        {
            RecordingNotifications first(config());
            check(first);
            EXPECT_TRUE(first.shown.empty()) << c.id;
            EXPECT_EQ(server.requests(), (std::vector<std::string> { notificationPath, "/refused.gif" })) << c.id;
        }

        server.clearLog();
        RecordingNotifications second(config());
        check(second);
        EXPECT_TRUE(second.shown.empty()) << c.id;
        // The notification itself was read and is the current one, only without a picture. An
        // empty list of banners thus does not mean that the check failed.
        EXPECT_EQ(second.getCurrentNotification()->notificationID, c.id);
        EXPECT_TRUE(second.getCurrentNotification()->image.isNull()) << c.id;
        EXPECT_EQ(server.requests(), std::vector<std::string> { notificationPath }) << c.id;

        // The id stays the same while the picture moves to another path, so the remembered refusal
        // must not be tied to the id alone.
        publish(c.id, "", "/fixed.png", pngOf(juce::Colours::purple, 64, 32));
        RecordingNotifications third(config());
        check(third);
        EXPECT_EQ(third.shown, std::vector<juce::String> { c.id });
    }
}

TEST_F(Notifications, ABlacklistNamingTheProductHidesIt)
{
    // "pro" and "PRO" match regardless of case. "other," hides the notification too, because the
    // empty token after the comma matches every product.
    for (const char* blacklist : { "pro, lite", "PRO", "other," })
    {
        publish("n-" + juce::String(blacklist), blacklist);
        server.clearLog();
        RecordingNotifications controller(config());
        check(controller);
        EXPECT_TRUE(controller.shown.empty()) << blacklist;
        // Only the notification was requested: the blacklist is applied before the picture is
        // fetched.
        EXPECT_EQ(server.requests(), std::vector<std::string> { notificationPath }) << blacklist;
    }
    publish("n-lite", "lite, free");
    RecordingNotifications controller(config());
    check(controller);
    EXPECT_EQ(controller.shown, std::vector<juce::String> { "n-lite" });
}

TEST_F(Notifications, ServerTextsNeverBecomePaths)
{
    // The id is made of parent folder steps. It must still be accepted as plain text, which the
    // banner count below confirms.
    publish("../../../escape", "");
    RecordingNotifications controller(config());
    check(controller);
    ASSERT_EQ(controller.shown.size(), 1u);
    controller.closeBanner();

    // Collects every regular file under the temporary folder. Just the file of viewed marks may
    // exist, so the id has not become a file name anywhere in the folder.
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(appData.path()))
        if (entry.is_regular_file())
            files.push_back(entry.path());
    EXPECT_EQ(files, std::vector<std::filesystem::path> { productFolder() / "Notifications" / "notification.plist" });
}

TEST_F(Notifications, ACheckWhileOneRunsIsIgnored)
{
    publish("n1", "");
    // Takes the place of the reply published above and holds it back for 300 milliseconds, so the
    // first check is still running when the second call arrives.
    server.setRoute(notificationPath,
                    TestHttpServer::Route::delayed(propertyList({ { "notificationID", "slow" } }), 300));
    RecordingNotifications controller(config());
    controller.startNotificationCheck();
    controller.startNotificationCheck();
    EXPECT_TRUE(dispatchMessagesUntil([&] { return !controller.isChecking(); }));
    // The second call was dropped and not queued; otherwise a second request would have been
    // logged.
    EXPECT_EQ(server.countOf(notificationPath), 1);

    OnlineConfig off = config();
    off.enabled = false;
    server.clearLog();
    RecordingNotifications disabled(off);
    disabled.startNotificationCheck();
    EXPECT_FALSE(disabled.isChecking());
    EXPECT_TRUE(server.requests().empty());
}

TEST_F(Notifications, BannerSizeFitsThePictureInto512Pixels)
{
    // The picture is scaled until its longer side is 512, and one pixel is added each way: 200 by
    // 800 becomes 128 by 512 and then 129 by 513. Smaller pictures are enlarged, so 100 by 50 ends
    // at 513 by 257, just like 1024 by 512.
    const struct
    {
        juce::Point<int> picture, banner;
    } cases[] = {
        { { 1024, 512 }, { 513, 257 } },
        { { 200, 800 }, { 129, 513 } },
        { { 512, 512 }, { 513, 513 } },
        { { 100, 50 }, { 513, 257 } },
    };
    for (const auto& c : cases)
        EXPECT_EQ(SxAdvertisementClass::bannerSize(c.picture), c.banner) << c.picture.toString();
}
