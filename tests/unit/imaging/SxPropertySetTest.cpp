/*
 * Pins down a store of text values under keys that also holds images, alpha images and child sets,
 * and its two file forms. Numbers and booleans turn into text when they are set and are parsed
 * when they are read, so most checks compare text. createXml and restoreFromXml belong together,
 * as do writePairs and readPairs, whose stream is a 32-bit count followed by keys and values that
 * each end in a null byte. In XML an image travels as ordinary pairs, which restoring turns back
 * into an image. A nested set is simply XML text under a key.
 */
#include "SxPropertySet.h"

#include "SafeXml.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace
{
    // A set that counts its change notifications.
    class CountingSet : public SxPropertySet
    {
    public:
        // Public, so that a test can set it back to 0 once its set is prepared.
        int changes = 0;

    protected:
        void propertyChanged() override { ++changes; }
    };

    // Turns a set into standard strings in stored order, so one comparison covers keys, values and
    // order. The set comes in by value: a CountingSet is cut down to its base class here, and its
    // counter stays as it was.
    std::vector<std::pair<std::string, std::string>> pairsOf(SxPropertySet set)
    {
        std::vector<std::pair<std::string, std::string>> result;
        const juce::StringPairArray& pairs = set.getAllProperties();
        for (int i = 0; i < pairs.size(); ++i)
            result.emplace_back(pairs.getAllKeys()[i].toStdString(), pairs.getAllValues()[i].toStdString());
        return result;
    }

    using Pairs = std::vector<std::pair<std::string, std::string>>;

    // Without header and line breaks, the expected XML can be written as one literal.
    std::string singleLine(const juce::XmlElement& xml)
    {
        return xml.toString(juce::XmlElement::TextFormat().singleLine().withoutHeader()).toStdString();
    }

    // Goes by the length of the text, so null bytes inside it are kept.
    juce::MemoryBlock bytesOf(const std::string& text)
    {
        return juce::MemoryBlock(text.data(), text.size());
    }

    // Starts from an empty set. The stream reads the caller's block in place (false: no copy),
    // which is fine as it is gone before this returns.
    SxPropertySet readPairsFrom(const juce::MemoryBlock& bytes)
    {
        SxPropertySet set;
        juce::MemoryInputStream stream(bytes, false);
        set.readPairs(stream);
        return set;
    }

    // The lengths are needed because the literals hold null bytes, and a plain C string would end
    // at the first one. The bytes say: count 2, lowest byte first, then a = x and bc = yz, which
    // makes 10 bytes.
    const std::string twoPairStream = std::string("\x02\x00\x00\x00", 4) + std::string("a\0x\0bc\0yz\0", 10);
}

TEST(SxPropertySet, NewSetYieldsTheDefaults)
{
    SxPropertySet set;
    // A missing key is no error: it reads as empty text, 0, false or a null pointer unless the
    // caller names a default.
    EXPECT_EQ(set.getValue("k"), "");
    EXPECT_EQ(set.getIntValue("k"), 0);
    EXPECT_EQ(set.getDoubleValue("k"), 0.0);
    EXPECT_FALSE(set.getBoolValue("k"));
    EXPECT_EQ(set.getIntValue("k", 7), 7);
    EXPECT_EQ(set.getXmlValue("k"), nullptr);
}

TEST(SxPropertySet, FloatsAreWrittenWithSixSignificantDigits)
{
    // The exponent form begins at 1e+06 and below 0.0001: 100000 and 0.0001 are still written out,
    // 1000000 and 0.00001 are not. Zeros at the end are dropped, so 640 has no decimal point.
    const std::pair<float, const char*> cases[] = {
        { 0.5f, "0.5" },       { 1.0f, "1" },           { -2.25f, "-2.25" },    { 1.0f / 3.0f, "0.333333" },
        { 100000.0f, "100000" }, { 1000000.0f, "1e+06" }, { 1234567.0f, "1.23457e+06" }, { 0.0001f, "0.0001" },
        { 0.00001f, "1e-05" },  { 0.1f, "0.1" },         { 0.0f, "0" },          { -1.5e-7f, "-1.5e-07" },
        { 640.0f, "640" },      { 3.0e38f, "3e+38" },
    };
    for (const auto& [value, text] : cases)
    {
        SxPropertySet set;
        set.setFloat("x", value);
        EXPECT_EQ(set.getValue("x"), text) << value;
    }

    SxPropertySet set;
    set.setFloat("x", 1234567.0f);
    // What the six digits drop is lost for good: 1234567 is stored as 1.23457e+06 and reads as
    // 1234570.
    EXPECT_EQ(set.getDoubleValue("x"), 1234570.0);
}

