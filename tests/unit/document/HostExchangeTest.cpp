/*
 * Plays both sides of a file exchange with a host program inside a temporary folder. On the way
 * in, a request record and its flag file are written, and takeHostRequest turns them into a
 * picture and a mask of unselected pixels. On the way out, hostResultPixels mixes a rendered
 * picture into the request's own bytes, and writeHostResult stores a result and then its done
 * file. A third file carries the layer stack, or one effect's settings, as property list text that
 * must read back into a document. The tests that open a document use a second fixture, because
 * restoring layers needs their types registered.
 */
#include "HostExchange.h"
#include "EffectCategories.h"
#include "ExchangeTestRequests.h"
#include "HostRecordFile.h"
#include "LayerRegistry.h"
#include "PhotoDocument.h"
#include "ProductDefinition.h"
#include "SxPropertySet.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>

using namespace testing_support;

namespace
{
    class HostExchangeTest : public testing::Test
    {
    protected:
        TemporaryFolder folder;
        // Built from folder.path(), so it has to stay declared after folder: members are
        // initialised in the order of declaration.
        const ExchangePaths paths = ExchangePaths::in(folder.path());

        // Writes and closes the record before it sets the flag, the order in which a reader may
        // rely on the flag. A failed ASSERT_TRUE returns from this helper only, so the calling
        // test runs on.
        void writeRequest(const ExchangeRequestRecord& request)
        {
            HostRecordFile file = HostRecordFile::createForWriting(paths.imageFile);
            request.write(file, {});
            ASSERT_TRUE(file.close());
            ASSERT_TRUE(writeExchangeFlag(paths.flagFile));
        }

        void writeText(const std::filesystem::path& path, const std::string& text)
        {
            // The unnamed stream closes at the end of the statement, so the text is on disk before
            // a test reads it. Opening it this way also replaces what an earlier case wrote.
            std::ofstream(path, std::ios::binary) << text;
        }
    };

    // The product's layers for one test.
    class HostDocumentTest : public HostExchangeTest
    {
    protected:
        HostDocumentTest() { registerLayerTypes(effects); }
        ~HostDocumentTest() override
        {
            // Members are destroyed only after this body has run, so without the reset the
            // document and its layers would outlive the registry's entries.
            document.reset();
            LayerRegistry::layers().clear();
        }

        SxRef<SxImageRgbaBytes> picture(int width, int height)
        {
            SxRef<SxImageRgbaBytes> image = SxRef<SxImageRgbaBytes>::adopt(SxImageRgbaBytes::create(width, height));
            image->fill(packColor(255, 90, 140, 200));
            return image;
        }

        EffectCategories effects;
        // Declared after effects, which its constructor takes and which therefore has to exist
        // first and be destroyed last.
        std::unique_ptr<PhotoDocument> document = std::make_unique<PhotoDocument>(effects);
    };
} // namespace

TEST_F(HostExchangeTest, TakingARequestConvertsItAndDeletesOnlyTheRequestFile)
{
    ExchangeRequestRecord request = exchange_test::makeRequest(exchange_test::sevenLayouts[2], 8, 6);
    // The picture starts at column 10 and row 20 in the host's coordinates, so columns 10 to 14 of
    // its 8 are the left half, and rows 20 to 26 are all 6.
    exchange_test::selectRectangle(request, 10, 20, 14, 26);
    writeRequest(request);

    HostRequest taken;
    ASSERT_EQ(takeHostRequest(paths, taken), nullptr);
    EXPECT_FALSE(std::filesystem::exists(paths.imageFile));
    // Taking a request consumes the record but leaves the flag where it is.
    EXPECT_TRUE(std::filesystem::exists(paths.flagFile));
    ASSERT_TRUE(taken.picture);
    EXPECT_EQ(taken.picture->width, 8);
    EXPECT_EQ(taken.picture->height, 6);
    EXPECT_EQ(taken.record.image, request.image);
    // One byte per pixel, 8 * 6 = 48, with 0 for selected and 255 for unselected. Index 0 is the
    // first pixel of the top row, index 7 its last.
    ASSERT_EQ(taken.unselectedMask.size(), 48u);
    EXPECT_EQ(taken.unselectedMask[0], 0) << "left half selected";
    EXPECT_EQ(taken.unselectedMask[7], 255);
}

