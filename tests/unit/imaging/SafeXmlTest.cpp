/*
 * Feeds short texts to SafeXml and checks which ones it accepts. isPlainDocument and parse must
 * agree on each text in the table, with a refused text giving a null result. Separate tests cover
 * damaged UTF-8 and nesting depth.
 */
#include "SafeXml.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{
    // A depth of 2 gives \"<a><a></a></a>\".
    juce::String nested(int depth)
    {
        return juce::String::repeatedString("<a>", depth) + juce::String::repeatedString("</a>", depth);
    }
}

TEST(SafeXml, AcceptsPlainDocumentsAndRefusesTheRest)
{
    struct Case
    {
        const char* text;
        bool accepted;
    };
    const Case cases[] = {
        { "<plist><dict><key>a</key><string>1</string></dict></plist>", true },
        { "<?xml version=\"1.0\" encoding=\"UTF-8\"?> <plist><dict/></plist>", true },
        { "<!-- note --><?pi x?>\n<a x='1' y = \"&lt;&#65;&#x42;\"><![CDATA[<b>]]><!-- <c> --></a >trailing", true },
        { "<a>&amp;&quot;&apos;&gt;</a>", true },
        { "<!DOCTYPE a [<!ENTITY e \"&e;\">]><a>&e;</a>", false },
        { "<a>&<b><b>;</a>", false },
        { "<a>&unknown;</a>", false },
        { "<a>&#0;</a>", false },
        { "<a>&#x110000;</a>", false },
        { "<a x=\"<\"/>", false },
        { "<a><?pi?>text</a>", false },
        { "<a \"><b></b></a>", false },
        { "<a><b></a></b>", false },
        { "<a><b>", false },
        { "< a></a>", false },
        { "<a><!-- open", false },
        { "<a><![CDATA[ open</a>", false },
        { "text only", false },
        { "", false },
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(SafeXml::isPlainDocument(c.text), c.accepted) << c.text;
        if (c.accepted)
            EXPECT_NE(SafeXml::parse(c.text), nullptr) << c.text;
        else
            EXPECT_EQ(SafeXml::parse(c.text), nullptr) << c.text;
    }
}

TEST(SafeXml, RefusesMalformedUtf8)
{
    const auto fromBytes = [](const char* bytes)
    { return juce::String(juce::CharPointer_UTF8(bytes), juce::CharPointer_UTF8(bytes + std::strlen(bytes))); };
    // The accepted text has a two-byte and a three-byte character. The refused ones hold
    // continuation bytes without a lead, a byte UTF-8 does not use, an overlong zero and an
    // encoded surrogate.
    EXPECT_NE(SafeXml::parse(fromBytes("<a x='\xc3\xa9'>\xe2\x82\xac</a>")), nullptr);
    for (const char* bytes : { "<a x='\x80\x80\x80'/>", "<a>\xff</a>", "<a>\xc0\x80</a>", "<a>\xed\xa0\x80</a>" })
        EXPECT_EQ(SafeXml::parse(fromBytes(bytes)), nullptr) << bytes;
}

TEST(SafeXml, RefusesNestingDeeperThanTheLimitWithoutRecursing)
{
    EXPECT_NE(SafeXml::parse(nested(SafeXml::maxDepth)), nullptr);
    EXPECT_EQ(SafeXml::parse(nested(SafeXml::maxDepth + 1)), nullptr);
    // A million open tags would exhaust the call stack of a parser that recursed before checking
    // depth.
    EXPECT_EQ(SafeXml::parse(juce::String::repeatedString("<a>", 1000000)), nullptr);
    // The limit concerns depth and not size: these 200,000 elements are siblings one level below
    // the root.
    EXPECT_NE(SafeXml::parse("<r>" + juce::String::repeatedString("<v n='1'/><w></w>", 100000) + "</r>"), nullptr);
}