TEST(SxPropertySet, WithinAnExactFloatsScopeFloatsReadBackExactly)
{
    // Values whose 6 digits are exact keep that text; others take the fewest digits that read back.
    const std::pair<float, const char*> cases[] = {
        { 0.5f, "0.5" },
        { 0.1f, "0.1" },
        { 1234567.0f, "1234567" },
        { 1.0f / 3.0f, "0.33333334" },
        { 123.456789f, "123.45679" },
        { 0.61f, "0.61" },
        { -1.5e-7f, "-1.5e-07" },
        { 3.0e38f, "3e+38" },
    };
    // The corners of the float range: the last whole number below 2 to the power of 24, the
    // smallest normal and the largest finite value, and fractions with no short decimal form.
    const float awkward[] = { 0.0123456789f, 16777215.0f, 1.17549435e-38f, 3.40282347e38f, -7.0000005f, 2.0f / 7.0f };
    // Each call makes its own set, so the result depends only on the scope in force at the moment
    // of the call.
    const auto readBack = [](float value)
    {
        SxPropertySet set;
        set.setFloat("x", value);
        return static_cast<float>(set.getDoubleValue("x"));
    };

    {
        // Works on the setFloat calls of sets made later, without being handed to them, for as
        // long as the object lives. It needs a name, as a temporary would be gone at the end of
        // its own line.
        const SxPropertySet::ExactFloats exact;
        for (const auto& [value, text] : cases)
        {
            SxPropertySet set;
            set.setFloat("x", value);
            EXPECT_EQ(set.getValue("x"), text) << value;
        }
        for (const float value : awkward)
            EXPECT_EQ(readBack(value), value);
        {
            // A scope that asks for nothing leaves the outer one in force.
            const SxPropertySet::ExactFloats nested(false);
            EXPECT_EQ(readBack(1.0f / 3.0f), 1.0f / 3.0f);
        }
        // The inner scope has ended by now, and its end must not switch off the outer one.
        EXPECT_EQ(readBack(1.0f / 3.0f), 1.0f / 3.0f);
    }

    // Outside any scope, and in one that asks for nothing, the stored 6 digits come back.
    EXPECT_EQ(readBack(1.0f / 3.0f), 0.333333f);
    const SxPropertySet::ExactFloats inactive(false);
    EXPECT_EQ(readBack(123.456789f), 123.457f);
}

TEST(SxPropertySet, IntegersAndBooleansAreDecimalText)
{
    SxPropertySet set;
    set.setInt("i", -42);
    set.setInt("max", 2147483647);
    set.setBool("t", true);
    set.setBool("f", false);
    EXPECT_EQ(pairsOf(set), (Pairs { { "i", "-42" }, { "max", "2147483647" }, { "t", "1" }, { "f", "0" } }));
    // A stored true is the text 1 and nothing more, so it reads as a number too.
    EXPECT_EQ(set.getIntValue("t"), 1);
}

TEST(SxPropertySet, GettersReadTheLeadingNumber)
{
    struct Case
    {
        const char* text;
        int intValue;
        double doubleValue;
        bool boolValue;
    };
    // Reading stops at the first character that does not fit the type: 1e3 is 1 as an integer but
    // 1000 as a double, and -12x is -12 after its leading spaces. A boolean goes by the integer,
    // so 0.9 and the word true are both false while 1.5 is true.
    const Case cases[] = {
        { "1", 1, 1.0, true },      { "2", 2, 2.0, true },     { "0", 0, 0.0, false },
        { "0.9", 0, 0.9, false },   { "true", 0, 0.0, false }, { "1.5", 1, 1.5, true },
        { "abc", 0, 0.0, false },   { "  -12x", -12, -12.0, true }, { "1e3", 1, 1000.0, true },
        { "", 0, 0.0, false },
    };
    for (const Case& c : cases)
    {
        SxPropertySet set;
        set.setString("k", c.text);
        // The defaults 99 and true must not come back: they are for missing keys, not for a key
        // whose text is empty or no number.
        EXPECT_EQ(set.getIntValue("k", 99), c.intValue) << c.text;
        EXPECT_DOUBLE_EQ(set.getDoubleValue("k", 99.0), c.doubleValue) << c.text;
        EXPECT_EQ(set.getBoolValue("k", true), c.boolValue) << c.text;
    }
}

TEST(SxPropertySet, SettersNotifyOnlyWhenTheTextChanges)
{
    CountingSet set;
    set.setString("a", "1");
    // This and the next two calls write the text 1 again. The comparison is made on the text, not
    // on the type of the setter, so only the first call counted as a change.
    set.setInt("a", 1);
    set.setFloat("a", 1.0f);
    set.setBool("a", true);
    EXPECT_EQ(set.changes, 1);

    // An empty key is turned away without a notification, and nothing is stored.
    set.setString("", "ignored");
    EXPECT_EQ(set.changes, 1);
    EXPECT_FALSE(set.containsKey(""));

    set.setString("b", "2");
    set.setString("a", "3");
    EXPECT_EQ(set.changes, 3);
    // A replaced value keeps its place, so a still comes before b.
    EXPECT_EQ(pairsOf(set), (Pairs { { "a", "3" }, { "b", "2" } }));

    set.removeValue("missing");
    EXPECT_EQ(set.changes, 3);
    set.removeValue("a");
    EXPECT_EQ(set.changes, 4);
    set.clear();
    // The set is already empty, so this second clear reports nothing and the count is 5, not 6.
    set.clear();
    EXPECT_EQ(set.changes, 5);

    // Assignment replaces everything and reports it once, even with nothing to copy.
    SxPropertySet other;
    other.setString("c", "4");
    // The cast calls the assignment of the base class, as a CountingSet cannot be assigned from a
    // plain SxPropertySet. The virtual hook still reaches the counter.
    static_cast<SxPropertySet&>(set) = other;
    EXPECT_EQ(set.changes, 6);
    EXPECT_EQ(pairsOf(set), (Pairs { { "c", "4" } }));
    static_cast<SxPropertySet&>(set) = SxPropertySet();
    EXPECT_EQ(set.changes, 7);
}

