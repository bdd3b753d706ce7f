#include "LargeAllocations.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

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
}
#endif
