/*
 * Runs the news controller, its items and the online settings against a test HTTP server and a
 * temporary folder. Most tests put item files, pictures and a list on the server, start a check,
 * and pump the message loop until the controller reports a pair of total and unviewed counts. They
 * then compare that pair with the items held, the cache files on disk and the server's request
 * log. Tests about later starts build a second controller on the same folder, so what it knows
 * comes from disk. The last test measures the memory of the whole process.
 */
#include "MessagePump.h"
#include "OnlineTestData.h"
#include "SxNewsController.h"
#include "TestFiles.h"
#include "TestHttpServer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>

using namespace testing_support;

namespace
{
    // The filter table below depends on this spelling: "pro", "mac" and "voskari.zarnello" all
    // occur in it when case is ignored, while "lite" and "x" do not.
    constexpr const char* bundleIdentifier = "com.voskari.ZarnelloProMAC";

    // Keeps the reports in the order they came. A non-empty list is how the tests know that a
    // check has finished, so a recorder used for a second wait must be cleared first.
    class CountRecorder : public SxNewsControllerCallback
    {
    public:
        void newsCountChanged(int total, int unviewed) override { counts.emplace_back(total, unviewed); }
        std::vector<std::pair<int, int>> counts;
    };

    // GoogleTest builds a new fixture for each test, so a test starts with an empty folder and an
    // empty request log. Controllers declared in a test body are destroyed before the server and
    // folder they use.
    class NewsFeed : public testing::Test
    {
    protected:
        // Repeated calls name the same server and folder, which lets a second controller find the
        // cache and viewed flags the first one left.
        OnlineConfig config() const { return onlineConfigFor(server, appData.path()); }

        std::string itemPath(int id) const { return "/items/" + std::to_string(id) + ".plist"; }

        // The id names the item file and its picture, while newsID is what the item says about
        // itself. They are separate so that a test can make them disagree, as with item 5 carrying
        // newsID 0.
        void publish(int id, juce::Colour colour, int newsID)
        {
            const std::string picture = "/pictures/" + std::to_string(id) + ".png";
            server.setBody(itemPath(id),
                           propertyList({ { "newsID", juce::String(newsID) },
                                          { "imageURL", juce::String(server.url(picture)) },
                                          { "navigateToURL", "https://www.zarnello.example/" + juce::String(id) } }));
            server.setBody(picture, pngOf(colour, 8, 6));
        }
        void publish(int id, juce::Colour colour = juce::Colours::red) { publish(id, colour, id); }

        // Takes the lines as they are, so a test can also list things that are not item addresses.
        // Each call replaces the list as a whole; nothing is appended to an earlier one.
        void list(const std::vector<std::string>& lines)
        {
            std::string text;
            for (const auto& line : lines)
                text += line + "\r\n";
            server.setBody("/news_inapp/desktop.newslist", text);
        }
        void listItems(const std::vector<int>& ids)
        {
            std::vector<std::string> lines;
            for (const int id : ids)
                lines.push_back(server.url(itemPath(id)));
            list(lines);
        }

        // Runs the check of a fresh controller to its report.
        std::pair<int, int> check(SxNewsController& controller)
        {
            // The recorder lives on this stack frame, so the callback has to be taken away again
            // before returning; otherwise the controller would keep a pointer to a destroyed
            // object.
            CountRecorder recorder;
            controller.setCallback(&recorder);
            controller.startNewsCheck();
            EXPECT_TRUE(dispatchMessagesUntil([&] { return !recorder.counts.empty(); }));
            controller.setCallback(nullptr);
            // A check that never reports gives (-1, -1), which no real count can equal, so the
            // caller's comparison fails too instead of reading the back of an empty vector.
            return recorder.counts.empty() ? std::pair<int, int>(-1, -1) : recorder.counts.back();
        }
        // The controller is gone when this returns. What the next call sees of this run is
        // therefore only what was written to the folder.
        std::pair<int, int> check()
        {
            SxNewsController controller(config());
            return check(controller);
        }

        std::filesystem::path newsFolder() const { return appData.path() / "Zarnello Pro" / "News"; }
        // Cache files are named after the item's file on the server, not after its newsID:
        // huge.plist, whose newsID is 9, is kept as huge.newsObject.
        juce::File cacheFile(int id) const
        {
            return juce::File(juce::String((newsFolder() / (std::to_string(id) + ".newsObject")).string()));
        }
        // The extension is compared because News.plist, which holds the viewed flags, lies in the
        // same folder. The iterator throws when the folder does not exist, so call this after a
        // check that has created it.
        int cacheFileCount() const
        {
            int count = 0;
            for (const auto& entry : std::filesystem::directory_iterator(newsFolder()))
                count += entry.path().extension() == ".newsObject" ? 1 : 0;
            return count;
        }

