#include "PresetFiles.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

// A preset file's bytes read as an effect and as a layer preset: a set read
// from a binary form must write and read back to the same pairs.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const juce::MemoryBlock bytes(data, size);
    for (const PresetFiles::Kind kind : { PresetFiles::Kind::effect, PresetFiles::Kind::layer })
    {
        SxPropertySet set = PresetFiles::readSettings(bytes, kind);
        if (size < 4 || std::memcmp(data, "VER2", 4) != 0)
            continue;
        juce::MemoryOutputStream out;
        out.write("VER2", 4);
        set.writePairs(out);
        SxPropertySet again = PresetFiles::readSettings(out.getMemoryBlock(), kind);
        if (!(again.getAllProperties() == set.getAllProperties()))
            __builtin_trap();
    }
    return 0;
}
