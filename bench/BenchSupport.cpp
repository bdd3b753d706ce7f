#include "BenchSupport.h"

#include "PhotoDocument.h"
#include "SeededRandom.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <sys/resource.h>
#include <unistd.h>

namespace bench
{
    double peakMemoryMB()
    {
        rusage usage {};
        getrusage(RUSAGE_SELF, &usage);
        return usage.ru_maxrss / 1024.0;
    }

    double residentMemoryMB()
    {
        // The second number of statm: resident pages.
        long total = 0, resident = 0;
        FILE* statm = std::fopen("/proc/self/statm", "r");
        if (statm == nullptr)
            return 0;
        const bool read = std::fscanf(statm, "%ld %ld", &total, &resident) == 2;
        std::fclose(statm);
        return read ? static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0)
                    : 0;
    }

    std::vector<int> threadCounts(int argc, char** argv, std::vector<int> defaults)
    {
        std::vector<int> counts;
        for (int i = 1; i < argc; ++i)
            counts.push_back(std::atoi(argv[i]));
        return counts.empty() ? defaults : counts;
    }

    double cpuSeconds()
    {
        timespec t {};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
        return t.tv_sec + t.tv_nsec * 1e-9;
    }

    double median(std::vector<double> values)
    {
        if (values.empty())
            return 0;
        std::nth_element(values.begin(), values.begin() + static_cast<long>(values.size() / 2), values.end());
        return values[values.size() / 2];
    }

    bool openGeneratedPhoto(PhotoDocument& document, int width, int height)
    {
        if (!document.openPicture(makePhoto(width, height)))
        {
            std::fprintf(stderr, "cannot open the generated photo\n");
            return false;
        }
        const SxImageRgbaBytes* preview = document.getPreviewImage();
        std::printf("photo %d x %d, preview %d x %d, %d cores\n", width, height, preview->width, preview->height,
                    juce::SystemStats::getNumCpus());
        return true;
    }

    SxRef<SxImageRgbaBytes> makePhoto(int width, int height)
    {
        auto photo = SxRef<SxImageRgbaBytes>::adopt(SxImageRgbaBytes::create(width, height));
        SeededRandom random(20261213);
        for (int y = 0; y < height; ++y)
        {
            uint8_t* pixel = photo->getRow(y);
            const float fy = static_cast<float>(y) / static_cast<float>(height);
            for (int x = 0; x < width; ++x, pixel += 4)
            {
                const float fx = static_cast<float>(x) / static_cast<float>(width);
                const int noise = static_cast<int>(random.nextFloat() * 24.0f) - 12;
                pixel[0] = 255;
                pixel[1] = static_cast<uint8_t>(
                    std::clamp(static_cast<int>(128 + 100 * std::sin(fx * 7.0f + fy * 3.0f)) + noise, 0, 255));
                pixel[2] = static_cast<uint8_t>(
                    std::clamp(static_cast<int>(128 + 90 * std::cos(fy * 9.0f - fx * 2.0f)) + noise, 0, 255));
                pixel[3] = static_cast<uint8_t>(std::clamp(static_cast<int>(200 * fx * fy) + 30 + noise, 0, 255));
            }
        }
        return photo;
    }

    void report(const std::string& label, double bestWallSeconds, double cpu, double pixels)
    {
        const double peak = peakMemoryMB();
        std::printf("%-48s wall %8.3f s   cpu %8.3f s   peak %8.1f MB", label.c_str(), bestWallSeconds, cpu, peak);
        if (pixels > 0)
            std::printf(" (%.1f bytes per pixel)", peak * 1024.0 * 1024.0 / pixels);
        std::printf("\n");
        std::fflush(stdout);
    }
} // namespace bench
