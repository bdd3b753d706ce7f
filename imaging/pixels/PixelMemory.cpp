#include "PixelMemory.h"

#include "ImageLimits.h"
#include "RenderWorkers.h"

#include <algorithm>
#include <cstdlib>
#include <mutex>
#include <unordered_map>

#include <sys/mman.h>

namespace
{
    constexpr uintptr_t largePage = 2 << 20;
    // From this size on a block is mapped on its own.
    constexpr int64_t ownMappingBytes = 4 * largePage;

    // The blocks mapped on their own and their lengths, so that free can tell them from the heap's.
    class Mappings
    {
    public:
        void add(void* block, size_t length)
        {
            const std::lock_guard<std::mutex> hold(lock);
            lengths.emplace(block, length);
        }

        // The length of a block mapped on its own, taken off the list; 0 for any other block.
        size_t take(void* block)
        {
            const std::lock_guard<std::mutex> hold(lock);
            const auto found = lengths.find(block);
            if (found == lengths.end())
                return 0;
            const size_t length = found->second;
            lengths.erase(found);
            return length;
        }

    private:
        std::mutex lock;
        std::unordered_map<void*, size_t> lengths;
    };

    // Never destroyed: a static made before the first large block (a held photo, say) is destroyed
    // after any static made at that block, and still frees its block through this list at exit.
    Mappings& mappings()
    {
        static Mappings& all = *new Mappings;
        return all;
    }

    // A fresh mapping of bytes rounded up to whole large pages, starting on a large page, or null.
    void* mapAligned(size_t bytes, size_t& length)
    {
        length = (bytes + largePage - 1) & ~(largePage - 1);
        void* mapped = mmap(nullptr, length + largePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (mapped == MAP_FAILED)
            return nullptr;
        const auto start = reinterpret_cast<uintptr_t>(mapped);
        const uintptr_t first = (start + largePage - 1) & ~(largePage - 1);
        const uintptr_t end = start + length + largePage;
        if (first > start)
            munmap(mapped, first - start);
        if (end > first + length)
            munmap(reinterpret_cast<void*>(first + length), end - (first + length));
        return reinterpret_cast<void*>(first);
    }
} // namespace

namespace PixelMemory
{
    int64_t byteSize(int64_t width, int64_t height, int64_t elementBytes)
    {
        if (width == 0 || height == 0)
            return width >= 0 && height >= 0 ? 0 : -1;
        if (!ImageLimits::isAcceptableSize(width, height))
            return -1;
        return width * height * elementBytes;
    }

    void* allocateZeroedBytes(int64_t bytes)
    {
        if (bytes <= 0)
            return nullptr;
        if (bytes < ownMappingBytes)
            return std::calloc(static_cast<size_t>(bytes), 1);
        // A mapping is cleared by the system; a block from the heap's free space would be cleared here,
        // page by page, before its first use.
        size_t length = 0;
        void* block = mapAligned(static_cast<size_t>(bytes), length);
        if (block == nullptr)
            return nullptr;
        // A full-size image then costs a few hundred page faults instead of tens of thousands.
        madvise(block, length, MADV_HUGEPAGE);
        mappings().add(block, length);
        return block;
    }

    void provideInParallel(void* block, int64_t bytes)
    {
        if (block == nullptr || bytes < ownMappingBytes)
            return;
        // One write to each small page: a large page is made whole by its first write, and where the
        // system gives only small pages every one of them is made.
        constexpr int64_t smallPage = 4096;
        auto* const first = static_cast<uint8_t*>(block);
        const int64_t pages = (bytes + smallPage - 1) / smallPage;
        const auto parts = static_cast<int>(std::min<int64_t>(RenderWorkers::threadCount() * 4, pages));
        RenderWorkers::forEach(parts,
                               [&](int part)
                               {
                                   const int64_t end = pages * (part + 1) / parts;
                                   for (int64_t page = pages * part / parts; page < end; ++page)
                                       first[page * smallPage] = 0;
                               });
    }

    void free(void* memory)
    {
        if (memory == nullptr)
            return;
        if (const size_t length = mappings().take(memory))
            munmap(memory, length);
        else
            std::free(memory);
    }
} // namespace PixelMemory
