// The whole batch job on a generated photo with a fixed seed: open the photo,
// make the default document, render it at full size and write the result, as
// "-r <input>,<output>" does. One line per photo size (24 and 96 megapixels)
// and output format (JPEG and PNG), each job in a process of its own so that
// its peak memory is its own, followed by where the fastest run's time went
// and a checksum of its file. Where G'MIC is installed, its flat puzzle of the
// same photo (30 x 20 pieces, no relief, no shadows) is timed after our JPEG
// job, as a yardstick. Both sizes take the fastest of the same number of runs:
// a run that follows another in its process finds the memory the earlier run
// gave back still at hand, where the first one may wait for the system to
// provide it. Usage: bench_BatchJob [repeats [megapixels]] (default 3 repeats;
// megapixels 24 or 96 runs that size alone).

#include "BatchMode.h"
#include "BenchSupport.h"
#include "EffectCategories.h"
#include "LayerRegistry.h"
#include "ProductDefinition.h"
#include "RenderPhases.h"
#include "SeededRandom.h"

#include <juce_events/juce_events.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <fcntl.h>
#include <jpeglib.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace
{
    // Gradients with fine noise, written row by row so that making the photo
    // takes no memory worth counting.
    bool writePhoto(const std::filesystem::path& path, int width, int height)
    {
        FILE* file = std::fopen(path.c_str(), "wb");
        if (file == nullptr)
            return false;
        jpeg_compress_struct info {};
        jpeg_error_mgr error {};
        info.err = jpeg_std_error(&error);
        jpeg_create_compress(&info);
        jpeg_stdio_dest(&info, file);
        info.image_width = width;
        info.image_height = height;
        info.input_components = 3;
        info.in_color_space = JCS_RGB;
        jpeg_set_defaults(&info);
        jpeg_set_quality(&info, 90, TRUE);
        info.density_unit = 1;
        info.X_density = info.Y_density = 300;
        jpeg_start_compress(&info, TRUE);
        std::vector<JSAMPLE> row(static_cast<size_t>(width) * 3);
        uint32_t seed = 12345;
        for (int y = 0; y < height; ++y)
        {
            for (int x = 0; x < width; ++x)
            {
                seed = seed * 1664525u + 1013904223u;
                const int noise = static_cast<int>(seed >> 28);
                row[static_cast<size_t>(x) * 3] = static_cast<JSAMPLE>((x * 255 / width + noise) & 0xFF);
                row[static_cast<size_t>(x) * 3 + 1] = static_cast<JSAMPLE>((y * 255 / height + noise) & 0xFF);
                row[static_cast<size_t>(x) * 3 + 2] = static_cast<JSAMPLE>(((x + y) / 40 * 17 + noise) & 0xFF);
            }
            JSAMPROW rowPointer = row.data();
            jpeg_write_scanlines(&info, &rowPointer, 1);
        }
        jpeg_finish_compress(&info);
        jpeg_destroy_compress(&info);
        return std::fclose(file) == 0;
    }

    // A 64-bit FNV-1a hash of the file's bytes, to see that a change kept the picture; 0 when it cannot be read.
    uint64_t fileChecksum(const std::filesystem::path& path)
    {
        FILE* file = std::fopen(path.c_str(), "rb");
        if (file == nullptr)
            return 0;
        uint64_t hash = 14695981039346656037ull;
        std::vector<unsigned char> chunk(1 << 16);
        for (size_t got; (got = std::fread(chunk.data(), 1, chunk.size(), file)) > 0;)
            for (size_t i = 0; i < got; ++i)
                hash = (hash ^ chunk[i]) * 1099511628211ull;
        std::fclose(file);
        return hash;
    }

    // The stretches of one run, indented under the line of the job; the workers' totals are marked.
    void printPhases(const std::vector<RenderPhases::Total>& phases, double wallSeconds)
    {
        double accounted = 0;
        for (const RenderPhases::Total& phase : phases)
        {
            const bool summed = phase.kind == RenderPhases::Kind::summedOverWorkers;
            std::printf("    %-36s %8.3f s%s", phase.name.c_str(), phase.seconds,
                        summed ? " (workers' time added up)" : "");
            if (phase.count > 1)
                std::printf(" in %d stretches", phase.count);
            std::printf("\n");
            // The job's own stretches follow each other; the others lie within them.
            if (phase.name == "open photo" || phase.name == "render" || phase.name == "document freed" ||
                phase.name == "encode and write")
                accounted += phase.seconds;
        }
        std::printf("    %-36s %8.3f s\n", "rest of the job", wallSeconds - accounted);
    }

    // Runs the job in a child process and prints its lines; the fastest run's wall time, or a negative
    // value when it failed.
    double measureJob(const std::filesystem::path& input, const std::filesystem::path& output, const std::string& label,
                      int repeats, double pixels)
    {
        int pipeEnds[2];
        if (pipe(pipeEnds) != 0)
            return -1;
        const pid_t child = fork();
        if (child < 0)
            return -1;
        if (child == 0)
        {
            close(pipeEnds[0]);
            int exitCode = 0;
            double fastest = 1e30;
            {
                const juce::ScopedJuceInitialiser_GUI framework;
                EffectCategories effects;
                registerLayerTypes(effects);
                const BatchCommandLine commandLine =
                    parseBatchCommandLine(juce::String("-r " + input.string() + "," + output.string()));
                std::vector<RenderPhases::Total> fastestPhases;
                uint64_t checksum = 0;
                bench::measure(
                    label, repeats,
                    [&]
                    {
                        std::filesystem::remove(output);
                        seedSystemRandom(20240613);
                        RenderPhases::startRecord();
                        const auto start = std::chrono::steady_clock::now();
                        const BatchOutcome outcome = runBatchJob(commandLine, effects);
                        const double wall =
                            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
                        std::vector<RenderPhases::Total> phases = RenderPhases::finishRecord();
                        if (outcome.exitCode != BatchExitCode::written)
                        {
                            std::fprintf(stderr, "%s\n", outcome.message.toRawUTF8());
                            exitCode = 1;
                        }
                        if (wall < fastest)
                        {
                            fastest = wall;
                            fastestPhases = std::move(phases);
                            checksum = fileChecksum(output);
                        }
                    },
                    pixels);
                printPhases(fastestPhases, fastest);
                std::printf("    %-36s %016llx\n", "checksum of the file", static_cast<unsigned long long>(checksum));
                LayerRegistry::layers().clear();
            }
            std::fflush(nullptr);
            const ssize_t written = write(pipeEnds[1], &fastest, sizeof fastest);
            _exit(written == sizeof fastest ? exitCode : 1);
        }
        close(pipeEnds[1]);
        double fastest = -1;
        if (read(pipeEnds[0], &fastest, sizeof fastest) != sizeof fastest)
            fastest = -1;
        close(pipeEnds[0]);
        int status = 0;
        const bool finished = waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
        return finished ? fastest : -1;
    }

    // G'MIC's puzzle of the photo, the fastest of the runs, beside our job's time; nothing without G'MIC.
    void measureGmic(const std::filesystem::path& input, const std::filesystem::path& output, int repeats,
                     double pixels, double ourWall)
    {
        const std::string inputPath = input.string(), outputPath = output.string();
        const char* const arguments[] = { "gmic",
                                          "-input",
                                          inputPath.c_str(),
                                          "fx_puzzle",
                                          "30,20,0.5,0,0,0.3,100,0.2,255,100,0,0,0,0,0,0",
                                          "-output",
                                          outputPath.c_str(),
                                          nullptr };
        double best = 1e30, bestCpu = 0;
        long peakKB = 0;
        for (int i = 0; i < repeats; ++i)
        {
            posix_spawn_file_actions_t actions;
            posix_spawn_file_actions_init(&actions);
            posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
            posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
            pid_t child = 0;
            const auto start = std::chrono::steady_clock::now();
            const int spawned =
                posix_spawnp(&child, "gmic", &actions, nullptr, const_cast<char* const*>(arguments), environ);
            posix_spawn_file_actions_destroy(&actions);
            if (spawned != 0)
                return;
            int status = 0;
            rusage usage {};
            if (wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
                return;
            const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            std::filesystem::remove(output);
            if (wall < best)
            {
                best = wall;
                bestCpu = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                          static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
            }
            peakKB = std::max(peakKB, usage.ru_maxrss);
        }
        std::printf("%-48s wall %8.3f s   cpu %8.3f s   peak %8.1f MB (%.1f bytes per pixel)\n",
                    "G'MIC fx_puzzle, same photo -> JPEG", best, bestCpu, static_cast<double>(peakKB) / 1024.0,
                    static_cast<double>(peakKB) * 1024.0 / pixels);
        if (ourWall > 0)
            std::printf("    %-36s %8.2f x\n", "our JPEG job's wall time to G'MIC's", ourWall / best);
        std::fflush(stdout);
    }
} // namespace

int main(int argc, char** argv)
{
    const int repeats = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;

    char folderTemplate[] = "/tmp/zp-bench-XXXXXX";
    if (mkdtemp(folderTemplate) == nullptr)
        return 1;
    const std::filesystem::path folder(folderTemplate);
    // The raw copy of the opened photo goes here rather than into the user's folder.
    setenv("XDG_CONFIG_HOME", folder.c_str(), 1);

    struct Size
    {
        int megapixels, width, height;
    };
    const Size sizes[] = { { 24, 6000, 4000 }, { 96, 12000, 8000 } };
    int exitCode = 0;
    const int onlySize = argc > 2 ? std::atoi(argv[2]) : 0;
    for (const Size& size : sizes)
    {
        if (onlySize != 0 && onlySize != size.megapixels)
            continue;
        const std::filesystem::path input = folder / "photo.jpg";
        if (!writePhoto(input, size.width, size.height))
        {
            exitCode = 1;
            break;
        }
        const double pixels = static_cast<double>(size.width) * size.height;
        for (const char* name : { "result.jpg", "result.png" })
        {
            const std::string label = "batch job " + std::to_string(size.megapixels) + " MP JPEG -> " + name;
            const double wall = measureJob(input, folder / name, label, repeats, pixels);
            if (wall < 0)
                exitCode = 1;
            std::filesystem::remove(folder / name);
            if (std::string(name) == "result.jpg")
                measureGmic(input, folder / "gmic.jpg", repeats, pixels, wall);
        }
    }
    std::filesystem::remove_all(folder);
    return exitCode;
}
