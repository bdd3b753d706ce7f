/*
 * Checks which addresses reach xdg-open, how a failing opener is reported and how redirect targets
 * are resolved. Two tests put a recorder in place of the launcher, so nothing is started and the
 * argument lists can be compared. The test of the real start leaves the launcher alone and steers
 * it through PATH to small shell scripts. The launcher is shared by all callers, so a recorder has
 * to take itself out again when its test ends.
 */
#include "TestFiles.h"
#include "UrlOpener.h"
#include "WebUrls.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

namespace
{
    // Records what would have been started.
    class RecordingLauncher
    {
    public:
        RecordingLauncher()
        {
            // The callback captures this, so the recorder must stay at its address for as long as
            // it is installed.
            UrlOpener::setLauncher(
                [this](const std::vector<std::string>& arguments)
                {
                    launched.push_back(arguments);
                    return true;
                });
        }
        // Without this reset the stored callback would point to a destroyed object after the test.
        ~RecordingLauncher() { UrlOpener::setLauncher(nullptr); }

        std::vector<std::vector<std::string>> launched;
    };
} // namespace

TEST(UrlOpener, RefusesEverythingButPlainWebAddresses)
{
    // The first eight put a quote, a substitution, white space or a backslash behind a good http
    // start. The rest have another scheme, none at all, a leading option or no host.
    const char* refused[] = {
        "http://example.org/a\"b",
        "http://example.org/a'b",
        "http://example.org/$(reboot)",
        "http://example.org/`id`",
        "http://example.org/a b",
        "http://example.org/a\tb",
        "http://example.org/a\\b",
        "http://example.org/a\nb",
        "javascript:alert(1)",
        "JAVASCRIPT:alert(1)",
        "file:///etc/passwd",
        "ftp://example.org/x",
        "/usr/bin/xterm",
        "relative/page.html",
        "www.example.org",
        "-e http://example.org/",
        "http://",
        "https:///path",
        "",
    };
    RecordingLauncher launcher;
    for (const char* url : refused)
    {
        EXPECT_TRUE(UrlOpener::argumentsFor(url).empty()) << url;
        EXPECT_FALSE(UrlOpener::open(url)) << url;
    }
    // A false result alone could also come from a start that failed; the empty record shows that
    // no start was tried.
    EXPECT_TRUE(launcher.launched.empty());
}

TEST(UrlOpener, OpensAWebAddressAsOneArgumentOfXdgOpen)
{
    RecordingLauncher launcher;
    // The & and ? would mean something to a shell, and the scheme in capitals must be accepted yet
    // passed on unaltered.
    const juce::String urls[] = { "https://www.zarnello.example/news?id=4&from=app#top", "HTTP://Example.org:8080/" };
    for (const auto& url : urls)
        EXPECT_TRUE(UrlOpener::open(url)) << url;
    // Stops here on a wrong count, because the lines below index both entries.
    ASSERT_EQ(launcher.launched.size(), 2u);
    EXPECT_EQ(launcher.launched[0],
              (std::vector<std::string> { "xdg-open", "https://www.zarnello.example/news?id=4&from=app#top" }));
    EXPECT_EQ(launcher.launched[1], (std::vector<std::string> { "xdg-open", "HTTP://Example.org:8080/" }));
}

// The real start of the opener, found on PATH: a machine without it, an opener that
// fails and one that succeeds.
TEST(UrlOpener, AnOpenerThatIsMissingOrFailsIsReportedAndOneThatSucceedsIsNot)
{
    using testing_support::ScopedEnvironment;
    using testing_support::TemporaryFolder;
    const TemporaryFolder folder;
    const auto writeOpener = [&](const std::string& subfolder, const std::string& script)
    {
        std::filesystem::create_directories(folder / subfolder);
        const std::filesystem::path opener = folder / subfolder / "xdg-open";
        // The temporary stream is closed at the end of this statement; Linux refuses to execute a
        // file that is still open for writing.
        std::ofstream(opener) << script;
        std::filesystem::permissions(opener, std::filesystem::perms::owner_all);
        return (folder / subfolder).string();
    };
    // started is what open() returns, reported is whether the callback runs later. With no opener
    // the return value alone tells it, so the callback must stay silent.
    const struct
    {
        const char* what;
        std::string path;
        bool started;
        bool reported;
    } cases[] = {
        { "no opener", (folder / "empty").string(), false, false },
        { "a failing opener", writeOpener("failing", "#!/bin/sh\nexit 3\n"), true, true },
        { "an opener killed", writeOpener("killed", "#!/bin/sh\nkill -9 $$\n"), true, true },
        { "a working opener", writeOpener("working", "#!/bin/sh\nexit 0\n"), true, false },
    };
    std::filesystem::create_directories(folder / "empty");
    for (const auto& c : cases)
    {
        // Replaces PATH as a whole, so an xdg-open installed on the machine cannot be found. The
        // scripts still run, as they name /bin/sh by its full path.
        const ScopedEnvironment path("PATH", c.path.c_str());
        // Shared with the callback, which may run on the other thread after this round of the loop
        // has ended.
        auto reports = std::make_shared<std::atomic<int>>(0);
        EXPECT_EQ(UrlOpener::open("https://example.org/", [reports] { ++*reports; }), c.started) << c.what;
        // The opener is reaped on a thread of its own.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (c.reported && *reports == 0 && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        // A report that should not come cannot be waited for, so a wrong one gets 300 ms to show
        // up.
        if (!c.reported)
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
        EXPECT_EQ(*reports, c.reported ? 1 : 0) << c.what;
    }
}

TEST(WebUrls, RedirectsResolveOnlyToAbsoluteAddressesOrPathsOfTheSameServer)
{
    const struct
    {
        const char* location;
        const char* expected;
    } cases[] = {
        { "https://other.example/x", "https://other.example/x" },
        { "/next?a=1", "http://127.0.0.1:8080/next?a=1" },
        { "//evil.example/x", "" },
        { "next", "" },
        { "file:///etc/passwd", "" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(WebUrls::resolveRedirect("http://127.0.0.1:8080/list/a", c.location), juce::String(c.expected))
            << c.location;
}
