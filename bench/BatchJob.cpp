// The whole batch job on a generated photo with a fixed seed: open the photo,
// make the default document, render it at full size and write the result, as
// "-r <input>,<output>" does. One line per photo size (24 and 96 megapixels)
// and output format (JPEG and PNG), each job in a process of its own so that
// its peak memory is its own. Usage: bench_BatchJob [repeats] (default 3; the
// 96-megapixel jobs run once).

#include "BatchMode.h"
#include "BenchSupport.h"
#include "EffectCategories.h"
#include "LayerRegistry.h"
#include "ProductDefinition.h"
#include "SeededRandom.h"

#include <juce_events/juce_events.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <jpeglib.h>
#include <sys/wait.h>
#include <unistd.h>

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

    // Runs the job in a child process and prints its line; false when it failed.
    bool measureJob(const std::filesystem::path& input, const std::filesystem::path& output, const std::string& label,
                    int repeats, double pixels)
    {
        const pid_t child = fork();
        if (child < 0)
            return false;
        if (child == 0)
        {
            int exitCode = 0;
            {
                const juce::ScopedJuceInitialiser_GUI framework;
                EffectCategories effects;
                registerLayerTypes(effects);
                const BatchCommandLine commandLine =
                    parseBatchCommandLine(juce::String("-r " + input.string() + "," + output.string()));
                bench::measure(
                    label, repeats,
                    [&]
                    {
                        std::filesystem::remove(output);
                        seedSystemRandom(20240613);
                        const BatchOutcome outcome = runBatchJob(commandLine, effects);
                        if (outcome.exitCode != BatchExitCode::written)
                        {
                            std::fprintf(stderr, "%s\n", outcome.message.toRawUTF8());
                            exitCode = 1;
                        }
                    },
                    pixels);
                LayerRegistry::layers().clear();
            }
            std::fflush(nullptr);
            _exit(exitCode);
        }
        int status = 0;
        return waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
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
        int megapixels, width, height, repeats;
    };
    const Size sizes[] = { { 24, 6000, 4000, repeats }, { 96, 12000, 8000, 1 } };
    int exitCode = 0;
    for (const Size& size : sizes)
    {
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
            if (!measureJob(input, folder / name, label, size.repeats, pixels))
                exitCode = 1;
            std::filesystem::remove(folder / name);
        }
    }
    std::filesystem::remove_all(folder);
    return exitCode;
}