TEST_F(HostExchangeTest, ARequestWithoutFlagOrCutShortIsRefusedAndLeftInPlace)
{
    ExchangeRequestRecord request = exchange_test::makeRequest(exchange_test::sevenLayouts[0], 8, 6);
    writeRequest(request);
    // The record itself is still whole here, so the refusal can only come from the absent flag.
    removeExchangeFile(paths.flagFile);
    HostRequest taken;
    EXPECT_NE(checkHostRequest(paths), nullptr);
    EXPECT_NE(takeHostRequest(paths, taken), nullptr);

    // One byte fewer than the layout and size call for. Writing the request again also restores
    // the flag, so this time the short record alone is the cause.
    request.image.pop_back();
    writeRequest(request);
    EXPECT_NE(checkHostRequest(paths), nullptr);
    EXPECT_NE(takeHostRequest(paths, taken), nullptr);
    EXPECT_TRUE(std::filesystem::exists(paths.imageFile));
    // The same object went through both refused calls, so neither of them may leave a picture in
    // it.
    EXPECT_FALSE(taken.picture);
}

TEST_F(HostExchangeTest, AResultIsWrittenWholeBeforeTheDoneFileAndAFailedWriteLeavesNoDoneFile)
{
    juce::String error;
    ASSERT_TRUE(writeHostResult(paths, "Zarnello Pro", "<plist/>", { 1, 2, 3 }, error)) << error;
    EXPECT_TRUE(exchangeFileExists(paths.doneFile));
    // Read back through the record's own reader, which shows that the name, text and pixels
    // survive the trip as separate fields.
    HostRecordFile file = HostRecordFile::openForReading(paths.imageFile);
    ExchangeResultRecord result;
    ASSERT_TRUE(result.read(file));
    EXPECT_EQ(result.applicationName, "Zarnello Pro");
    EXPECT_EQ(result.actionText, "<plist/>");
    EXPECT_EQ(result.pixels, (std::vector<uint8_t> { 1, 2, 3 }));

    UnwritableFolder unwritable(folder.path());
    ExchangePaths blocked = ExchangePaths::in(unwritable.path());
    blocked.doneFile = paths.doneFile; // a done file of an earlier run
    // The image file cannot be written here, while the done file named in these paths is the one
    // the first write left in the ordinary folder. It has to go as well, or a host would take the
    // old result for a new one.
    EXPECT_FALSE(writeHostResult(blocked, "Zarnello Pro", "<plist/>", { 1, 2, 3 }, error));
    EXPECT_TRUE(error.isNotEmpty());
    EXPECT_FALSE(exchangeFileExists(paths.doneFile)) << "no done file without a complete result";
}

TEST_F(HostExchangeTest, AnActionFileThatIsNoPropertyListReadsAsNothing)
{
    const struct
    {
        const char* name;
        const char* text;
    } cases[] = {
        { "empty", "" },
        { "not XML", "recorded" },
        { "cut short", "<?xml version=\"1.0\"?><plist><dict><key>EffectName</key>" },
        { "another root", "<settings><dict/></settings>" },
        { "entity", "<!DOCTYPE plist [<!ENTITY a \"aaaa\">]><plist>&a;</plist>" },
    };
    // Each case overwrites the same file. Well-formed XML is not enough: a different root element
    // and a declared entity are refused just like broken text.
    for (const auto& c : cases)
    {
        writeText(paths.actionDataFile, c.text);
        EXPECT_EQ(readActionData(paths.actionDataFile), nullptr) << c.name;
    }
    removeExchangeFile(paths.actionDataFile);
    EXPECT_EQ(readActionData(paths.actionDataFile), nullptr) << "missing";
}

// Without layers the record holds the settings of the effect above the photo alone.
TEST_F(HostDocumentTest, WithoutLayersTheRecordHoldsTheFirstEffectsOwnSettings)
{
    ASSERT_TRUE(document->openPicture(picture(60, 40)));
    Layer& first = *document->getLayers().getFirstEffectLayer();
    first.setLayerName("Recorded look");
    // The false asks for the first effect's settings alone; the call without it further down
    // records the whole stack, which is where LayerCount appears.
    writeText(paths.actionDataFile, actionDataText(document->getLayers(), false));
    const std::unique_ptr<SxPropertySet> stored = readActionData(paths.actionDataFile);
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->getValue("layerName"), "Recorded look");
    EXPECT_EQ(stored->getValue("EffectName"), first.getDisplayName());
    EXPECT_FALSE(stored->containsKey("LayerCount")) << "no stack";
    EXPECT_FALSE(stored->containsKey("ClassName0"));

    writeText(paths.actionDataFile, actionDataText(document->getLayers()));
    EXPECT_TRUE(readActionData(paths.actionDataFile)->containsKey("LayerCount")) << "with layers: the stack";
}

