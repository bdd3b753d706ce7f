/*
 * Checks the binary records exchanged with the host and the files that carry them. Requests and
 * results are serialised into an in-memory HostRecordFile, then read back whole, damaged or cut
 * short. Text and blocks are preceded by an int32 length, low byte first, and the text length
 * counts the closing NUL. The request readers return null on success and a non-null pointer on
 * refusal, whereas the result reader returns a bool. The last tests use a temporary folder to
 * check permissions, links and removal.
 */
#include "ExchangeRecords.h"
#include "ExchangeFiles.h"
#include "ExchangeTestRequests.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <cstring>

#include <sys/stat.h>
#include <unistd.h>

using exchange_test::makeRequest;
using exchange_test::selectRectangle;
using exchange_test::sevenLayouts;

namespace
{
    std::vector<uint8_t> requestBytes(const ExchangeRequestRecord& request, const std::string& action = {})
    {
        HostRecordFile file = HostRecordFile::fromBytes({});
        request.write(file, action);
        return file.bytes();
    }

    // The result is null when the request was accepted, so callers compare with nullptr rather
    // than test for truth.
    const char* readBack(std::vector<uint8_t> bytes, ExchangeRequestRecord& request)
    {
        HostRecordFile file = HostRecordFile::fromBytes(std::move(bytes));
        return readExchangeRequest(file, request);
    }

    // Overwrites four bytes in place, low byte first, without a bounds check: at + 4 must not
    // exceed the size. The unsigned cast keeps the shifts well defined for negative values, so -5
    // becomes FB FF FF FF.
    void putInt32(std::vector<uint8_t>& bytes, size_t at, int32_t value)
    {
        for (int i = 0; i < 4; ++i)
            bytes[at + size_t(i)] = uint8_t(uint32_t(value) >> (8 * i));
    }
} // namespace

TEST(ExchangeRecords, RequestBytesAreLaidOutFieldByField)
{
    ExchangeRequestRecord request = makeRequest(sevenLayouts[2], 2, 1);
    const std::vector<uint8_t> bytes = requestBytes(request);
    // "Zarnello Pro" + NUL = 13, the empty action block, 14 header values, two blocks.
    ASSERT_EQ(bytes.size(), 4 + 13 + 4 + 14 * 4 + 4 + 6 + 4);
    EXPECT_EQ(bytes[0], 13);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes.data() + 4)), "Zarnello Pro");
    EXPECT_EQ(bytes[17], 0); // no action text: a lone int32 0
    // The header starts after 4 + 13 + 4 bytes, and its value number i, counted from 0, lies at 21
    // + 4 * i. Checking the low byte is enough for the small values used here.
    const size_t header = 21;
    EXPECT_EQ(bytes[header + 4 * 2], 10); // inRect.left
    EXPECT_EQ(bytes[header + 4 * 6], 3);  // imageMode
    EXPECT_EQ(bytes[header + 4 * 7], 6);  // inRowBytes
    EXPECT_EQ(bytes[header + 14 * 4], 6); // image block length
    EXPECT_EQ(bytes.back(), 0);           // empty mask block
}

TEST(ExchangeRecords, TheSevenLayoutsRoundTripWithAndWithoutMask)
{
    for (const auto& layout : sevenLayouts)
        for (bool masked : { false, true })
        {
            ExchangeRequestRecord request = makeRequest(layout, 5, 3, masked ? 3 : 0);
            // The selection starts two columns left of the picture, and its 5 * 2 mask bytes must
            // come back as stored, not cropped to the picture.
            if (masked)
                selectRectangle(request, 8, 21, 13, 23, 200);
            ExchangeRequestRecord read;
            ASSERT_EQ(readBack(requestBytes(request, masked ? "<plist/>" : ""), read), nullptr) << layout.name;
            EXPECT_EQ(read.productName, request.productName);
            // The length counts the NUL: 8 characters and 1 make 9, while no text is stored as 0
            // without a NUL.
            EXPECT_EQ(read.actionLength, masked ? 9 : 0);
            // Comparing raw memory covers every field, but would also compare gaps between them,
            // so the header struct has to stay free of padding.
            EXPECT_EQ(std::memcmp(&read.header, &request.header, sizeof request.header), 0) << layout.name;
            EXPECT_EQ(read.image, request.image) << layout.name;
            EXPECT_EQ(read.mask, request.mask) << layout.name;
        }
}