        TestHttpServer server;
        TemporaryFolder appData;
    };
} // namespace

TEST_F(NewsFeed, ListedItemsAreReportedCachedAndSortedNewestFirst)
{
    // Published as 1001, 1003, 1002 and listed as 1002, 1001, 1003, so the expected 1003, 1002,
    // 1001 can come neither from one of these orders nor from its reverse.
    publish(1001, juce::Colours::red);
    publish(1003, juce::Colours::green);
    publish(1002, juce::Colours::blue);
    listItems({ 1002, 1001, 1003 });

    SxNewsController controller(config());
    EXPECT_EQ(check(controller), std::make_pair(3, 3));

    ASSERT_EQ(controller.getItems().size(), 3u);
    EXPECT_EQ(controller.getItems()[0]->newsID, 1003);
    EXPECT_EQ(controller.getItems()[1]->newsID, 1002);
    EXPECT_EQ(controller.getItems()[2]->newsID, 1001);
    for (const auto& item : controller.getItems())
        EXPECT_NE(item->getImageButton(), nullptr);

    EXPECT_EQ(cacheFileCount(), 3);
    // The order of the keys is part of the expected format, not just their presence. Further keys
    // may follow, but the first seven must be these.
    const juce::StringArray keys = propertyListKeys(cacheFile(1002));
    ASSERT_GE(keys.size(), 7);
    const char* order[] = { "newsID", "blacklistString", "whitelistString", "newsURL", "imageURL", "navigateToURL",
                            "image" };
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(keys[i], order[i]);
    EXPECT_EQ(server.countOf("/news_inapp/desktop.newslist"), 1);
}

TEST_F(NewsFeed, LaterRunsFetchOnlyTheListAndCountWhatWasNotViewed)
{
    for (const int id : { 1, 2, 3 })
        publish(id);
    listItems({ 1, 2, 3 });
    {
        // The inner scope destroys the first controller before the next check, so the viewed state
        // has to travel through the folder.
        SxNewsController first(config());
        EXPECT_EQ(check(first), std::make_pair(3, 3));
        first.markAllNewsViewed();
    }

    // Without this the log would still hold the first run's requests for the items and pictures,
    // and the comparison with a single list request would fail.
    server.clearLog();
    EXPECT_EQ(check(), std::make_pair(3, 0));
    EXPECT_EQ(server.requests(), std::vector<std::string> { "/news_inapp/desktop.newslist" });

    // Items 1 to 3 keep their viewed flags and only item 4 is new, hence four in total and one
    // unviewed.
    publish(4);
    listItems({ 1, 2, 3, 4 });
    EXPECT_EQ(check(), std::make_pair(4, 1));
}

// A picture whose GIF frame is far larger than its header says is refused before it is decoded, and
// remembered: the next start fetches neither the item nor its picture again, and shows nothing.
TEST_F(NewsFeed, APictureRefusedForItsSizeIsRememberedAndNotFetchedAgain)
{
    const std::string picture = "/pictures/7.gif";
    server.setBody(itemPath(7), propertyList({ { "newsID", "7" },
                                               { "imageURL", juce::String(server.url(picture)) },
                                               { "navigateToURL", "https://www.zarnello.example/7" } }));
    server.setBody(picture, gifWithLargerFrame());
    listItems({ 7 });
    // The refused item counts neither in the total nor as unviewed, although its picture was
    // downloaded once.
    EXPECT_EQ(check(), std::make_pair(0, 0));
    EXPECT_EQ(server.countOf(picture), 1);
    // This file is what carries the refusal to the next start. A cache file therefore does not
    // mean that the item is shown.
    EXPECT_TRUE(cacheFile(7).exists());

    server.clearLog();
    EXPECT_EQ(check(), std::make_pair(0, 0));
    EXPECT_EQ(server.requests(), std::vector<std::string> { "/news_inapp/desktop.newslist" });
}

