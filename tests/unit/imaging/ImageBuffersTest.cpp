/*
 * Unit tests that pin down how pixel images hold, share, copy and give back their memory. They go
 * from the reference count in SxSmartPtr, through byte, float and short images, to PixelMemory,
 * which supplies zeroed blocks. Many tests build a small image, write a recognisable value and
 * read it back through another path, so layout and ownership show in plain numbers. Some state
 * outlives a single test, namely the image creation number, the installed product info and the
 * render thread count, so tests count from a value they read or put the setting back through a
 * scope object. The memory tests also ask the system about a block's pages through mincore.
 */
#include "PixelMemory.h"
#include "ProductInfo.h"
#include "RenderWorkers.h"
#include "SxImageAlphaByte.h"
#include "SxImageAlphaFloat.h"
#include "SxImageRgbaBytes.h"
#include "SxImageRgbaFloat.h"
#include "SxImageShort.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <thread>
#include <vector>

#include <sys/mman.h>

namespace
{
    // Counts how many of its kind are alive, so a test can see exactly when the
    // last reference deletes the object.
    class CountedProbe : public SxSmartPtr
    {
    public:
        // The body's name is the parameter, but it refers to the same int as the member, so the
        // caller's counter rises here and falls in the destructor. That int must outlive the
        // probe.
        explicit CountedProbe(int& alive) : alive(alive) { ++alive; }
        ~CountedProbe() override { --alive; }

    private:
        int& alive;
    };

    class TestProductInfo : public ProductInfo
    {
    public:
        // This name is also the folder name the file deletion test expects below its temporary
        // home.
        juce::String getProductName() const override { return "Test Product"; }
    };

    // Keeps only a pointer installed, so the info object must be declared before this one and is
    // then destroyed after it.
    class ScopedProductInfo
    {
    public:
        explicit ScopedProductInfo(const ProductInfo& info) { ProductInfo::install(&info); }
        ~ScopedProductInfo() { ProductInfo::install(nullptr); }
    };
} // namespace

TEST(SxSmartPtr, LastReleaseDeletesAndHoldersBalanceTheirReferences)
{
    int alive = 0;
    auto* probe = new CountedProbe(alive);
    // A new object already carries one reference, the creator's, which the raw pointer stands for
    // here.
    EXPECT_EQ(probe->getRefCount(), 1);
    {
        // share adds a reference and leaves the creator's in place, and the copy adds another: 1 +
        // 1 + 1 = 3.
        SxRef<CountedProbe> shared = SxRef<CountedProbe>::share(probe);
        SxRef<CountedProbe> copy = shared;
        EXPECT_EQ(probe->getRefCount(), 3);
        // Moving passes the reference on without counting, so the total stays 3 and the source has
        // nothing left to release.
        SxRef<CountedProbe> moved = std::move(copy);
        EXPECT_EQ(probe->getRefCount(), 3);
    }
    EXPECT_EQ(probe->getRefCount(), 1);
    EXPECT_EQ(alive, 1);

    // adopt takes over the creator's reference without adding one. detach then hands it back and
    // leaves the holder empty, so the explicit release below is the last one and the holder's
    // destructor adds no second.
    SxRef<CountedProbe> owner = SxRef<CountedProbe>::adopt(probe);
    CountedProbe* handedOn = owner.detach();
    EXPECT_FALSE(owner);
    EXPECT_EQ(alive, 1);
    handedOn->release();
    EXPECT_EQ(alive, 0);
}

TEST(SxImageRgbaBytes, PixelBytesAreAlphaRedGreenBlueInMemoryOrder)
{
    SxImageRgbaBytes image(3, 2);
    ASSERT_EQ(image.width, 3);
    ASSERT_EQ(image.height, 2);
    EXPECT_TRUE(image.ownsData);
    EXPECT_FALSE(image.deleteFileOnDestroy);
    for (int i = 0; i < 3 * 2 * 4; ++i)
        ASSERT_EQ(image.data[i], 0) << i;

    image.setPixel(packColor(10, 20, 30, 40), 2, 1);
    // Rows follow each other without padding: pixel (2, 1) of a 3 wide image starts at byte (1 * 3
    // + 2) * 4 = 20.
    const uint8_t* pixel = image.getRow(1) + 2 * 4;
    EXPECT_EQ(pixel - image.data, (1 * 3 + 2) * 4);
    EXPECT_EQ(std::vector<int>(pixel, pixel + 4), (std::vector<int> { 10, 20, 30, 40 }));
    EXPECT_EQ(image.getPixel(2, 1), packColor(10, 20, 30, 40));
    // Alpha sits in the lowest eight bits of the packed value, which is what puts it first in
    // memory on a little-endian machine.
    EXPECT_EQ(packColor(10, 20, 30, 40), 10u | 20u << 8 | 30u << 16 | 40u << 24);
    EXPECT_EQ(image.getBounds(), juce::Rectangle<int>(0, 0, 3, 2));
}

