// Prints the share of a picture's pixels that stand out dark: more than 40 grey
// levels below the median of their 3 x 3 neighbourhood, and among them the single
// dots, which have at most one such neighbour (thin dark lines are not dots).
//   zp_dark_dots <picture> [<picture> ...]

#include "DarkDots.h"
#include "ImageFileLoading.h"

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc < 2)
    {
        std::fprintf(stderr, "usage: zp_dark_dots <picture> [<picture> ...]\n");
        return 2;
    }
    int status = 0;
    for (int i = 1; i < argc; ++i)
    {
        const auto image = SxRef<SxImageRgbaBytes>::adopt(
            loadImageFile(juce::File::getCurrentWorkingDirectory().getChildFile(argv[i])));
        if (!image)
        {
            std::fprintf(stderr, "%s: cannot be read\n", argv[i]);
            status = 1;
            continue;
        }
        const testing_support::DarkDots dots = testing_support::findDarkDots(*image);
        std::printf("%s: %d x %d, dark %.4f %% (%lld), single dots %.4f %% (%lld), %.1f per megapixel\n", argv[i],
                    image->width, image->height, 100.0 * dots.darkShare(), static_cast<long long>(dots.dark),
                    100.0 * dots.singleShare(), static_cast<long long>(dots.single), dots.singlePerMegapixel());
    }
    return status;
}
