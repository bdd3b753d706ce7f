// The whole batch job on a 24-megapixel JPEG with a fixed seed: open the photo,
// make the default document, render it at full size and write the result, as
// "-r <input>,<output>" does. Usage: bench_BatchJob [output names...] (default: result.jpg result.png).

#include "BatchMode.h"
#include "BenchSupport.h"
#include "EffectCategories.h"
#include "LayerRegistry.h"
#include "ProductDefinition.h"
#include "SeededRandom.h"

#include <juce_events/juce_events.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <jpeglib.h>

namespace
{
    constexpr int width = 6000;
    constexpr int height = 4000;

    // Gradients with fine noise, written row by row so that making the photo
    // takes no memory worth counting.
    bool writePhoto(const std::filesystem::path& path)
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
} // namespace

int main(int argc, char** argv)
{
    std::vector<std::string> names;
    for (int i = 1; i < argc; ++i)
        names.emplace_back(argv[i]);
    if (names.empty())
        names = { "result.jpg", "result.png" };

    char folderTemplate[] = "/tmp/zp-bench-XXXXXX";
    if (mkdtemp(folderTemplate) == nullptr)
        return 1;
    const std::filesystem::path folder(folderTemplate);
    // The raw copy of the opened photo goes here rather than into the user's folder.
    setenv("XDG_CONFIG_HOME", folder.c_str(), 1);
    const std::filesystem::path input = folder / "photo.jpg";
    if (!writePhoto(input))
        return 1;

    int exitCode = 0;
    {
        const juce::ScopedJuceInitialiser_GUI framework;
        EffectCategories effects;
        registerLayerTypes(effects);
        for (const std::string& name : names)
        {
            const std::filesystem::path output = folder / name;
            const BatchCommandLine commandLine =
                parseBatchCommandLine(juce::String("-r " + input.string() + "," + output.string()));
            bench::measure(std::string("batch job 24 MP JPEG -> ") + name, 3,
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
                           });
        }
        LayerRegistry::layers().clear();
    }
    std::filesystem::remove_all(folder);
    return exitCode;
}