TEST(SxImageRgbaBytes, ReadsOutsideTheImageGiveTransparentBlackOrLeaveTheTarget)
{
    SxImageRgbaBytes image(2, 2);
    image.setPixel(packColor(255, 1, 2, 3), 0, 0);
    SxImageRgbaBytes empty;
    const struct
    {
        // One step past each edge, then a pair for which y * width + x would overflow an int, so
        // the coordinates have to be tested before an offset is formed from them.
        int x, y;
    } outside[] = { { -1, 0 }, { 0, -1 }, { 2, 0 }, { 0, 2 }, { INT_MIN, INT_MAX } };
    for (const auto& p : outside)
    {
        EXPECT_EQ(image.getPixel(p.x, p.y), 0u) << p.x << "," << p.y;
        EXPECT_EQ(empty.getPixel(p.x, p.y), 0u);
        // A value other than 0, so that leaving the target alone can be told from writing
        // transparent black.
        PackedColor kept = 0x12345678;
        image.readPixelIfInside(kept, p.x, p.y);
        EXPECT_EQ(kept, 0x12345678u);
    }
    EXPECT_EQ(empty.getPixel(0, 0), 0u);
    EXPECT_EQ(empty.data, nullptr);
    EXPECT_FALSE(empty.ownsData);

    PackedColor read = 0;
    image.readPixelIfInside(read, 0, 0);
    EXPECT_EQ(read, packColor(255, 1, 2, 3));
}

TEST(SxImageRgbaBytes, LinesCopyOutAndInAndALineOutsideReadsAsZerosAndTakesNothing)
{
    SxImageRgbaBytes image(3, 2);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            image.setPixel(packColor(255, (uint8_t)(10 * x), (uint8_t)(10 * y), 7), x, y);
    const SxImageRgbaBytes before(image);

    // The filler 0xEE appears in no pixel of this image, so a byte that was not copied shows up.
    std::vector<uint8_t> row(3 * 4, 0xEE), column(2 * 4, 0xEE);
    image.getRow(row.data(), 1);
    EXPECT_EQ(std::vector<uint8_t>(image.getRow(1), image.getRow(1) + 12), row);
    image.getColumn(column.data(), 2);
    EXPECT_EQ(loadPixel(column.data()), image.getPixel(2, 0));
    EXPECT_EQ(loadPixel(column.data() + 4), image.getPixel(2, 1));

    // 3 is the first column past the right edge and also lies below the last row, so one value
    // serves both directions.
    for (const int outside : { -1, 3 })
    {
        // Filled again on each pass, because the zeros from the pass before would otherwise hide a
        // read that wrote nothing.
        std::fill(column.begin(), column.end(), uint8_t(0xEE));
        image.getColumn(column.data(), outside);
        EXPECT_EQ(column, std::vector<uint8_t>(8, 0)) << outside;
        // The column now holds zeros and the row holds row 1, so taking either into the image
        // would change its bytes and fail the comparison after the loop.
        image.setColumn(column.data(), outside);
        image.setRow(row.data(), outside);
    }
    EXPECT_EQ(std::memcmp(image.data, before.data, 24), 0) << "nothing taken outside the image";

    // The buffer still holds row 1, so row 0 becomes a copy of it: pixel (1, 0) goes from green 0
    // to green 10.
    image.setRow(row.data(), 0);
    EXPECT_EQ(image.getPixel(1, 0), before.getPixel(1, 1));
    const std::vector<uint8_t> red = { 255, 255, 0, 0, 255, 255, 0, 0 };
    image.setColumn(red.data(), 0);
    EXPECT_EQ(image.getPixel(0, 0), packColor(255, 255, 0, 0));
    EXPECT_EQ(image.getPixel(0, 1), packColor(255, 255, 0, 0));
    EXPECT_EQ(image.getPixel(2, 1), before.getPixel(2, 1));
}