TEST_F(NewsFeed, ADroppedLineDeletesItsCacheFileAndKeepsTheViewedFlags)
{
    for (const int id : { 1, 2, 3 })
        publish(id);
    listItems({ 1, 2, 3 });
    {
        SxNewsController first(config());
        check(first);
        first.markAllNewsViewed();
    }

    // Item 2 is missing from the new list. The other two were marked viewed by the first
    // controller, so the report is two items with none unviewed.
    listItems({ 1, 3 });
    EXPECT_EQ(check(), std::make_pair(2, 0));
    EXPECT_FALSE(cacheFile(2).exists());
    EXPECT_TRUE(cacheFile(1).exists());
    // The flags are kept apart from the cache files, under keys such as "2Viewed". That is why the
    // flag of item 2 can outlast its deleted cache file.
    const juce::File flags(juce::String((newsFolder() / "News.plist").string()));
    EXPECT_TRUE(propertyListKeys(flags).contains("2Viewed"));
}

TEST_F(NewsFeed, AListThatDoesNotArriveListsNothingSoTheCacheGoesAndTheNewsIsHidden)
{
    // Both rounds share one folder and server. The second round must publish and list again
    // because the first one ended with an error reply for the list and an empty cache.
    for (const int status : { 404, 500 })
    {
        for (const int id : { 1, 2, 3 })
            publish(id);
        listItems({ 1, 2, 3 });
        {
            SxNewsController first(config());
            // Only the total is compared. In the second round the viewed flags of the first are
            // still on disk, so the unviewed count need not be 3 any more.
            EXPECT_EQ(check(first).first, 3) << status;
            first.markAllNewsViewed();
        }
        // Proves the cache was filled, so that the zero further down shows a deletion and not a
        // cache that never existed.
        ASSERT_EQ(cacheFileCount(), 3) << status;

        server.setRoute("/news_inapp/desktop.newslist", TestHttpServer::Route::reply(status, "gone"));
        EXPECT_EQ(check(), std::make_pair(0, 0)) << status;
        EXPECT_EQ(cacheFileCount(), 0) << status;
        const juce::File flags(juce::String((newsFolder() / "News.plist").string()));
        EXPECT_TRUE(propertyListKeys(flags).contains("2Viewed")) << status;
    }
}

TEST_F(NewsFeed, TwoLinesOfOneItemGiveOneItem)
{
    publish(7);
    // Both lines lead to the same item file and cache name, so the pair is (1, 1) and not (2, 2).
    listItems({ 7, 7 });
    EXPECT_EQ(check(), std::make_pair(1, 1));
}

// A popover an owner gives the controller to hold: its report clears the badge, closePopover (also
// from an item's own picture button, after its link) deletes it; nothing else touches it.
TEST_F(NewsFeed, AHeldPopoverReportsAClearedBadgeAndClosesWithAnItemsPicture)
{
    publish(1);
    publish(2);
    listItems({ 1, 2 });
    class Recorder : public CountRecorder
    {
    public:
        void openURL(juce::String url) override { opened.add(url); }
        juce::StringArray opened;
    } recorder;
    // The items keep the callback the controller had when they were made.
    SxNewsController controller(config());
    // The callback is set before the check starts, since items made during the check take it over
    // and the link opened below goes through it.
    EXPECT_TRUE(controller.isNewsEnabled());
    controller.setCallback(&recorder);
    controller.startNewsCheck();
    ASSERT_TRUE(dispatchMessagesUntil([&] { return !recorder.counts.empty(); }));
    ASSERT_EQ(recorder.counts.back(), std::make_pair(2, 2));
    // Cleared so that the reports counted from here on come from the popover alone.
    recorder.counts.clear();

    auto made = std::make_unique<juce::Component>("heldPopover");
    // A SafePointer turns null when its component is deleted. It lets the test follow the popover
    // after ownership has moved into the controller.
    juce::Component::SafePointer<juce::Component> first(made.get());
    controller.setPopoverSlot(std::move(made));
    // A change from a component other than the held popover must leave the badge alone, so no
    // report is expected for this one.
    juce::Component stranger("someButton");
    controller.controlChanged(&stranger);
    EXPECT_TRUE(recorder.counts.empty());
    controller.controlChanged(first.getComponent());
    // Clearing the badge sets the unviewed count to 0 and leaves the total: (2, 2) becomes (2, 0).
    EXPECT_EQ(recorder.counts, (std::vector<std::pair<int, int>> { { 2, 0 } }));
    EXPECT_EQ(first.getComponent(), controller.getPopoverSlot()); // a report leaves it held

    made = std::make_unique<juce::Component>("heldPopover");
    juce::Component::SafePointer<juce::Component> second(made.get());
    // The slot owns its content, so filling it again deletes the popover held before.
    controller.setPopoverSlot(std::move(made));
    EXPECT_EQ(first.getComponent(), nullptr);

    // Items are sorted newest first, so index 0 is item 2, and the link opened below must be the
    // one ending in 2.
    SxNewsObject& newest = *controller.getItems()[0];
    ASSERT_NE(newest.getImageButton(), nullptr);
    newest.buttonClicked(newest.getImageButton());
    EXPECT_EQ(recorder.opened, juce::StringArray("https://www.zarnello.example/2"));
    EXPECT_EQ(second.getComponent(), nullptr);
    EXPECT_EQ(controller.getPopoverSlot(), nullptr);
    controller.closePopover(); // nothing held: nothing happens
    // Still the single report from controlChanged: neither replacing the popover nor closing it,
    // with or without one held, sends another.
    EXPECT_EQ(recorder.counts.size(), 1u);
    controller.setCallback(nullptr);
}