TEST(SxPropertySet, KeysAreCaseSensitive)
{
    // JUCE's StringPairArray ignores case in its keys unless told otherwise, so this behaviour has
    // to be asked for when the set's pairs are created.
    SxPropertySet set;
    set.setString("Key", "upper");
    set.setString("key", "lower");
    EXPECT_EQ(set.getValue("Key"), "upper");
    EXPECT_EQ(set.getValue("key"), "lower");
    EXPECT_EQ(set.getValue("KEY", "none"), "none");
}

TEST(SxPropertySet, ChildSetsAreCopiedValuesAndTheFirstOfANameStays)
{
    SxPropertySet first;
    first.setString("v", "first");
    SxPropertySet second;
    second.setString("v", "second");

    SxPropertySet parent;
    parent.addChildSet(first, "c");
    parent.addChildSet(second, "c");
    first.setString("v", "changed after adding");

    // The second set under the name c was dropped, and the later change to first does not show,
    // because the parent holds a copy.
    EXPECT_EQ(parent.getChildSet("c").getValue("v"), "first");
    // Child names are case sensitive. A child that is not there comes back as an empty set, so
    // calls can be chained without a check.
    EXPECT_EQ(parent.getChildSet("C").getAllProperties().size(), 0);

    SxPropertySet grandParent;
    grandParent.addChildSet(parent, "p");
    SxPropertySet copy(grandParent);
    SxPropertySet assigned;
    // Gives the target a child of its own, which the assignment has to drop and not merge.
    assigned.addChildSet(second, "other");
    assigned = grandParent;
    for (const SxPropertySet* set : { &copy, &assigned })
    {
        EXPECT_EQ(set->getChildSet("p").getChildSet("c").getValue("v"), "first");
        EXPECT_EQ(set->getChildSet("other").getAllProperties().size(), 0);
    }

    const SxPropertySet& itself = assigned;
    // Assigning a set to itself must keep its content: clearing first and copying afterwards would
    // leave nothing.
    assigned = itself;
    EXPECT_EQ(assigned.getChildSet("p").getChildSet("c").getValue("v"), "first");
}

TEST(SxPropertySet, EmptySetWritesOnlyTheImageCounts)
{
    SxPropertySet set;
    const auto xml = set.createXml();
    EXPECT_EQ(singleLine(*xml), "<plist><dict><key>propertyImageCount</key><string>0</string>"
                                "<key>propertyAlphaImageCount</key><string>0</string></dict></plist>");
    // The two counts are written to the XML only; creating it does not add them to the set.
    EXPECT_EQ(set.getAllProperties().size(), 0);
}

TEST(SxPropertySet, XmlKeepsKeyOrderEscapesTextAndWritesEmptyTextAsAnEmptyElement)
{
    SxPropertySet set;
    // A count key that is already stored keeps its place but not its value: 7 becomes 0, as the
    // set holds no alpha images. The count that is not stored yet goes to the end.
    set.setString("propertyAlphaImageCount", "7");
    set.setString("a<&>\"", "x \"y\" & <z>");
    set.setString("empty", "");
    const auto xml = set.createXml();
    EXPECT_EQ(singleLine(*xml), "<plist><dict><key>propertyAlphaImageCount</key><string>0</string>"
                                "<key>a&lt;&amp;&gt;&quot;</key><string>x &quot;y&quot; &amp; &lt;z&gt;</string>"
                                "<key>empty</key><string></string>"
                                "<key>propertyImageCount</key><string>0</string></dict></plist>");
}

TEST(SxPropertySet, RestoreReadsElementsInPairsWhateverTheirTags)
{
    struct Case
    {
        const char* xml;
        Pairs pairs;
    };
    // Only the first child of the root is read, and its elements are taken two by two: text of the
    // first as key, text of the second as value. A key left alone gets an empty value, text spread
    // over inner elements is joined (v, w and z give vwz), and a repeated key keeps its last
    // value. Unlike setString, restoring takes an empty key.
    const Case cases[] = {
        { "<plist><dict><key>a</key><string>1</string><key>b</key></dict></plist>", { { "a", "1" }, { "b", "" } } },
        { "<x><y><p>k</p><q>v<i>w</i>z</q><r></r><s>e</s></y><ignored><key>n</key><string>m</string></ignored></x>",
          { { "k", "vwz" }, { "", "e" } } },
        { "<plist><dict><key>a</key><string>1</string><key>a</key><string>2</string></dict></plist>", { { "a", "2" } } },
        { "<plist/>", {} },
        { "<plist><dict/></plist>", {} },
    };
    for (const Case& c : cases)
    {
        const auto root = juce::parseXML(c.xml);
        ASSERT_NE(root, nullptr) << c.xml;
        CountingSet set;
        set.setString("old", "gone");
        set.changes = 0;
        set.restoreFromXml(*root);
        EXPECT_EQ(pairsOf(set), c.pairs) << c.xml;
        // A restore with pairs notifies twice however many there are, and one without pairs
        // notifies once. The old pair is gone either way.
        EXPECT_EQ(set.changes, c.pairs.empty() ? 1 : 2) << c.xml;
    }
}

