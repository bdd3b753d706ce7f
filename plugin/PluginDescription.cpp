/*
 * Describes the module to a host through one constant record that is built at compile time.
 * ZarnelloPluginDescription returns its address, so the caller gets static storage that it must
 * neither free nor change.
 */
#include "FilterHost.h"

namespace
{
    // Packs four characters with the first in the highest byte: "TEXT" gives 0x54455854. The casts
    // to uint8_t keep a negative char from spreading its sign bits, and the array size rejects
    // literals of another length.
    constexpr uint32_t fourCharacters(const char (&code)[5])
    {
        return uint32_t(uint8_t(code[0])) << 24 | uint32_t(uint8_t(code[1])) << 16 | uint32_t(uint8_t(code[2])) << 8 |
               uint32_t(uint8_t(code[3]));
    }

    constexpr FilterCaseInfo plain { filterDataStraight, filterDataStraight,
                                     filterCaseWorksWithBlankData | filterCaseFiltersLayerMask };
    // Adds writing outside the selection to the flags of plain, and stands in the four cases that
    // have a selection.
    constexpr FilterCaseInfo selected { filterDataStraight, filterDataStraight,
                                        filterCaseWorksWithBlankData | filterCaseFiltersLayerMask |
                                            filterCaseWritesOutsideSelection };

    // The cases in the host's order: flat image, flat with selection, floating
    // selection, editable transparency without and with selection, preserved
    // transparency without and with selection.
    constexpr FilterModuleDescription description {
        "8BFM",
        "Zarnello Pro...",
        "Voskari",
        0x00040000,
        "PluginMain",
        1u << filterModeGrayScale | 1u << filterModeRGB,
        "in (PSHOP_ImageMode, RGBMode, GrayScaleMode, RGB48Mode, Gray16Mode) || PSHOP_ImageDepth == 16",
        fourCharacters("Vosk"),
        fourCharacters("Vosk"),
        16000,
        "5f0d3c9e-7a41-4b8e-9c2d-1e6a0b7f4d23",
        2000000,
        2000000,
        1,
        { plain, selected, selected, plain, selected, plain, selected },
        "Voskari",
        "Zarnello Pro",
        fourCharacters("Vosk"),
        "Zarnello Pro",
        "Zarnello Pro Plugin",
        "Zarnello Pro Plugin.8bf",
    };
} // namespace

extern "C" __attribute__((visibility("default"))) const FilterModuleDescription* ZarnelloPluginDescription(void)
{
    return &description;
}