TEST_F(NewsFeed, ACachedItemWithoutItsPictureFetchesItAgainOnTheWorker)
{
    // A newsID of 0 keeps the cached picture from being read back.
    publish(5, juce::Colours::yellow, 0);
    // The first check writes the cache file. The second then finds the item there but has no
    // picture for it, which is the state this test is about.
    listItems({ 5 });
    EXPECT_EQ(check(), std::make_pair(1, 1));

    server.clearLog();
    SxNewsController controller(config());
    EXPECT_EQ(check(controller), std::make_pair(1, 1));
    // The log was cleared after the first run, so this one request belongs to the second
    // controller.
    EXPECT_EQ(server.countOf("/pictures/5.png"), 1);
    ASSERT_EQ(controller.getItems().size(), 1u);
    // The point lies inside the 8 by 6 picture. Its colour shows that the picture was decoded into
    // the item, which a count of requests could not tell.
    EXPECT_EQ(controller.getItems()[0]->image.getPixelAt(2, 2), juce::Colours::yellow);
}

TEST_F(NewsFeed, HostileListsAndRepliesStayInsideTheNewsFolder)
{
    publish(1);
    const std::string doctype = "<?xml version=\"1.0\"?><!DOCTYPE plist [<!ENTITY a \"aaaaaaaa\">]>"
                                "<plist><dict><key>newsID</key><string>&a;</string></dict></plist>";
    server.setBody("/items/doctype.plist", doctype);
    // The picture's header announces 30000 by 30000, or 900 million pixels, so the refusal has to
    // come from the header, before memory for the pixels is taken.
    server.setBody("/items/huge.plist",
                   propertyList({ { "newsID", "9" }, { "imageURL", juce::String(server.url("/huge.png")) } }));
    server.setBody("/huge.png", pngHeaderOf(30000, 30000));
    server.setBody("/items/local.plist", propertyList({ { "newsID", "8" }, { "imageURL", "file:///etc/hosts" } }));
    server.setBody("/items/.hidden.plist", propertyList({ { "newsID", "6" } }));

    // Ten lines, of which only the first gives a shown item. The others cover relative and
    // absolute paths, an escaped slash, a very long name, a hidden name, an entity declaration, an
    // oversized picture and file addresses.
    list({ server.url("/items/1.plist"), "../../../outside.plist", "/etc/passwd",
           server.url("/items/..%2F..%2Fescape.plist"), server.url("/items/") + std::string(70, 'a') + ".plist",
           server.url("/items/.hidden.plist"), server.url("/items/doctype.plist"), server.url("/items/huge.plist"),
           server.url("/items/local.plist"), "file:///etc/1.plist" });
    EXPECT_EQ(check(), std::make_pair(1, 1));

    // Walks the whole temporary folder, not only the news folder. The parent must be the news
    // folder itself, so a file in a subfolder of it would count as outside as well.
    std::vector<std::filesystem::path> outside;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(appData.path()))
        if (entry.is_regular_file() && entry.path().parent_path() != newsFolder())
            outside.push_back(entry.path());
    EXPECT_TRUE(outside.empty());
    // The shown item, and the one whose picture was refused, remembered so that it is not fetched again.
    EXPECT_EQ(cacheFileCount(), 2);
    EXPECT_TRUE(std::filesystem::exists(newsFolder() / "huge.newsObject"));
    // The server has a body for this item, so a count of zero means that its name was turned down
    // before a request was made.
    EXPECT_EQ(server.countOf("/items/.hidden.plist"), 0);
}