TEST(SxPropertySet, XmlRoundTripKeepsEveryPair)
{
    SxPropertySet set;
    set.setString("text", juce::String::fromUTF8("line one\nline two\ttabbed, \xc3\xbcmlaut \xe2\x82\xac"));
    set.setFloat("f", 0.25f);
    set.setBool("b", true);
    // A value that looks like a property list has to come back as text and must not turn into
    // elements.
    set.setString("markup", "<plist><dict></dict></plist>");

    SxPropertySet restored;
    // Goes through real text and back, so that escaping, line breaks and characters beyond ASCII
    // are put to the test.
    const auto document = SafeXml::parse(set.createXml()->toString());
    ASSERT_NE(document, nullptr);
    restored.restoreFromXml(*document);
    // The two counts are now ordinary pairs of the restored set although the original has none:
    // createXml wrote them and restoring kept them.
    EXPECT_EQ(pairsOf(restored), (Pairs { { "text", "line one\nline two\ttabbed, \xc3\xbcmlaut \xe2\x82\xac" },
                                           { "f", "0.25" },
                                           { "b", "1" },
                                           { "markup", "<plist><dict></dict></plist>" },
                                           { "propertyImageCount", "0" },
                                           { "propertyAlphaImageCount", "0" } }));
}

TEST(SxPropertySet, NestedSetIsOneLineOfXmlUnderAKey)
{
    SxPropertySet inner;
    inner.setString("name", "inner");
    const auto innerXml = inner.createXml();

    SxPropertySet outer;
    outer.setValue("nested", innerXml.get());
    // The value is the whole document with its header, where a space stands in for the line break.
    EXPECT_EQ(outer.getValue("nested"),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?> <plist><dict><key>name</key><string>inner</string>"
              "<key>propertyImageCount</key><string>0</string><key>propertyAlphaImageCount</key>"
              "<string>0</string></dict></plist>");

    SxPropertySet copyOfOuter;
    juce::MemoryOutputStream out;
    outer.writePairs(out);
    // Reads the buffer of out in place, so out has to outlive this stream.
    juce::MemoryInputStream in(out.getData(), out.getDataSize(), false);
    copyOfOuter.readPairs(in);

    const auto parsed = copyOfOuter.getXmlValue("nested");
    ASSERT_NE(parsed, nullptr);
    SxPropertySet restored;
    restored.restoreFromXml(*parsed);
    EXPECT_EQ(restored.getValue("name"), "inner");

    // Text that is not well-formed XML gives a null pointer, which callers have to check before
    // they restore from it.
    outer.setString("broken", "<plist><dict>");
    EXPECT_EQ(outer.getXmlValue("broken"), nullptr);
    // A null element stores an empty value: the key exists afterwards, so a default no longer
    // applies. The cast picks the XML overload of setValue.
    outer.setValue("null", static_cast<const juce::XmlElement*>(nullptr));
    EXPECT_TRUE(outer.containsKey("null"));
    EXPECT_EQ(outer.getValue("null", "default"), "");
}

TEST(SxPropertySet, PairStreamBytes)
{
    SxPropertySet set;
    set.setString("a", "x");
    set.setString("bc", "yz");
    set.setString(juce::String::fromUTF8("\xc3\xa9"), "");
    juce::MemoryOutputStream out;
    set.writePairs(out);
    // The accented key takes two bytes in UTF-8, and its empty value is a lone null byte. With a,
    // x, bc and yz and their null bytes that makes 14 bytes after the four of the count.
    EXPECT_EQ(std::string((const char*) out.getData(), out.getDataSize()),
              std::string("\x03\x00\x00\x00", 4) + std::string("a\0x\0bc\0yz\0\xc3\xa9\0\0", 14));

    SxPropertySet empty;
    juce::MemoryOutputStream emptyOut;
    empty.writePairs(emptyOut);
    // An empty set still writes its count, so the reader finds a 0 and not an empty stream.
    EXPECT_EQ(emptyOut.getDataSize(), 4u);
}

TEST(SxPropertySet, PairsKeepTheirPlacesThroughEditsInBothFileForms)
{
    SxPropertySet set;
    set.setString("a", "x");
    set.setInt("n", 12);
    set.setFloat("f", 0.5f);
    set.setBool("b", true);
    // Replacing a leaves it in first place, whereas removing n and setting it again sends it
    // behind b.
    set.setString("a", "y");
    set.removeValue("n");
    set.setInt("n", 13);
    // Writes into the array directly, past the setters. The setString that follows has to find
    // this key and must not add a second g.
    set.getAllProperties().set("g", "h");
    set.setString("g", "i");

    SxPropertySet copy;
    copy.setString("old", "1");
    copy = set;
    copy.setBool("b", false);
    copy.setValue("z", juce::var("end"));
    EXPECT_EQ(pairsOf(copy),
              (Pairs { { "a", "y" }, { "f", "0.5" }, { "b", "0" }, { "n", "13" }, { "g", "i" }, { "z", "end" } }));

    juce::MemoryOutputStream out;
    copy.writePairs(out);
    std::string expected("\x06\x00\x00\x00", 4);
    // Adding 1 to the length takes the closing null byte of each text along, as the stream has it.
    for (const char* text : { "a", "y", "f", "0.5", "b", "0", "n", "13", "g", "i", "z", "end" })
        expected.append(text, std::strlen(text) + 1);
    EXPECT_EQ(std::string((const char*) out.getData(), out.getDataSize()), expected);
    EXPECT_EQ(singleLine(*copy.createXml()),
              "<plist><dict><key>a</key><string>y</string><key>f</key><string>0.5</string>"
              "<key>b</key><string>0</string><key>n</key><string>13</string><key>g</key><string>i</string>"
              "<key>z</key><string>end</string><key>propertyImageCount</key><string>0</string>"
              "<key>propertyAlphaImageCount</key><string>0</string></dict></plist>");

    // After a clear, n starts over as the first and only pair, with nothing left of its former
    // place.
    copy.clear();
    copy.setString("n", "again");
    EXPECT_EQ(pairsOf(copy), (Pairs { { "n", "again" } }));
}