TEST(SxImageRgbaBytes, EveryConstructorTakesTheNextCreationNumber)
{
    SxImageRgbaBytes first;
    // Tests that ran earlier in the process may have taken numbers already, so the rest is counted
    // from this image and not from 1. An image constructed between these lines would shift the
    // expected numbers.
    const int start = first.fileName.getIntValue();
    EXPECT_GE(start, 1);
    SxImageRgbaBytes sized(4, 4);
    // The last pixel of the 4 x 4 image, bytes 60 to 63, so the copies must carry all 64 bytes to
    // compare equal.
    sized.setPixel(packColor(1, 2, 3, 4), 3, 3);
    SxImageRgbaBytes copied(sized);
    SxRef<SxImageRgbaBytes> cloned = SxRef<SxImageRgbaBytes>::adopt(sized.clone());
    SxRef<SxImageRgbaBytes> created = SxRef<SxImageRgbaBytes>::adopt(SxImageRgbaBytes::create(2, 2));

    EXPECT_EQ(sized.fileName, juce::String(start + 1));
    EXPECT_EQ(copied.fileName, juce::String(start + 2));
    EXPECT_EQ(cloned->fileName, juce::String(start + 3));
    EXPECT_EQ(created->fileName, juce::String(start + 4));

    for (const SxImageRgbaBytes* copy : { &copied, cloned.get() })
    {
        EXPECT_EQ(copy->getRefCount(), 1);
        EXPECT_TRUE(copy->ownsData);
        EXPECT_NE(copy->data, sized.data);
        EXPECT_EQ(0, std::memcmp(copy->data, sized.data, 4 * 4 * 4));
    }
}

TEST(SxImageRgbaBytes, SizesThatCannotBeAllocatedGiveEmptyImagesOrNull)
{
    // A zero side without a negative one is a valid empty size, while negative and oversized ones
    // are refused. -70000 x -70000 has a positive product, so each side's sign counts. 32768 x 1
    // is refused for its side alone, 20000 x 12501 for its 250,020,000 pixels although both sides
    // are below 32768, and 65536 x 65536 would wrap to 0 in 32 bits.
    const struct
    {
        int width, height;
        bool createGivesNull;
    } cases[] = {
        { 0, 0, false },        { 0, 7, false },        { 7, 0, false },
        { -1, 5, true },        { 5, -1, true },        { -70000, -70000, true },
        { 32768, 1, true },     { 20000, 12501, true }, { INT_MAX, INT_MAX, true },
        { 65536, 65536, true },
    };
    for (const auto& c : cases)
    {
        // A constructor cannot return null, so a refused size leaves the same 0 x 0 image as an
        // empty one. Only create tells the two apart.
        SxImageRgbaBytes image(c.width, c.height);
        EXPECT_EQ(image.data, nullptr) << c.width << "x" << c.height;
        EXPECT_EQ(image.width, 0);
        EXPECT_EQ(image.height, 0);
        SxImageAlphaByte mask(c.width, c.height);
        EXPECT_EQ(mask.data, nullptr);
        EXPECT_EQ(mask.width, 0);
        SxImageAlphaFloat heights(c.width, c.height);
        EXPECT_EQ(heights.data, nullptr);
        EXPECT_EQ(heights.height, 0);
        SxImageShort labels(c.width, c.height);
        EXPECT_EQ(labels.data, nullptr);

        SxRef<SxImageRgbaBytes> created = SxRef<SxImageRgbaBytes>::adopt(SxImageRgbaBytes::create(c.width, c.height));
        SxRef<SxImageAlphaByte> createdMask =
            SxRef<SxImageAlphaByte>::adopt(SxImageAlphaByte::create(c.width, c.height));
        EXPECT_EQ(created.get() == nullptr, c.createGivesNull) << c.width << "x" << c.height;
        EXPECT_EQ(createdMask.get() == nullptr, c.createGivesNull);
        if (created)
        {
            EXPECT_TRUE(created->isEmpty());
        }
    }
}

TEST(SxImageRgbaBytes, ReleasingAnImageThatDoesNotOwnItsPixelsLeavesThemAlone)
{
    std::vector<uint8_t> pixels { 1, 2, 3, 4, 5, 6, 7, 8 };
    auto* image = new SxImageRgbaBytes;
    // The vector keeps ownership of this storage, and ownsData is still false from the default
    // constructor. Freeing it with the image would release memory that did not come from
    // PixelMemory.
    image->data = pixels.data();
    image->width = 2;
    image->height = 1;
    image->addRef();
    // The count goes 1, 2, 1 here, so the image is still alive for the read below, and the next
    // release deletes it.
    image->release();
    EXPECT_EQ(image->getPixel(1, 0), packColor(5, 6, 7, 8));
    image->release();
    EXPECT_EQ(pixels, (std::vector<uint8_t> { 1, 2, 3, 4, 5, 6, 7, 8 }));
}