TEST_F(NewsFeed, ItemFilterComparesTokensWithTheProductIdentifier)
{
    // Tokens are split at commas, trimmed and searched for anywhere in the identifier, ignoring
    // case. An empty text sets no limit, but an empty token beside a comma matches every
    // identifier: "lite" as blacklist lets the item pass, "lite," blocks it, and "lite," as
    // whitelist admits it. The blacklist wins, as the last row shows.
    const struct
    {
        const char* blacklist;
        const char* whitelist;
        bool passes;
    } cases[] = {
        { "", "", true },
        { "pro", "", false },
        { "PRO", "", false },
        { "lite", "", true },
        { "lite,", "", false },
        { "lite,,x", "", false },
        { " lite , x ", "", true },
        { "", "lite", false },
        { "", "lite,", true },
        { "", " Pro ", true },
        { "", "voskari.zarnello", true },
        { "mac", "pro", false },
    };
    for (const auto& c : cases)
    {
        SxNewsObject item("https://www.zarnello.example/items/1.plist", nullptr, nullptr);
        item.imageURL = "https://www.zarnello.example/1.png";
        item.blacklistString = c.blacklist;
        item.whitelistString = c.whitelist;
        EXPECT_EQ(item.passesNewsFilter(bundleIdentifier), c.passes)
            << "black \"" << c.blacklist << "\" white \"" << c.whitelist << "\"";
    }
}

TEST_F(NewsFeed, NamesAndNumbersOfItems)
{
    // The name is what follows the last slash or backslash, less a final ".plist": "56.item.plist"
    // gives "56.item". The number is read from the digits at its start, so that name gives 56, and
    // "story", having none, gives 0.
    const struct
    {
        const char* url;
        const char* name;
        int number;
    } cases[] = {
        { "https://h.example/news/1234.plist", "1234", 1234 },
        { "https://h.example/news/56.item.plist", "56.item", 56 },
        { "https://h.example/news\\77", "77", 77 },
        { "https://h.example/news/story", "story", 0 },
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(SxNewsObject::nameOf(c.url), c.name) << c.url;
        EXPECT_EQ(SxNewsObject::numberOf(SxNewsObject::nameOf(c.url)), c.number) << c.url;
    }
    // CR LF, a lone LF and a lone CR each end a line, and blank lines are dropped, so the text
    // yields four entries.
    EXPECT_EQ(SxSetupNewsObjects::listLines("a\r\nb\n\nc\rd\r\n"), juce::StringArray({ "a", "b", "c", "d" }));
}

TEST_F(NewsFeed, NothingIsRequestedWhileTheOnlinePartsAreOff)
{
    // There is something to fetch, so an empty request log can only come from the switch.
    publish(1);
    listItems({ 1 });
    OnlineConfig off = config();
    off.enabled = false;
    SxNewsController controller(off);
    CountRecorder recorder;
    controller.setCallback(&recorder);
    controller.startNewsCheck();
    EXPECT_FALSE(controller.isChecking());
    // Runs whatever is queued, so a report posted late would be caught. With the online parts off
    // there is no report at all, not even one of (0, 0).
    EXPECT_TRUE(dispatchPendingMessages());
    EXPECT_TRUE(recorder.counts.empty());
    EXPECT_TRUE(server.requests().empty());
}

TEST_F(NewsFeed, DestroyingTheControllerMidDownloadReturnsPromptly)
{
    // The reply is held back for 120 seconds. A destructor that waited for the download would run
    // far past the 5 seconds allowed below.
    server.setRoute("/news_inapp/desktop.newslist", TestHttpServer::Route::delayed("", 120000));
    CountRecorder recorder;
    auto controller = std::make_unique<SxNewsController>(config());
    controller->setCallback(&recorder);
    controller->startNewsCheck();
    // Waits until the server has seen the request, so that the controller is destroyed during the
    // download and not before it began.
    ASSERT_TRUE(dispatchMessagesUntil([&] { return server.countOf("/news_inapp/desktop.newslist") == 1; }));

    const auto start = std::chrono::steady_clock::now();
    controller.reset();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    // Gives any message the worker left in the queue its chance to run; none may reach the
    // recorder once the controller is gone.
    EXPECT_TRUE(dispatchPendingMessages());
    EXPECT_TRUE(recorder.counts.empty());
}

