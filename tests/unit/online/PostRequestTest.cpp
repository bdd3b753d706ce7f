/*
 * Checks the bytes and header lines built for a POST request, without sending anything. A URL with
 * parameters alone becomes a form body, and one with uploads becomes a multipart body whose
 * boundary comes from the system random generator. Seeding that generator makes the boundary
 * repeatable. Names that could break the header or part structure must give no request at all.
 */
#include "OnlineConfig.h"
#include "PostRequest.h"
#include "SeededRandom.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

using namespace testing_support;

namespace
{
    const char* const host = "www.zarnello.example";
    // Compared character for character, spaces included, so a change to the builder's spacing
    // fails these tests.
    const char* const fixedLines = "Host: www.zarnello.example \r\nConnection : keep - alive\r\n";

    juce::String bodyText(const PostRequest::Built& built)
    {
        return built.body.toString();
    }

    // The boundary named by the multipart content-type line.
    juce::String boundaryOf(const juce::String& headers)
    {
        // Gives an empty string when the headers name no boundary, which the multipart test rules
        // out before using it.
        return headers.fromFirstOccurrenceOf("boundary=", false, false).upToFirstOccurrenceOf("\r\n", false, false);
    }
} // namespace

TEST(PostRequest, AFormBodyCarriesTheEscapedPairsTheirLengthAndTheFixedLines)
{
    const auto plain = PostRequest::build(juce::URL("http://a.example/x").withParameter("a", "1").withParameter("b", "2"),
                                          {}, {}, host);
    ASSERT_TRUE(plain.has_value());
    // Seven characters, the number given in the length line below.
    EXPECT_EQ(bodyText(*plain), "a=1&b=2");
    EXPECT_EQ(plain->headers, juce::String("Content-Type: application/x-www-form-urlencoded\r\n"
                                           "Content-length: 7\r\n") +
                                  fixedLines);

    // Names and values are escaped, a parameter with an empty value is written as its bare name,
    // and the extra POST data is added unescaped and without a separator, which is why it brings
    // its own "&".
    const auto escaped = PostRequest::build(juce::URL("http://a.example/x")
                                                .withParameter("e mail", "a&b=c")
                                                .withParameter("flag", "")
                                                .withPOSTData("&tail"),
                                            {}, {}, host);
    ASSERT_TRUE(escaped.has_value());
    EXPECT_EQ(bodyText(*escaped), "e%20mail=a%26b%3Dc&flag&tail");
    // The length counts the escaped text: 18 for the first pair, 5 for "&flag" and 5 for "&tail"
    // make 28.
    EXPECT_TRUE(escaped->headers.contains("Content-length: 28\r\n"));
}

TEST(PostRequest, ACallersContentTypeInAnyCaseStaysTheOnlyOne)
{
    // The caller's line is in lower case, so the search for an existing content type must ignore
    // case, or the form type would be added as a second one.
    const auto built =
        PostRequest::build(juce::URL("http://a.example/x").withParameter("a", "1"), {}, "content-type: x\r\n", host);
    ASSERT_TRUE(built.has_value());
    EXPECT_EQ(built->headers, juce::String("content-type: x\r\nContent-length: 3\r\n") + fixedLines);
}

TEST(PostRequest, AMultipartBodyHoldsEachParameterAndEachFileBetweenBoundaries)
{
    TemporaryFolder folder;
    // This file is never created. The build still succeeds, and its part has the usual headers
    // with nothing between them and the next boundary.
    const juce::File missing(juce::String((folder / "gone.png").string()));
    const juce::File present(juce::String((folder / "notes.txt").string()));
    ASSERT_TRUE(present.replaceWithText("hi"));
    // The POST data must not turn up in the expected body: with uploads present only the
    // parameters and files are written.
    const juce::URL url = juce::URL("http://a.example/up").withParameter("who", "me").withPOSTData("ignored");

    seedSystemRandom(20261214);
    // The second upload has no MIME type, so its part is expected without a Content-Type line.
    const auto built = PostRequest::build(url, { { "picture", missing, "image/png" }, { "text", present, {} } },
                                          {}, host);
    ASSERT_TRUE(built.has_value());
    // Read back from the headers, since the random value is not known here; the whole body is then
    // compared with it in place.
    const juce::String boundary = boundaryOf(built->headers);
    EXPECT_TRUE(boundary.isNotEmpty());
    EXPECT_EQ(boundary, boundary.toLowerCase());
    EXPECT_FALSE(boundary.startsWith("0"));
    EXPECT_EQ(built->headers,
              "Content-Type: multipart/form-data; boundary=" + boundary + "\r\n" + juce::String(fixedLines));
    EXPECT_EQ(bodyText(*built), "--" + boundary +
                                    "\r\nContent-Disposition: form-data; name=\"who\"\r\n\r\nme\r\n--" + boundary +
                                    "\r\nContent-Disposition: form-data; name=\"picture\"; filename=\"gone.png\"\r\n"
                                    "Content-Type: image/png\r\nContent-Transfer-Encoding: binary\r\n\r\n\r\n--" +
                                    boundary +
                                    "\r\nContent-Disposition: form-data; name=\"text\"; filename=\"notes.txt\"\r\n"
                                    "Content-Transfer-Encoding: binary\r\n\r\nhi\r\n--" +
                                    boundary + "--\r\n");

    // The same seed gives the same boundary; the next build another one.
    seedSystemRandom(20261214);
    // One upload here instead of two, yet the same boundary is expected: it depends on the
    // generator's state and not on the content. The following build draws further numbers and so
    // gets another.
    const auto again = PostRequest::build(url, { { "picture", missing, {} } }, {}, host);
    const auto next = PostRequest::build(url, { { "picture", missing, {} } }, {}, host);
    ASSERT_TRUE(again.has_value() && next.has_value());
    EXPECT_EQ(boundaryOf(again->headers), boundary);
    EXPECT_NE(boundaryOf(next->headers), boundary);
}

TEST(PostRequest, NamesThatWouldAddLinesOrPartsAreRefused)
{
    const juce::File file = juce::File::getSpecialLocation(juce::File::tempDirectory).getChildFile("a.txt");
    // The text says which case failed, since the result itself is just an empty optional.
    struct Case
    {
        const char* what;
        juce::URL url;
        std::vector<PostRequest::Upload> uploads;
    };
    const juce::URL plain("http://a.example/x");
    // A quote would end the quoted name in a part's header early, and CR or LF would begin a new
    // line. The parameter with a quote comes with an upload so that a multipart body is asked for.
    const Case cases[] = {
        { "parameter name with CR LF", plain.withParameter("a\r\nX-Evil: 1", "v"), {} },
        { "parameter name with a quote", plain.withParameter("a\"b", "v"), { { "f", file, {} } } },
        { "upload name with LF", plain, { { "f\nx", file, {} } } },
        { "file name with a quote", plain, { { "f", file.getSiblingFile("a\".txt"), {} } } },
        { "MIME type with CR LF", plain, { { "f", file, "text/plain\r\nX-Evil: 1" } } },
    };
    for (const Case& c : cases)
        EXPECT_FALSE(PostRequest::build(c.url, c.uploads, {}, host).has_value()) << c.what;
}

TEST(PostRequest, TheHostLineNamesTheConfiguredServer)
{
    OnlineConfig config;
    config.server = "https://news.zarnello.example:8443";
    // Only the name is returned; the scheme and the port 8443 are left out.
    EXPECT_EQ(config.host(), "news.zarnello.example");
}