TEST(SxImageRgbaFloat, TheLastReleaseFreesTheArrayOnlyWhenTheImageOwnsIt)
{
    std::vector<float> values { 0.25f, 0.5f, 0.75f, 1.0f };
    auto* borrowing = new SxImageRgbaFloat;
    EXPECT_EQ(borrowing->getRefCount(), 1);
    EXPECT_FALSE(borrowing->ownsData);
    borrowing->data = values.data();
    borrowing->width = 1;
    borrowing->height = 1;
    borrowing->addRef();
    borrowing->release();
    EXPECT_EQ(borrowing->data[3], 1.0f);
    borrowing->release();
    EXPECT_EQ(values, (std::vector<float> { 0.25f, 0.5f, 0.75f, 1.0f }));

    // An owned array goes with the image (the sanitizer build reports it otherwise).
    auto* owning = new SxImageRgbaFloat;
    int32_t width = 3, height = 2;
    ASSERT_TRUE(PixelMemory::allocateZeroed(owning->data, width, height, 4));
    owning->width = width;
    owning->height = height;
    // A default-constructed image does not own its array, so the flag has to be set by hand once
    // the block is attached. Without it the last release would leave the array allocated.
    owning->ownsData = true;
    // Writes the last of the 3 * 2 * 4 = 24 floats, index 23, so a block that is too short is
    // noticed as well.
    owning->data[width * height * 4 - 1] = 2.0f;
    owning->release();
}

TEST(SxImageRgbaBytes, DestructionDeletesItsFileInTheProductFolderOnlyWhenAsked)
{
    testing_support::TemporaryFolder home;
    // Points the configuration folder at the temporary one, so the product folder is home / "Test
    // Product" and no real user files are touched. The scope objects unwind in reverse order:
    // product info, environment, then folder.
    testing_support::ScopedEnvironment config("XDG_CONFIG_HOME", home.path().c_str());
    TestProductInfo product;
    ScopedProductInfo installed(product);
    const auto folder = home / "Test Product";
    std::filesystem::create_directories(folder);
    const auto touch = [](const std::filesystem::path& path) { std::ofstream(path) << "x"; };

    auto* keeps = new SxImageRgbaBytes(1, 1);
    touch(folder / keeps->fileName.toStdString());
    // The path is kept before the release, because fileName goes away with the image.
    const auto kept = folder / keeps->fileName.toStdString();
    keeps->release();
    EXPECT_TRUE(std::filesystem::exists(kept));

    auto* deletes = new SxImageRgbaBytes(1, 1);
    deletes->deleteFileOnDestroy = true;
    const auto deleted = folder / deletes->fileName.toStdString();
    touch(deleted);
    deletes->release();
    EXPECT_FALSE(std::filesystem::exists(deleted));

    // Nothing is checked after this release: the point is that deleting a file that does not exist
    // passes without trouble.
    auto* missing = new SxImageRgbaBytes;
    missing->deleteFileOnDestroy = true;
    missing->fileName = "not-there";
    missing->release();

    // From the product folder, "../outside" leads to this file, which really exists, so its
    // survival shows that the name was not followed out of the folder.
    touch(home / "outside");
    auto* escaping = new SxImageRgbaBytes;
    escaping->deleteFileOnDestroy = true;
    escaping->fileName = "../outside";
    escaping->release();
    EXPECT_TRUE(std::filesystem::exists(home / "outside"));
}