TEST(ExchangeRecords, HostileRequestsAreRefused)
{
    // Four rgba8 pixels make 16 bytes a row, and three rows make a 48-byte image; the broken
    // values below are chosen against these sizes.
    const ExchangeRequestRecord good = makeRequest(sevenLayouts[3], 4, 3);
    const std::vector<uint8_t> bytes = requestBytes(good);
    const size_t header = 21;
    // These offsets hold only while the product name takes 13 bytes and the action text is empty.
    const size_t imageLength = header + 14 * 4;

    struct Case
    {
        const char* name;
        std::vector<uint8_t> bytes;
    };
    std::vector<Case> cases;
    cases.push_back({ "empty", {} });
    // Forty bytes end 19 bytes into the header.
    cases.push_back({ "short header", std::vector<uint8_t>(bytes.begin(), bytes.begin() + 40) });
    // Dropping 10 bytes removes the 4-byte mask length and the last 6 bytes of the image.
    cases.push_back({ "short block", std::vector<uint8_t>(bytes.begin(), bytes.end() - 10) });
    // Each case patches a fresh copy of the good bytes, so damage does not add up from one case to
    // the next.
    auto patched = [&](const char* name, size_t at, int32_t value)
    {
        std::vector<uint8_t> copy = bytes;
        putInt32(copy, at, value);
        cases.push_back({ name, copy });
    };
    patched("negative name length", 0, -5);
    patched("name past the end", 0, 1 << 30);
    patched("negative action length", 17, -1);
    patched("action past the end", 17, 1 << 30);
    patched("negative image length", imageLength, -16);
    patched("image length past the end", imageLength, 1 << 30);
    patched("image length not height rows", imageLength, 44);
    patched("row bytes below width", header + 4 * 7, 15);
    // Three rows of 0x7fffffff bytes do not fit in an int32, so the product must not be formed in
    // 32 bits.
    patched("height x row bytes overflows", header + 4 * 7, 0x7fffffff);
    patched("zero planes", header, -1);
    patched("five planes", header, 4);
    // The right edge is absolute, so the left edge of 10 is added to reach a width of 40000.
    patched("side of 40000 pixels", header + 4 * 4, 10 + 40000);
    patched("inverted rectangle", header + 4 * 5, 0);
    {
        ExchangeRequestRecord masked = good;
        selectRectangle(masked, 10, 20, 12, 22);
        masked.header.maskRowBytes = 1;
        cases.push_back({ "mask rows below mask width", requestBytes(masked) });
        // The row size is valid again here, leaving the block length as the mismatch: 2 rows of 2
        // bytes need 4, and the mask has 3.
        masked.header.maskRowBytes = 2;
        masked.mask.resize(3);
        cases.push_back({ "mask block not its rows", requestBytes(masked) });
        masked.header.maskRectRight = masked.header.maskRectLeft;
        cases.push_back({ "mask without width", requestBytes(masked) });
    }
    for (const Case& c : cases)
    {
        ExchangeRequestRecord read;
        EXPECT_NE(readBack(c.bytes, read), nullptr) << c.name;
    }
}

TEST(ExchangeRecords, HeaderOnlyReadTakesTheNameAndTheActionLength)
{
    ExchangeRequestRecord request = makeRequest(sevenLayouts[0], 2, 2);
    HostRecordFile file = HostRecordFile::fromBytes(requestBytes(request, "abc"));
    ExchangeRequestRecord read;
    ASSERT_EQ(readExchangeRequestHeader(file, read), nullptr);
    EXPECT_EQ(read.productName, "Zarnello Pro");
    // The text "abc" and its NUL make 4; the header read reports this length.
    EXPECT_EQ(read.actionLength, 4);
}