TEST(OnlineConfig, SettingsTurnTheOnlinePartsOnAndOff)
{
    juce::PropertySet settings;
    const OnlineConfig defaults = OnlineConfig::fromSettings(settings, "Zarnello Pro", bundleIdentifier);
    EXPECT_TRUE(defaults.enabled);
    EXPECT_EQ(defaults.urlFor("/notify/WinOS.voskNotification"),
              "https://www.zarnello.example/notify/WinOS.voskNotification");

    // The configured server ends in a slash and the path begins with one, yet the joined address
    // has only one between them.
    settings.setValue("onlineServer", "http://127.0.0.1:8080/");
    EXPECT_EQ(OnlineConfig::fromSettings(settings, "", "").urlFor("/x"), "http://127.0.0.1:8080/x");
    // A server that is not a web address gives an empty URL, which callers can test for.
    settings.setValue("onlineServer", "file:///tmp");
    EXPECT_TRUE(OnlineConfig::fromSettings(settings, "", "").urlFor("/x").isEmpty());
    // A usable server again, so that the empty URL expected next comes from onlineEnabled and not
    // from the server.
    settings.setValue("onlineServer", "http://127.0.0.1:8080");
    settings.setValue("onlineEnabled", "");
    EXPECT_TRUE(OnlineConfig::fromSettings(settings, "", "").urlFor("/x").isEmpty());
}

namespace
{
    // This process's resident memory in kB: now ("VmRSS") or at its peak ("VmHWM").
    long residentKilobytes(const std::string& field)
    {
        // The proc file has lines such as "VmRSS:     1234 kB". Matching the name with its colon
        // at the start of the line picks the field, and stol skips the blanks and stops before the
        // unit, giving 1234.
        std::ifstream status("/proc/self/status");
        for (std::string line; std::getline(status, line);)
            if (line.rfind(field + ":", 0) == 0)
                return std::stol(line.substr(field.size() + 1));
        // Reached when the file cannot be opened or has no such field. The caller's check that the
        // first reading is above 0 turns this into a failure.
        return -1;
    }
} // namespace

TEST_F(NewsFeed, ManyLargePicturesKeepTheNewestItemsAtTheSizeShownAndTheMemoryBounded)
{
    // The same picture for every item: a server that lists 30 items. Pictures of more than the
    // pixel limit are refused; those at the limit are kept at the popover row's size.
    const struct
    {
        // A side of 4096 makes about 16.8 million pixels and every picture is refused; 2048 makes
        // about 4.2 million, which is accepted. At four bytes a pixel that is 16 MB each, so 30
        // decoded pictures held at full size would need 480 MB.
        int side;
        size_t expectedItems;
    } cases[] = { { 4096, 0 }, { 2048, SxNewsController::maxItems } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.side);
        // A folder for each case, because ids 1 to 30 are used twice and items cached by the first
        // case would otherwise be found by the second.
        const TemporaryFolder cache;
        const std::string picture = pngOf(juce::Colours::orange, c.side, c.side);
        std::vector<int> ids;
        for (int id = 1; id <= 30; ++id)
        {
            const std::string path = "/pictures/" + std::to_string(id) + ".png";
            server.setBody(itemPath(id), propertyList({ { "newsID", juce::String(id) },
                                                        { "imageURL", juce::String(server.url(path)) },
                                                        { "navigateToURL", "https://www.zarnello.example/" } }));
            server.setBody(path, picture);
            ids.push_back(id);
        }
        listItems(ids);

        // The peak is counted from here ("5" resets it).
        std::ofstream("/proc/self/clear_refs") << "5";
        // The stream above is a temporary that closes at the end of its statement, so the reset
        // has taken place before this reading. Pictures and server bodies were made earlier and
        // belong to the starting value.
        const long before = residentKilobytes("VmRSS");
        SxNewsController controller(onlineConfigFor(server, cache.path()));
        EXPECT_EQ(check(controller).first, static_cast<int>(c.expectedItems));
        const long peak = residentKilobytes("VmHWM");
        ASSERT_GT(before, 0);
        // The limit is 100 MB in kB, and it covers the whole process, the test server's replies
        // included.
        EXPECT_LT(peak - before, 100 * 1024) << "kB more at the peak";

        ASSERT_EQ(controller.getItems().size(), c.expectedItems);
        for (size_t i = 0; i < controller.getItems().size(); ++i)
        {
            const SxNewsObject& item = *controller.getItems()[i];
            // Index 0 holds item 30, index 1 item 29, and so on: when more items are listed than
            // are kept, the oldest are the ones left out.
            EXPECT_EQ(item.newsID, 30 - static_cast<int>(i)) << "the newest first";
            EXPECT_EQ(item.image.getWidth(), SxNewsObject::pictureWidth);
            EXPECT_EQ(item.image.getHeight(), SxNewsObject::pictureHeight);
        }
    }
}
