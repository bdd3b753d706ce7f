#include "UrlOpener.h"
#include "WebUrls.h"

#include <gtest/gtest.h>

namespace
{
    // Records what would have been started.
    class RecordingLauncher
    {
    public:
        RecordingLauncher()
        {
            UrlOpener::setLauncher(
                [this](const std::vector<std::string>& arguments)
                {
                    launched.push_back(arguments);
                    return true;
                });
        }
        ~RecordingLauncher() { UrlOpener::setLauncher(nullptr); }

        std::vector<std::vector<std::string>> launched;
    };
} // namespace

TEST(UrlOpener, RefusesEverythingButPlainWebAddresses)
{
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
    EXPECT_TRUE(launcher.launched.empty());
}

TEST(UrlOpener, OpensAWebAddressAsOneArgumentOfXdgOpen)
{
    RecordingLauncher launcher;
    const juce::String urls[] = { "https://www.zarnello.example/news?id=4&from=app#top", "HTTP://Example.org:8080/" };
    for (const auto& url : urls)
        EXPECT_TRUE(UrlOpener::open(url)) << url;
    ASSERT_EQ(launcher.launched.size(), 2u);
    EXPECT_EQ(launcher.launched[0],
              (std::vector<std::string> { "xdg-open", "https://www.zarnello.example/news?id=4&from=app#top" }));
    EXPECT_EQ(launcher.launched[1], (std::vector<std::string> { "xdg-open", "HTTP://Example.org:8080/" }));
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