TEST_F(HostDocumentTest, TheRecordedStackReadsBackIntoTheSameStackAndAStackWithoutEffectIsRefused)
{
    ASSERT_TRUE(document->openPicture(picture(60, 40)));
    const std::string recorded = actionDataText(document->getLayers());
    EXPECT_NE(recorded.find("encoding=\"UTF-8\""), std::string::npos);
    EXPECT_NE(recorded.find("<key>EffectName</key>"), std::string::npos);
    // The reader gives nothing for the entity case above, which needs a document type, and the
    // writer produces none.
    EXPECT_EQ(recorded.find("DOCTYPE"), std::string::npos);
    const int layerCount = document->getLayers().getNumLayers();

    writeText(paths.actionDataFile, recorded);
    const std::unique_ptr<SxPropertySet> stored = readActionData(paths.actionDataFile);
    ASSERT_NE(stored, nullptr);
    EXPECT_FALSE(stored->getValue("EffectName").isEmpty());

    // Opening the picture again gives a newly built stack, so the recorded one is replayed onto a
    // document that did not produce it.
    ASSERT_TRUE(document->openPicture(picture(60, 40)));
    ASSERT_TRUE(document->restoreStack(*stored));
    EXPECT_EQ(document->getLayers().getNumLayers(), layerCount);
    EXPECT_EQ(document->getLayers().getFirstEffectLayer()->getDisplayName(), stored->getValue("EffectName"));

    EXPECT_FALSE(document->restoreStack(SxPropertySet())) << "nothing to replay";
}

TEST_F(HostDocumentTest, TheResultKeepsTheHostsBytesWhereItDidNotSelectAndMixesWherePartlySelected)
{
    // RGB 16-bit keeps precision the program's pixels do not have.
    ExchangeRequestRecord record = exchange_test::makeRequest(exchange_test::sevenLayouts[5], 6, 4);
    // Selects columns 10 to 13, the left 3 of 6, over all 4 rows at strength 128 of 255, so about
    // half of the new picture is mixed in there.
    exchange_test::selectRectangle(record, 10, 20, 13, 24, 128);
    writeRequest(record);
    HostRequest request;
    ASSERT_EQ(takeHostRequest(paths, request), nullptr);

    SxImageRgbaBytes white(6, 4);
    white.fill(packColor(255, 255, 255, 255));
    const std::vector<uint8_t> pixels = hostResultPixels(request, white);
    ASSERT_EQ(pixels.size(), record.image.size());
    const size_t rowBytes = size_t(record.header.inRowBytes);
    for (size_t y = 0; y < 4; ++y)
    {
        const uint8_t* before = record.image.data() + y * rowBytes;
        const uint8_t* after = pixels.data() + y * rowBytes;
        // A pixel takes 3 channels of 2 bytes, so the 3 selected ones fill bytes 0 to 17 and the
        // unselected part starts at 18. The comparison runs to the end of the row, including any
        // padding.
        EXPECT_EQ(std::memcmp(before + 18, after + 18, rowBytes - 18), 0) << "unselected right half, row " << y;
        for (size_t x = 0; x < 3; ++x)
        {
            // Puts the first channel together from its low and high byte. The two limits bracket a
            // half mix: neither the host's darker value alone nor full white would pass both.
            const int sample = after[x * 6] | (after[x * 6 + 1] << 8);
            EXPECT_GT(sample, 8000) << "half of white mixed in";
            EXPECT_LT(sample, 32768) << "only half";
        }
    }

    // A picture 5 wide cannot be laid over a request 6 wide, and the host then gets its own bytes
    // back unchanged.
    SxImageRgbaBytes wrongSize(5, 4);
    EXPECT_EQ(hostResultPixels(request, wrongSize), record.image);
}
