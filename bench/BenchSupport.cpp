#include "BenchSupport.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <sys/resource.h>

namespace bench
{
    double peakMemoryMB()
    {
        rusage usage {};
        getrusage(RUSAGE_SELF, &usage);
        return usage.ru_maxrss / 1024.0;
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
