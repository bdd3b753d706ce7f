#include "LargeAllocations.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

#ifdef __GLIBC__
#include <malloc.h>

namespace
{
    // Allocations the compiler cannot leave out: each block is written and handed on through a volatile pointer.
    void* volatile held = nullptr;

    void* allocateWritten(size_t bytes)
    {
        void* block = std::malloc(bytes);
        if (block != nullptr)
            std::memset(block, 1, bytes);
        held = block;
        return block;
    }

    size_t mappedBlocks()
    {
        return mallinfo2().hblks;
    }

    // A sanitizer build allocates through the sanitizer's own allocator, which the library's
    // settings and counts do not describe.
    constexpr bool allocatorIsTheLibrarys()
    {
#if defined(__SANITIZE_ADDRESS__)
        return false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
        return false;
#else
        return true;
#endif
#else
        return true;
#endif
    }
} // namespace

TEST(LargeAllocations, BlocksFromTheGivenSizeOnAreMappedEvenAfterALargerMappingWasFreed)
{
    if (!allocatorIsTheLibrarys())
        GTEST_SKIP() << "the sanitizer's allocator is in use";
    ASSERT_TRUE(platform::mapLargeAllocationsSeparately(1 << 20));

    // Freeing an 8 MB mapping would raise the library's own threshold above 2 MB.
    std::free(allocateWritten(8 << 20));
    const size_t before = mappedBlocks();
    void* block = allocateWritten(2 << 20);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(mappedBlocks(), before + 1);
    std::free(block);
    EXPECT_EQ(mappedBlocks(), before);

    // Below the size, blocks stay in the heap.
    void* small = allocateWritten(64 << 10);
    EXPECT_EQ(mappedBlocks(), before);
    std::free(small);
}

TEST(LargeAllocations, ASizeBeyondTheLibrarysSettingIsRefused)
{
    EXPECT_FALSE(platform::mapLargeAllocationsSeparately(size_t { 1 } << 40));
    EXPECT_FALSE(platform::trimHeapTopsBeyond(size_t { 1 } << 40));
}

// A thread of its own, as a render worker, fills 4 MB of its heap with blocks below the mapping size and
// frees them; the heaps' size is measured with the blocks held and after they are freed.
TEST(LargeAllocations, FreeSpaceAtAThreadsHeapTopGoesBackOnlyBeyondTheGivenSize)
{
    if (!allocatorIsTheLibrarys())
        GTEST_SKIP() << "the sanitizer's allocator is in use";
    ASSERT_TRUE(platform::mapLargeAllocationsSeparately(1 << 20));
    struct Case
    {
        size_t keptTop;
        bool givenBack;
    };
    for (const Case& c : { Case { size_t { 64 } << 20, false }, Case { size_t { 128 } << 10, true } })
    {
        ASSERT_TRUE(platform::trimHeapTopsBeyond(c.keptTop));
        size_t held = 0, freed = 0;
        std::thread worker(
            [&]
            {
                std::vector<void*> blocks;
                blocks.reserve(16);
                for (int i = 0; i < 16; ++i)
                    blocks.push_back(allocateWritten(256 << 10));
                held = mallinfo2().arena;
                for (auto block = blocks.rbegin(); block != blocks.rend(); ++block)
                    std::free(*block);
                freed = mallinfo2().arena;
            });
        worker.join();
        if (c.givenBack)
            EXPECT_LE(freed + (3 << 20), held) << "kept top " << c.keptTop;
        else
            EXPECT_GE(freed + (1 << 20), held) << "kept top " << c.keptTop;
    }
    ASSERT_TRUE(platform::trimHeapTopsBeyond(size_t { 128 } << 10));
}
#endif
