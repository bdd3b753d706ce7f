/*
 * Drives a fetcher against a test server and checks which replies count as success, which
 * redirects are followed, and that a time limit or a cancel ends a request. Routes are set up
 * first and fetched afterwards. Where a request must not have been made, the server's log is asked
 * as well, because a failed result alone would not show it.
 */
#include "WebFetcher.h"
#include "TestHttpServer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>

using testing_support::TestHttpServer;

namespace
{
    // Changes only the total time; the other limits stay as text() gives them.
    FetchLimits shortLimits(int totalMs)
    {
        FetchLimits limits = FetchLimits::text();
        limits.totalTimeoutMs = totalMs;
        return limits;
    }
} // namespace

TEST(WebFetcher, CompleteReplyOfStatus200IsTheOnlySuccess)
{
    TestHttpServer server;
    server.setBody("/good", "hello");
    server.setRoute("/missing", TestHttpServer::Route::reply(404, "nope"));
    server.setRoute("/broken", TestHttpServer::Route::reply(500, "oops"));
    server.setBody("/empty", "");
    server.setRoute("/short", TestHttpServer::Route::shortened("cut off"));
    // The text limit is 64 KiB and includes its last byte: 65536 bytes succeed below, 65537 fail.
    server.setBody("/large", std::string(64 * 1024 + 1, 'x'));
    server.setBody("/at-cap", std::string(64 * 1024, 'y'));

    WebFetcher fetcher;
    const FetchResult good = fetcher.get(juce::String(server.url("/good")), FetchLimits::text());
    EXPECT_TRUE(good.ok);
    EXPECT_EQ(good.status, 200);
    EXPECT_EQ(good.text(), "hello");
    EXPECT_TRUE(fetcher.get(juce::String(server.url("/at-cap")), FetchLimits::text()).ok);

    // Three of these carry status 200 and still fail, so callers have to test ok and not the
    // status. An empty body counts as a failure too.
    const struct
    {
        const char* target;
        int status;
    } failures[] = { { "/missing", 404 }, { "/broken", 500 }, { "/empty", 200 }, { "/short", 200 }, { "/large", 200 } };
    for (const auto& failure : failures)
    {
        const FetchResult result = fetcher.get(juce::String(server.url(failure.target)), FetchLimits::text());
        EXPECT_FALSE(result.ok) << failure.target;
        EXPECT_EQ(result.status, failure.status) << failure.target;
        // A failed fetch hands over no bytes, not even the part that had arrived.
        EXPECT_EQ(result.bytes.getSize(), 0u) << failure.target;
    }
}

TEST(WebFetcher, OnlyWebAddressesAreFetchedAlsoAfterRedirects)
{
    TestHttpServer server;
    server.setBody("/target", "arrived");
    server.setRoute("/to-file", TestHttpServer::Route::redirect(302, "file:///etc/passwd"));
    server.setRoute("/to-ftp", TestHttpServer::Route::redirect(302, "ftp://127.0.0.1/x"));
    server.setRoute("/relative", TestHttpServer::Route::redirect(301, "/target"));
    // From /hop1 it takes three redirects to reach /target, the most that are followed; /hop0 puts
    // a fourth in front.
    server.setRoute("/hop1", TestHttpServer::Route::redirect(302, server.url("/hop2")));
    server.setRoute("/hop2", TestHttpServer::Route::redirect(302, server.url("/hop3")));
    server.setRoute("/hop3", TestHttpServer::Route::redirect(302, server.url("/target")));
    server.setRoute("/hop0", TestHttpServer::Route::redirect(302, server.url("/hop1")));

    WebFetcher fetcher;
    EXPECT_FALSE(fetcher.get("file:///etc/passwd", FetchLimits::text()).ok);
    EXPECT_FALSE(fetcher.get("ftp://127.0.0.1/x", FetchLimits::text()).ok);
    EXPECT_TRUE(server.requests().empty());

    EXPECT_FALSE(fetcher.get(juce::String(server.url("/to-file")), FetchLimits::text()).ok);
    EXPECT_FALSE(fetcher.get(juce::String(server.url("/to-ftp")), FetchLimits::text()).ok);
    // Comparing the whole log shows that both routes were really asked, once each, so the two
    // failures come from the redirect targets.
    EXPECT_EQ(server.requests(), (std::vector<std::string> { "/to-file", "/to-ftp" }));

    EXPECT_EQ(fetcher.get(juce::String(server.url("/relative")), FetchLimits::text()).text(), "arrived");
    EXPECT_EQ(fetcher.get(juce::String(server.url("/hop1")), FetchLimits::text()).text(), "arrived");
    // A fourth redirect is one too many.
    server.clearLog();
    EXPECT_FALSE(fetcher.get(juce::String(server.url("/hop0")), FetchLimits::text()).ok);
    // /relative and /hop1 have already led to /target, which is why the log was cleared before
    // this count.
    EXPECT_EQ(server.countOf("/target"), 0);
}

TEST(WebFetcher, DripFedReplyFailsAtItsTimeLimit)
{
    TestHttpServer server;
    // Complete only after a minute.
    server.setRoute("/drip", TestHttpServer::Route::dripped(std::string(600, 'd'), 100));

    WebFetcher fetcher;
    const auto start = std::chrono::steady_clock::now();
    // Data keeps trickling in every 100 ms, so a limit on silence alone would not end this; the
    // total of one second has to.
    const FetchResult result = fetcher.get(juce::String(server.url("/drip")), shortLimits(1000));
    const auto elapsed = std::chrono::steady_clock::now() - start;
    EXPECT_FALSE(result.ok);
    // Generous for a slow machine, yet half of the minute that the full reply takes.
    EXPECT_LT(elapsed, std::chrono::seconds(30));
}

TEST(WebFetcher, CancelStopsTheRunningRequestAndEveryLaterOne)
{
    TestHttpServer server;
    server.setRoute("/slow", TestHttpServer::Route::delayed("late", 120000));
    server.setBody("/fast", "now");

    WebFetcher fetcher;
    auto pending = std::async(std::launch::async, [&] { return fetcher.get(juce::String(server.url("/slow")), {}); });
    // Cancelling before the request has reached the server would test only the refusal of later
    // requests, not the end of a running one.
    while (server.countOf("/slow") == 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    fetcher.cancel();
    ASSERT_EQ(pending.wait_for(std::chrono::seconds(30)), std::future_status::ready);
    EXPECT_FALSE(pending.get().ok);
    EXPECT_TRUE(fetcher.isCancelled());
    // A cancel is permanent for its fetcher: this request fails without the server seeing it.
    EXPECT_FALSE(fetcher.get(juce::String(server.url("/fast")), FetchLimits::text()).ok);
    EXPECT_EQ(server.countOf("/fast"), 0);
}