TEST(SxImageAlphaByte, GreyOfAColourImageIgnoresAlphaAndTruncates)
{
    // The expected grey is the plain mean of red, green and blue with the fraction dropped: (10 +
    // 20 + 31) / 3 = 20.33 gives 20 for alpha 0 and 77 alike, and (0 + 0 + 2) / 3 = 0.67 gives 0,
    // where rounding would give 1.
    const struct
    {
        PackedColor colour;
        int grey;
    } cases[] = {
        { packColor(255, 255, 255, 255), 255 }, { packColor(0, 10, 20, 31), 20 }, { packColor(77, 10, 20, 31), 20 },
        { packColor(255, 0, 0, 2), 0 },         { packColor(0, 1, 1, 2), 1 },
    };
    // The colours go into the second row and the first stays 0, so a conversion that mixes up rows
    // is caught too.
    SxImageRgbaBytes image(5, 2);
    for (int i = 0; i < 5; ++i)
        image.setPixel(cases[i].colour, i, 1);

    SxImageAlphaByte grey(image);
    ASSERT_EQ(grey.width, 5);
    ASSERT_EQ(grey.height, 2);
    for (int i = 0; i < 5; ++i)
    {
        EXPECT_EQ(grey.getRow(0)[i], 0);
        EXPECT_EQ(grey.getRow(1)[i], cases[i].grey) << i;
    }
}

TEST(SxImageAlphaByte, CopiesAreIndependentAndStartWithOneReference)
{
    SxImageAlphaByte mask(3, 2);
    mask.getRow(1)[2] = 200;
    // Raises the count to 2 so that a clone which copied the count along with the pixels would not
    // report 1.
    mask.addRef();
    SxRef<SxImageAlphaByte> cloned = SxRef<SxImageAlphaByte>::adopt(mask.clone());
    ASSERT_TRUE(cloned);
    EXPECT_EQ(cloned->getRefCount(), 1);
    EXPECT_EQ(cloned->getRow(1)[2], 200);
    cloned->getRow(1)[2] = 1;
    EXPECT_EQ(mask.getRow(1)[2], 200);
    // Balances the addRef above. The mask is a local object, so its count must come back to 1 and
    // not reach 0, which would delete it.
    mask.release();

    SxImageAlphaByte empty;
    SxRef<SxImageAlphaByte> emptyCopy = SxRef<SxImageAlphaByte>::adopt(empty.clone());
    // Cloning an empty image gives an empty image, not null.
    ASSERT_TRUE(emptyCopy);
    EXPECT_TRUE(emptyCopy->isEmpty());
}

TEST(PlainPixelMaps, StartZeroedAndCopyByValue)
{
    SxImageAlphaFloat heights(3, 2);
    SxImageShort labels(2, 3);
    // Both shapes, 3 x 2 and 2 x 3, hold six values, so one loop covers the two maps.
    for (int i = 0; i < 6; ++i)
    {
        EXPECT_EQ(heights.data[i], 0.0f);
        EXPECT_EQ(labels.data[i], 0);
    }
    heights.getRow(1)[2] = 0.5f;
    SxImageAlphaFloat copy(heights);
    copy.getRow(1)[2] = 2.0f;
    EXPECT_EQ(heights.getRow(1)[2], 0.5f);
    EXPECT_EQ(copy.width, 3);
    EXPECT_EQ(copy.height, 2);

    SxImageAlphaFloat assigned;
    assigned = heights;
    EXPECT_EQ(assigned.getRow(1)[2], 0.5f);
    SxImageAlphaFloat moved(std::move(assigned));
    EXPECT_EQ(moved.getRow(1)[2], 0.5f);
    // The moved-from map must be empty, as two maps holding one array would both free it.
    EXPECT_TRUE(assigned.isEmpty());
}

namespace
{
    // Reshapes a map filled with 7s through a row of sizes: each size reads all 0, and the array
    // stays wherever the largest size so far holds the values.
    template <typename Map> void checkReshapes()
    {
        // Starts with room for 20 values. 5 x 4 = 20 and 3 x 3 = 9 fit, 6 x 7 = 42 needs a new
        // array, and then 4 x 5, 7 x 6 = 42 and 1 x 1 all fit into that one. What counts is the
        // largest size so far, not the size just before.
        Map map(4, 5);
        const struct
        {
            int width, height;
            bool keepsArray;
        } steps[] = { { 5, 4, true }, { 3, 3, true }, { 6, 7, false }, { 4, 5, true }, { 7, 6, true }, { 1, 1, true } };
        for (const auto& step : steps)
        {
            // Uses the map's current size, before the reshape, so the whole old content is
            // non-zero and any value left uncleared fails the count of zeros.
            std::fill(map.data, map.data + static_cast<size_t>(map.width) * map.height, 7);
            const auto* before = map.data;
            ASSERT_TRUE(map.reshape(step.width, step.height));
            EXPECT_EQ(map.width, step.width);
            EXPECT_EQ(map.height, step.height);
            if (step.keepsArray)
            {
                // Only a kept array is compared. For a new one the address proves nothing, so the
                // 6 x 7 step makes no demand on it.
                EXPECT_EQ(map.data, before) << step.width << " x " << step.height;
            }
            const size_t count = static_cast<size_t>(step.width) * step.height;
            EXPECT_EQ(std::count(map.data, map.data + count, 0), static_cast<std::ptrdiff_t>(count));
        }
        // An empty size empties the map; a refused one reports it; the map can grow again after.
        EXPECT_TRUE(map.reshape(0, 3));
        EXPECT_TRUE(map.isEmpty());
        EXPECT_FALSE(map.reshape(-1, 5));
        EXPECT_TRUE(map.isEmpty());
        EXPECT_EQ(map.width, 0);
        ASSERT_TRUE(map.reshape(2, 2));
        EXPECT_EQ(std::count(map.data, map.data + 4, 0), 4);
    }
} // namespace

