#include "SafeXml.h"
#include "SxPropertySet.h"

#include <cstddef>
#include <cstdint>

// XML text, as found under a key or in a file, parsed and restored into a set,
// then written out again and read back.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const juce::String text = juce::String::fromUTF8(reinterpret_cast<const char*>(data), (int) size);
    SxPropertySet holder;
    holder.setString("nested", text);
    const auto root = holder.getXmlValue("nested");
    if (root == nullptr)
        return 0;

    SxPropertySet set;
    set.restoreFromXml(*root);
    const auto written = set.createXml();
    SxPropertySet again;
    again.restoreFromXml(*written);
    if (again.getAllProperties().size() < set.getAllProperties().size())
        __builtin_trap();
    return 0;
}