TEST(SxPropertySet, TwentyThousandKeysCanBeSet)
{
    // Many enough to make a slow lookup felt: searching all earlier keys on each of these calls
    // would come to about 200 million comparisons.
    const int count = 20000;
    CountingSet set;
    for (int i = 0; i < count; ++i)
        set.setInt("k" + juce::String(i), i);
    for (int i = 0; i < count; i += 1000)
        set.setString("k" + juce::String(i), "again");
    // k1 already holds the text 1, so this call must not count as a change.
    set.setInt("k1", 1);

    const juce::StringPairArray& pairs = set.getAllProperties();
    ASSERT_EQ(pairs.size(), count);
    // 20000 new keys, then 20 replaced texts (k0, k1000 and so on up to k19000), make 20020
    // changes.
    EXPECT_EQ(set.changes, count + count / 1000);
    for (const int i : { 0, 1, 999, 5000, count - 1 })
        EXPECT_EQ(pairs.getAllKeys()[i], "k" + juce::String(i));
    EXPECT_EQ(pairs.getAllValues()[5000], "again");
    EXPECT_EQ(pairs.getAllValues()[count - 1], juce::String(count - 1));
}

TEST(SxPropertySet, ReadPairsHandlesShortAndOddStreams)
{
    struct Case
    {
        const char* name;
        std::string bytes;
        Pairs pairs;
    };
    // The count is an upper limit, and reading also ends where the bytes do. A key or value that
    // is cut short is kept as far as it goes, a pair with an empty key is passed over, and a
    // negative or incomplete count gives nothing. The huge count is 2147483647 with a single pair
    // behind it, so memory must not be set aside by it.
    const Case cases[] = {
        { "count above the pairs held", std::string("\x03\x00\x00\x00", 4) + std::string("a\0x\0bc\0yz\0", 10),
          { { "a", "x" }, { "bc", "yz" } } },
        { "empty key skipped", std::string("\x03\x00\x00\x00", 4) + std::string("\0lost\0a\0x\0b\0y\0", 15),
          { { "a", "x" }, { "b", "y" } } },
        { "count below the pairs held", std::string("\x01\x00\x00\x00", 4) + std::string("a\0x\0b\0y\0", 8),
          { { "a", "x" } } },
        { "key without its value", std::string("\x02\x00\x00\x00", 4) + std::string("a\0x\0bc", 6),
          { { "a", "x" }, { "bc", "" } } },
        { "value cut short", std::string("\x02\x00\x00\x00", 4) + std::string("a\0x\0bc\0y", 8),
          { { "a", "x" }, { "bc", "y" } } },
        { "negative count", std::string("\xff\xff\xff\xff", 4) + std::string("a\0x\0", 4), {} },
        { "huge count", std::string("\xff\xff\xff\x7f", 4) + std::string("a\0x\0", 4), { { "a", "x" } } },
        { "three bytes", std::string("\x01\x00\x00", 3), {} },
        { "nothing", std::string(), {} },
    };
    for (const Case& c : cases)
        EXPECT_EQ(pairsOf(readPairsFrom(bytesOf(c.bytes))), c.pairs) << c.name;

}

TEST(SxPropertySet, ReadPairsReplacesBytesThatAreNotUtf8)
{
    // The UTF-8 bytes of U+FFFD, the Unicode replacement character.
    const std::string replacement = "\xef\xbf\xbd";
    // Each bad byte is replaced on its own, not each bad group: the unfinished e2 82 and the
    // overlong c0 80 give two characters each, and the surrogate ed a0 80 gives three. The last
    // value is a proper character of four bytes and passes unchanged.
    const std::string stream = std::string("\x03\x00\x00\x00", 4) + std::string("k\xff\0\xe2\x82\0\x80\x9e\0\xc0\x80\0", 12)
                               + std::string("\xed\xa0\x80\0\xf0\x9f\x98\x80\0", 9);
    EXPECT_EQ(pairsOf(readPairsFrom(bytesOf(stream))),
              (Pairs { { "k" + replacement, replacement + replacement },
                       { replacement + replacement, replacement + replacement },
                       { replacement + replacement + replacement, "\xf0\x9f\x98\x80" } }));
}

TEST(SxPropertySet, ReadPairsAddsToTheSetWithoutNotifying)
{
    CountingSet set;
    set.setString("bc", "old");
    set.setString("keep", "k");
    set.changes = 0;
    juce::MemoryInputStream stream(twoPairStream.data(), twoPairStream.size(), false);
    set.readPairs(stream);
    // Reading merges into what is there: bc gets its new value in its old place, keep stays, and a
    // is added at the end.
    EXPECT_EQ(pairsOf(set), (Pairs { { "bc", "yz" }, { "keep", "k" }, { "a", "x" } }));
    EXPECT_EQ(set.changes, 0);
}

