#pragma once

#include "SxImageRgbaBytes.h"
#include "SxSmartPtr.h"

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

class PhotoDocument;

// Timing and memory figures for the benchmarks, and the photo they work on.
namespace bench
{
    // Peak resident memory of this process so far, in megabytes.
    double peakMemoryMB();
    // Resident memory of this process now, in megabytes; 0 when it cannot be read.
    double residentMemoryMB();

    // Runs body `repeats` times and prints the best wall time, the CPU time of
    // that run and the peak memory so far under the given label; given the
    // pixels of the picture the body makes, the peak per pixel too.
    template <typename Body> void measure(const std::string& label, int repeats, Body&& body, double pixels = 0);

    // The thread counts given as the program's arguments, or the defaults when there are none.
    std::vector<int> threadCounts(int argc, char** argv, std::vector<int> defaults);

    // The middle value (the upper one of an even count); 0 for none.
    double median(std::vector<double> values);

    // The median and the largest of one figure of each run.
    template <typename Run, typename Figure> double medianOf(const std::vector<Run>& runs, Figure figure)
    {
        std::vector<double> values;
        for (const Run& run : runs)
            values.push_back(figure(run));
        return median(values);
    }
    template <typename Run, typename Figure> double worstOf(const std::vector<Run>& runs, Figure figure)
    {
        double most = 0;
        for (const Run& run : runs)
            most = std::max(most, figure(run));
        return most;
    }

    // A photo-like picture: soft colour fields with fine seeded noise, the
    // same on every run.
    SxRef<SxImageRgbaBytes> makePhoto(int width, int height);

    // Opens makePhoto's picture of that size in the document and prints its
    // size, its preview's and the number of cores; false, said on standard
    // error, when it cannot.
    bool openGeneratedPhoto(PhotoDocument& document, int width, int height);

    void report(const std::string& label, double bestWallSeconds, double cpuSeconds, double pixels = 0);
    double cpuSeconds();
} // namespace bench

template <typename Body> void bench::measure(const std::string& label, int repeats, Body&& body, double pixels)
{
    double best = 1e30, bestCpu = 0;
    for (int i = 0; i < repeats; ++i)
    {
        const double cpuStart = cpuSeconds();
        const auto start = std::chrono::steady_clock::now();
        body();
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (wall < best)
        {
            best = wall;
            bestCpu = cpuSeconds() - cpuStart;
        }
    }
    report(label, best, bestCpu, pixels);
}