TEST(ExchangeRecords, ResultRoundTripsAndRefusesShortFiles)
{
    ExchangeResultRecord result { "Zarnello Pro", "<plist>\n</plist>\n", { 1, 2, 3, 4, 5 } };
    HostRecordFile written = HostRecordFile::fromBytes({});
    result.write(written);
    const std::vector<uint8_t> bytes = written.bytes();
    // Name and action text are stored with their NUL, 12 + 1 and 17 + 1 bytes, and each of the
    // three parts has a 4-byte length in front.
    EXPECT_EQ(bytes.size(), 4 + 13 + 4 + 18 + 4 + 5);

    ExchangeResultRecord read;
    HostRecordFile file = HostRecordFile::fromBytes(bytes);
    ASSERT_TRUE(read.read(file));
    EXPECT_EQ(read.applicationName, result.applicationName);
    EXPECT_EQ(read.actionText, result.actionText);
    EXPECT_EQ(read.pixels, result.pixels);

    // Tries each proper prefix, from 0 to 47 bytes, so the cut falls inside every length, text and
    // block as well as between them.
    for (size_t length = 0; length < bytes.size(); ++length)
    {
        HostRecordFile shortFile =
            HostRecordFile::fromBytes(std::vector<uint8_t>(bytes.begin(), bytes.begin() + std::ptrdiff_t(length)));
        EXPECT_FALSE(ExchangeResultRecord().read(shortFile)) << length;
    }
}

TEST(ExchangeFiles, FilesAreWrittenPrivatelyAndReadOnlyWhenOwnRegularAndNotLinked)
{
    testing_support::TemporaryFolder temporary;
    const ExchangePaths paths = ExchangePaths::in(temporary / "exchange");
    ASSERT_TRUE(ensureExchangeFolder(paths));
    // The struct keyword is required because the function stat hides the type of the same name.
    struct stat status
    {
    };
    ASSERT_EQ(::stat(paths.folder.c_str(), &status), 0);
    // The mask 0777 strips the file type bits that st_mode also carries.
    EXPECT_EQ(status.st_mode & 0777, 0700u);
    EXPECT_EQ(paths.imageFile.filename(), ".VoskImg.dat");
    EXPECT_EQ(paths.flagFile.filename(), ".VoskFlag.dat");
    EXPECT_EQ(paths.doneFile.filename(), ".VoskData.dat");
    EXPECT_EQ(paths.actionDataFile.filename(), ".VoskActionData.dat");

    ASSERT_TRUE(writeExchangeFlag(paths.flagFile));
    ASSERT_EQ(::stat(paths.flagFile.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0600u);
    HostRecordFile flag = HostRecordFile::openForReading(paths.flagFile);
    int32_t value = 0;
    ASSERT_TRUE(flag.isOpen());
    ASSERT_TRUE(flag.readInt32(value));
    EXPECT_EQ(value, 32);

    // The link points at a file that was just opened successfully, so the refusal must come from
    // the link itself. The folder is refused as not regular, and the done file was not created.
    const std::filesystem::path link = paths.folder / "link";
    std::filesystem::create_symlink(paths.flagFile, link);
    EXPECT_FALSE(HostRecordFile::openForReading(link).isOpen());
    EXPECT_FALSE(HostRecordFile::openForReading(paths.folder).isOpen());
    EXPECT_FALSE(HostRecordFile::openForReading(paths.doneFile).isOpen());

    // Removal has to act on the link and not its target, which is why the flag file must still
    // exist afterwards.
    EXPECT_TRUE(removeExchangeFile(link));
    EXPECT_TRUE(exchangeFileExists(paths.flagFile));
    EXPECT_TRUE(removeExchangeFile(paths.flagFile));
    EXPECT_FALSE(exchangeFileExists(paths.flagFile));
    // Removing a file that is already gone counts as success, so cleanup can be repeated.
    EXPECT_TRUE(removeExchangeFile(paths.flagFile));
}

TEST(ExchangeFiles, AFailedWriteIsReported)
{
    testing_support::TemporaryFolder temporary;
    // The parent folder does not exist, and writing the flag must report that instead of creating
    // it.
    EXPECT_FALSE(writeExchangeFlag(temporary / "missing" / ".VoskFlag.dat"));
    EXPECT_FALSE(exchangeFileExists(temporary / "missing" / ".VoskFlag.dat"));
}