TEST(SxPropertySet, PairStreamCutAtEveryOffsetKeepsWhatWasRead)
{
    SxPropertySet original;
    original.setString("first", "1");
    original.setString("second", "two");
    original.setString("third", "");
    original.setString("fourth", "four");
    juce::MemoryOutputStream out;
    original.writePairs(out);
    // These refer to arrays inside original, so original must not be changed while the loop runs.
    const juce::StringArray& keys = original.getAllProperties().getAllKeys();
    const juce::StringArray& values = original.getAllProperties().getAllValues();

    // Runs from no bytes at all to the full length, so the cuts fall into the count, into keys,
    // into values and between them.
    for (size_t length = 0; length <= out.getDataSize(); ++length)
    {
        SxPropertySet cut = readPairsFrom(juce::MemoryBlock(out.getData(), length));
        const juce::StringPairArray& pairs = cut.getAllProperties();
        ASSERT_LE(pairs.size(), keys.size()) << length;
        for (int i = 0; i < pairs.size(); ++i)
        {
            const juce::String& key = pairs.getAllKeys()[i];
            const juce::String& value = pairs.getAllValues()[i];
            // Only the last pair can have been cut, so those before it must be whole. The last one
            // has to be a beginning of the original, and its value may be empty if the cut came
            // before it.
            if (i + 1 < pairs.size())
            {
                EXPECT_EQ(key, keys[i]) << length;
                EXPECT_EQ(value, values[i]) << length;
            }
            else
            {
                EXPECT_TRUE(keys[i].startsWith(key)) << length;
                EXPECT_TRUE(values[i].startsWith(value)) << length;
            }
        }
    }
    // The whole stream has to restore everything; the looser check on the last pair in the loop
    // would not notice a loss at the very end.
    EXPECT_EQ(readPairsFrom(out.getMemoryBlock()).getAllProperties(), original.getAllProperties());
}

TEST(SxPropertySet, PairStreamCarriesValuesLongerThanTheReadBuffer)
{
    SxPropertySet set;
    // Makes 600000 bytes in a single value. The pair after it shows that reading goes on at the
    // right byte once the long value has ended.
    const juce::String longValue = juce::String::repeatedString("0123456789", 60000);
    set.setString("long", longValue);
    set.setString("after", "end");
    juce::MemoryOutputStream out;
    set.writePairs(out);

    SxPropertySet restored = readPairsFrom(out.getMemoryBlock());
    EXPECT_EQ(restored.getValue("long"), longValue);
    EXPECT_EQ(restored.getValue("after"), "end");
}

TEST(SxPropertySet, ManyDistinctKeysLoadIntoOrder)
{
    juce::MemoryOutputStream out;
    const int count = 50000;
    // The stream is put together by hand in the form readPairs expects, so this test does not
    // depend on writePairs.
    out.writeInt(count);
    for (int i = 0; i < count; ++i)
    {
        out << "k" << i;
        out.writeByte(0);
        out << i;
        out.writeByte(0);
    }
    SxPropertySet set = readPairsFrom(out.getMemoryBlock());
    ASSERT_EQ(set.getAllProperties().size(), count);
    // The key at place 12345 carries that number, so a pair lost or moved before it would show.
    EXPECT_EQ(set.getAllProperties().getAllKeys()[12345], "k12345");
    EXPECT_EQ(set.getIntValue("k49999"), 49999);
}

namespace
{
    // Each byte is 3 above the one before and wraps at 256: seed 10 gives 10, 13, 16. The seed is
    // the first byte, which tells pictures apart. create returns an object with one reference, and
    // adopt takes it over, so the count is 1.
    SxRef<SxImageRgbaBytes> filledImage(int width, int height, uint8_t seed)
    {
        auto image = SxRef<SxImageRgbaBytes>::adopt(SxImageRgbaBytes::create(width, height));
        for (size_t i = 0; i < (size_t) width * height * 4; ++i)
            image->data[i] = (uint8_t) (seed + i * 3);
        return image;
    }

    // One byte per pixel here instead of four, in steps of 5.
    SxRef<SxImageAlphaByte> filledAlpha(int width, int height, uint8_t seed)
    {
        auto image = SxRef<SxImageAlphaByte>::adopt(SxImageAlphaByte::create(width, height));
        for (size_t i = 0; i < (size_t) width * height; ++i)
            image->data[i] = (uint8_t) (seed + i * 5);
        return image;
    }

    // A null on either side counts as different, so an image that was not found fails the check.
    // The sizes have to be compared first: the byte comparison runs over the length of a and would
    // otherwise read past the end of a smaller b.
    bool samePixels(const SxImageRgbaBytes* a, const SxImageRgbaBytes* b)
    {
        return a != nullptr && b != nullptr && a->width == b->width && a->height == b->height
               && std::equal(a->data, a->data + (size_t) a->width * a->height * 4, b->data);
    }

    bool samePixels(const SxImageAlphaByte* a, const SxImageAlphaByte* b)
    {
        return a != nullptr && b != nullptr && a->width == b->width && a->height == b->height
               && std::equal(a->data, a->data + (size_t) a->width * a->height, b->data);
    }
}