TEST(PixelMapReshape, KeepsTheArrayWhileItHoldsTheValuesAndClearsThem)
{
    checkReshapes<SxImageAlphaByte>();
    checkReshapes<SxImageAlphaFloat>();
}

TEST(PixelMapReshape, AMapGrownByResizeOrCopyKeepsItsArrayForSmallerSizes)
{
    SxImageAlphaByte resized(2, 2);
    // Room for 100 values, which 5 x 20 fills exactly. The room gained by resize has to be
    // recorded, or reshape would allocate again.
    ASSERT_TRUE(resized.resize(10, 10, 0));
    const uint8_t* grown = resized.data;
    ASSERT_TRUE(resized.reshape(5, 20));
    EXPECT_EQ(resized.data, grown);

    SxImageAlphaFloat heights(8, 8);
    // The move must hand over the room of 64 values along with the array, so that 16 x 4 = 64
    // still fits in it. The copy assignment below is held to the same with 4 x 16.
    SxImageAlphaFloat moved(std::move(heights));
    const float* array = moved.data;
    ASSERT_TRUE(moved.reshape(16, 4));
    EXPECT_EQ(moved.data, array);
    SxImageAlphaFloat assigned;
    assigned = moved;
    const float* copied = assigned.data;
    ASSERT_TRUE(assigned.reshape(4, 16));
    EXPECT_EQ(assigned.data, copied);
}

TEST(PixelMemory, BlocksOfEverySizeStartZeroAndLargeOnesAreMappingsOnLargePagesThatGoBackWhenFreed)
{
    // 2 MiB. Blocks of four of these, 8 MiB, and more count as large in this test.
    constexpr int64_t largePage = 2 << 20;
    EXPECT_EQ(PixelMemory::allocateZeroedBytes(0), nullptr);
    PixelMemory::free(nullptr);
    // The sizes straddle the limit: 8,388,607 bytes is still small, 8,388,608 is the first large
    // one. The last size is no multiple of a page.
    for (const int64_t bytes : { int64_t { 1 }, int64_t { 4095 }, 4 * largePage - 1, 4 * largePage, 4 * largePage + 1,
                                 12 * largePage + 12345 })
    {
        // Written, freed and allocated again: a reused block must still start at 0.
        for (int round = 0; round < 2; ++round)
        {
            auto* block = static_cast<uint8_t*>(PixelMemory::allocateZeroedBytes(bytes));
            ASSERT_NE(block, nullptr) << bytes;
            EXPECT_TRUE(std::all_of(block, block + bytes, [](uint8_t b) { return b == 0; })) << bytes;
            std::fill(block, block + bytes, uint8_t { 0xA5 });
            const bool large = bytes >= 4 * largePage;
            if (large)
                EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % largePage, 0u) << bytes;
            PixelMemory::free(block);
            if (large)
            {
                // The pages of a freed mapping are no longer the process's.
                unsigned char resident = 0;
                // mincore fails with ENOMEM when the range is not mapped. It needs an address on a
                // page boundary, which the alignment checked above provides, so only large blocks
                // are asked. The freed block is used as an address only and is not read.
                EXPECT_EQ(mincore(block, 4096, &resident), -1) << bytes;
                EXPECT_EQ(errno, ENOMEM) << bytes;
            }
        }
    }
}

