#include "SxPropertySet.h"

#include <cstddef>
#include <cstdint>

// A pair stream read into a set that already holds pairs, then written and read
// back: the second reading must give the same pairs.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    SxPropertySet set;
    set.setString("existing", "value");
    juce::MemoryInputStream in(data, size, false);
    set.readPairs(in);

    juce::MemoryOutputStream out;
    set.writePairs(out);
    SxPropertySet again;
    juce::MemoryInputStream back(out.getData(), out.getDataSize(), false);
    again.readPairs(back);
    if (!(again.getAllProperties() == set.getAllProperties()))
        __builtin_trap();
    return 0;
}