TEST(SxPropertySet, ImageListsHoldOneReferenceAndKeepTheFirstOfAName)
{
    const auto a = filledImage(2, 2, 1);
    const auto b = filledImage(2, 2, 2);
    const auto alpha = filledAlpha(3, 1, 3);
    {
        // The block ends the life of all three sets, so that the counts after it show whether each
        // gave its references back.
        SxPropertySet set;
        set.addImage(a.get(), "p");
        set.addImage(b.get(), "p");
        set.addImage(nullptr, "null");
        // The name p is taken for colour images by now, but alpha images have a list of their own.
        set.addAlphaImage(alpha.get(), "p");
        EXPECT_EQ(set.getImage("p"), a.get());
        EXPECT_EQ(set.getImage("P"), nullptr);
        EXPECT_EQ(set.getImage("null"), nullptr);
        EXPECT_EQ(set.getAlphaImage("p"), alpha.get());
        // One reference is held by this test and one by the set. The image b came second under the
        // name p, was not taken, and gained none.
        EXPECT_EQ(a->getRefCount(), 2);
        EXPECT_EQ(b->getRefCount(), 1);

        SxPropertySet copy(set);
        EXPECT_EQ(copy.getImage("p"), a.get());
        // Copying a set shares its images and does not duplicate the pixels, so the copy adds one
        // reference to each.
        EXPECT_EQ(a->getRefCount(), 3);
        EXPECT_EQ(alpha->getRefCount(), 3);

        SxPropertySet assigned;
        assigned.addImage(b.get(), "q");
        assigned = set;
        EXPECT_EQ(assigned.getImage("q"), nullptr);
        // The assignment let go of b, which was listed under q. The four references to a are those
        // of this test, set, copy and assigned.
        EXPECT_EQ(b->getRefCount(), 1);
        EXPECT_EQ(a->getRefCount(), 4);
    }
    EXPECT_EQ(a->getRefCount(), 1);
    EXPECT_EQ(alpha->getRefCount(), 1);
}

TEST(SxPropertySet, ImagesRoundTripThroughBothFileForms)
{
    const auto first = filledImage(5, 3, 10);
    const auto second = filledImage(1, 7, 20);
    const auto mask = filledAlpha(4, 4, 30);
    SxPropertySet set;
    set.setString("kept", "value");
    set.addImage(first.get(), "first.png");
    set.addImage(second.get(), "second");
    set.addAlphaImage(mask.get(), "mask");

    const auto xml = set.createXml();
    // The image pairs are written to the XML only; the set itself still has its one pair.
    EXPECT_EQ(set.getAllProperties().size(), 1);

    // Through the text of the XML form.
    SxPropertySet fromXml;
    fromXml.restoreFromXml(*SafeXml::parse(xml->toString()));

    // As a nested set in a pair stream.
    SxPropertySet outer;
    outer.setValue("nested", xml.get());
    juce::MemoryOutputStream out;
    outer.writePairs(out);
    SxPropertySet fromPairs;
    // The set from readPairsFrom and the parsed XML are both temporaries, which live until the end
    // of this statement and so outlast the restore.
    fromPairs.restoreFromXml(*readPairsFrom(out.getMemoryBlock()).getXmlValue("nested"));

    for (SxPropertySet* restored : { &fromXml, &fromPairs })
    {
        // Of the image pairs only the counts are left, since restoring removes the pairs it has
        // turned into images.
        EXPECT_EQ(pairsOf(*restored),
                  (Pairs { { "kept", "value" }, { "propertyImageCount", "2" }, { "propertyAlphaImageCount", "1" } }));
        EXPECT_TRUE(samePixels(restored->getImage("first.png"), first.get()));
        EXPECT_TRUE(samePixels(restored->getImage("second"), second.get()));
        EXPECT_TRUE(samePixels(restored->getAlphaImage("mask"), mask.get()));
        // The restored image is a new object that belongs to its set alone.
        EXPECT_EQ(restored->getImage("first.png")->getRefCount(), 1);
    }
}

TEST(SxPropertySet, RestoreListsOnlyTheStoredImagesBelowTheCount)
{
    SxPropertySet source;
    filledImage(2, 1, 1)->saveToSet(source, "propertyImage1", false);
    filledImage(2, 1, 2)->saveToSet(source, "propertyImage2", false);
    // The list writes its numbers without leading zeros, so 01 is not the image at index 1 and has
    // to stay an ordinary pair.
    filledImage(2, 1, 3)->saveToSet(source, "propertyImage01", false);
    filledImage(2, 1, 4)->saveToSet(source, "propertyImage5", false);
    source.setString("propertyPath1", "one");
    source.setString("propertyPath2", "one");
    source.setString("propertyPath3", "path without data");
    source.setString("propertyPath5", "beyond the count");
    source.setString("propertyImage4_data", "");
    source.setString("propertyPath4", "empty data");
    // Indices start at 0, so a count of 5 covers 0 to 4 and leaves out propertyImage5.
    source.setString("propertyImageCount", "5");
    // There is one alpha image, at index 123456, under the highest count an int can hold. Trying
    // every index below the count would take two billion lookups, so restoring has to go by the
    // pairs that are there.
    source.setString("propertyAlphaImageCount", "2147483647");
    filledAlpha(1, 1, 9)->saveToSet(source, "propertyAlphaImage123456", false);

    // The pairs exactly as stored (createXml would write this set's own, empty, counts).
    auto plist = std::make_unique<juce::XmlElement>("plist");
    auto* dict = plist->createNewChildElement("dict");
    const juce::StringPairArray& pairs = source.getAllProperties();
    for (int i = 0; i < pairs.size(); ++i)
    {
        dict->createNewChildElement("key")->addTextElement(pairs.getAllKeys()[i]);
        dict->createNewChildElement("string")->addTextElement(pairs.getAllValues()[i]);
    }

    SxPropertySet direct;
    const auto kept = filledImage(1, 1, 0);
    direct.addImage(kept.get(), "kept");
    direct.restoreFromXml(*plist);
    // Restoring replaces the pairs, but an image listed before under a name of its own stays.
    EXPECT_EQ(direct.getImage("kept"), kept.get());
    ASSERT_NE(direct.getImage("one"), nullptr);
    // Indices 1 and 2 both carry the name one, and the lower index wins: its first byte is the
    // seed 1, where the other image begins with 2.
    EXPECT_EQ(direct.getImage("one")->data[0], 1);
    EXPECT_EQ(direct.getImage("path without data"), nullptr);
    EXPECT_EQ(direct.getImage("empty data"), nullptr);
    EXPECT_EQ(direct.getImage("beyond the count"), nullptr);
    // This image came without a path pair and is listed all the same.
    EXPECT_NE(direct.getAlphaImage(""), nullptr);
    // Pairs with an index below the count are gone, even those at 3 and 4 that made no image. What
    // stays is the name with the leading zero, everything at index 5 and the two counts.
    EXPECT_EQ(pairsOf(direct), (Pairs { { "propertyImage01_data", source.getValue("propertyImage01_data").toStdString() },
                                        { "propertyImage5_data", source.getValue("propertyImage5_data").toStdString() },
                                        { "propertyPath5", "beyond the count" },
                                        { "propertyImageCount", "5" },
                                        { "propertyAlphaImageCount", "2147483647" } }));
}