TEST(PixelMemory, ThreadsAllocateAndFreeLargeBlocksSideBySide)
{
    // 9 MiB, above the 8 MiB from which the test before expects a mapping of its own.
    constexpr size_t bytes = 9 << 20;
    std::vector<std::thread> threads;
    // One slot for each thread, so the counters need no lock. They are read only after every
    // thread has been joined.
    std::vector<int> faults(8, 0);
    for (int t = 0; t < 8; ++t)
        threads.emplace_back(
            [&, t]
            {
                for (int round = 0; round < 12; ++round)
                {
                    auto* block = static_cast<uint8_t*>(PixelMemory::allocateZeroedBytes(bytes));
                    // The null test comes first, so the reads are skipped for a failed allocation,
                    // and free accepts that null too.
                    if (block == nullptr || block[bytes / 2] != 0 || block[bytes - 1] != 0)
                    {
                        ++faults[static_cast<size_t>(t)];
                        PixelMemory::free(block);
                        continue;
                    }
                    // Each thread writes its own value, 1 to 8, and reads it all back, so a block
                    // handed to two threads at once can show up as a foreign byte.
                    std::fill(block, block + bytes, static_cast<uint8_t>(t + 1));
                    faults[static_cast<size_t>(t)] +=
                        !std::all_of(block, block + bytes, [t](uint8_t b) { return b == t + 1; });
                    PixelMemory::free(block);
                }
            });
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(faults, std::vector<int>(8, 0));
}

namespace
{
    // A static that holds a large block until the program ends, as a photo kept open by a static does.
    struct LargeBlockHeldAtExit
    {
        void* block = nullptr;
        ~LargeBlockHeldAtExit() { PixelMemory::free(block); }
    };

    [[noreturn]] void exitHoldingALargeBlock()
    {
        // Made before the first large block of the process, so destroyed after anything made at that block.
        static LargeBlockHeldAtExit held;
        held.block = PixelMemory::allocateZeroedBytes(9 << 20);
        // std::exit runs the destructors of statics, which is where the block is freed. Code 2
        // marks a failed allocation, so it is not taken for a clean exit.
        std::exit(held.block != nullptr ? 0 : 2);
    }
} // namespace

// A large block freed at exit by a static made before any large block goes back like any other. The
// process is a fresh one, so that no large block of another test came first.
TEST(PixelMemory, ALargeBlockHeldByAStaticIsFreedAtExit)
{
    // This style starts the test program again for the child instead of only forking, which gives
    // the fresh process the test relies on.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // A crash while the static is destroyed ends the child by a signal, which does not match exit
    // code 0.
    EXPECT_EXIT(exitHoldingALargeBlock(), testing::ExitedWithCode(0), "");
}

// The pages of a fresh large block are the process's once it has been provided for, on any number of
// threads, and the block is still all 0; a small block is left alone.
TEST(PixelMemory, ABlockProvidedForInParallelHasAllItsPagesAndStaysZero)
{
    // The thread count is shared by the whole process, so it is set back to 0 on leaving the test,
    // also when an ASSERT returns early.
    struct ThreadCountReset
    {
        ~ThreadCountReset() { RenderWorkers::setThreadCount(0); }
    } reset;
    constexpr int64_t smallPage = 4096;
    for (const int threads : { 1, 2, 3, 8 })
        for (const int64_t bytes : { int64_t { 3 } << 20, (int64_t { 21 } << 20) + 12345 })
        {
            SCOPED_TRACE(testing::Message() << threads << " threads, " << bytes << " bytes");
            RenderWorkers::setThreadCount(threads);
            auto* block = static_cast<uint8_t*>(PixelMemory::allocateZeroedBytes(bytes));
            ASSERT_NE(block, nullptr);
            PixelMemory::provideInParallel(block, bytes);
            const bool large = bytes >= (int64_t { 8 } << 20);
            if (large)
            {
                // The block starts on a page (a large one), so its pages are counted from it.
                std::vector<unsigned char> resident(static_cast<size_t>((bytes + smallPage - 1) / smallPage));
                ASSERT_EQ(mincore(block, static_cast<size_t>(bytes), resident.data()), 0);
                // Only the lowest bit of each entry says whether the page is resident. This check
                // must come before the bytes are read below, since reading would itself bring the
                // pages in.
                EXPECT_TRUE(
                    std::all_of(resident.begin(), resident.end(), [](unsigned char r) { return (r & 1) != 0; }));
            }
            EXPECT_TRUE(std::all_of(block, block + bytes, [](uint8_t b) { return b == 0; }));
            PixelMemory::free(block);
        }
}