TEST(SxPropertySet, AnyPairImageOrChildMakesASetNonEmpty)
{
    EXPECT_TRUE(SxPropertySet().isEmpty());
    const auto image = filledImage(2, 2, 1);
    const auto alpha = filledAlpha(2, 2, 1);
    // What counts is that something is there, not what it holds: a pair with an empty text or an
    // empty child set is enough.
    const std::pair<const char*, std::function<void(SxPropertySet&)>> fillings[] = {
        { "pair", [](SxPropertySet& s) { s.setString("k", ""); } },
        { "image", [&](SxPropertySet& s) { s.addImage(image.get(), "i"); } },
        { "alpha image", [&](SxPropertySet& s) { s.addAlphaImage(alpha.get(), "a"); } },
        { "child set", [](SxPropertySet& s) { s.addChildSet(SxPropertySet(), "c"); } },
    };
    for (const auto& [what, fill] : fillings)
    {
        SxPropertySet set;
        fill(set);
        EXPECT_FALSE(set.isEmpty()) << what;
        EXPECT_FALSE(SxPropertySet(set).isEmpty()) << what;
    }
}

TEST(SxPropertySet, TheSameContentIsTheSamePairsTheVeryImagesAndTheSameChildren)
{
    const auto image = filledImage(2, 2, 1);
    // The same seed gives the same bytes in another object. The comparison goes by the object, so
    // this image has to count as different.
    const auto equalImage = filledImage(2, 2, 1);
    const auto alpha = filledAlpha(2, 2, 1);
    // Builds the set anew on each call, so equality does not hinge on one set being a copy of
    // another. The images are the same objects every time.
    const auto filled = [&]
    {
        SxPropertySet child;
        child.setFloat("depth", 0.5f);
        child.addAlphaImage(alpha.get(), "mask");
        SxPropertySet set;
        set.setString("name", "piece");
        set.setInt("count", 2);
        set.addImage(image.get(), "photo");
        set.addChildSet(child, "tile0");
        return set;
    };
    const SxPropertySet original = filled();
    EXPECT_TRUE(original.holdsTheSameAs(filled()));
    EXPECT_TRUE(original.holdsTheSameAs(SxPropertySet(original)));
    EXPECT_TRUE(SxPropertySet().holdsTheSameAs(SxPropertySet()));

    const std::pair<const char*, std::function<void(SxPropertySet&)>> changes[] = {
        { "a value", [](SxPropertySet& s) { s.setInt("count", 3); } },
        { "a key's letter case", [](SxPropertySet& s) { s.removeValue("name"); s.setString("Name", "piece"); } },
        { "one pair more", [](SxPropertySet& s) { s.setBool("extra", false); } },
        { "an equal copy of the image", [&](SxPropertySet& s)
          {
              // The first image under a name stays, so photo cannot be exchanged in place. The set
              // is emptied and filled again with everything alike but the image.
              s = SxPropertySet();
              s.setString("name", "piece");
              s.setInt("count", 2);
              s.addImage(equalImage.get(), "photo");
              s.addChildSet(original.getChildSet("tile0"), "tile0");
          } },
        { "one image more", [&](SxPropertySet& s) { s.addAlphaImage(alpha.get(), "mask"); } },
        { "a child's value", [&](SxPropertySet& s)
          {
              // getChildSet returns a copy, so changing it does not reach the parent, and adding
              // it again under tile0 would be ignored. Hence the set is rebuilt around the changed
              // child.
              SxPropertySet child = original.getChildSet("tile0");
              child.setFloat("depth", 0.25f);
              s = SxPropertySet();
              s.setString("name", "piece");
              s.setInt("count", 2);
              s.addImage(image.get(), "photo");
              s.addChildSet(child, "tile0");
          } },
        { "one child more", [](SxPropertySet& s) { s.addChildSet(SxPropertySet(), "tile1"); } },
    };
    for (const auto& [what, change] : changes)
    {
        SxPropertySet changed = filled();
        change(changed);
        // Asked from both sides: where one set merely has an item more, a comparison that walks
        // only its own items would find no difference when started from the smaller set.
        EXPECT_FALSE(original.holdsTheSameAs(changed)) << what;
        EXPECT_FALSE(changed.holdsTheSameAs(original)) << what;
    }
}
