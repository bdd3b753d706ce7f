#include "SxPropertySet.h"
#include "SxStroke.h"
#include "Utf8Text.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

// A stored stroke's point line of any content, in either stored form, read by a
// stroke with and without a reference size, directly and through the stroke's
// own nested set. The reader may never make more points than the text has
// characters, and what it read must come back bit for bit after writing it out.
namespace
{
    bool sameBits(const PointList& a, const PointList& b)
    {
        return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(a[0])) == 0);
    }

    void readAndWriteBack(SxStroke& stroke, const juce::String& text)
    {
        stroke.decodeLine(text);
        if (stroke.points.size() > static_cast<size_t>(text.length()))
            __builtin_trap();
        SxStroke copy;
        copy.referenceSize = stroke.referenceSize;
        copy.decodeLine(stroke.encodeLine());
        if (!sameBits(copy.points, stroke.points))
            __builtin_trap();
        stroke.rescale({ 640.0f, 480.0f }, { 800.0f, 600.0f });
    }
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string bytes = Utf8Text::replaceMalformed(reinterpret_cast<const char*>(data), size);
    const juce::String text = juce::String::fromUTF8(bytes.data(), static_cast<int>(bytes.size()));

    SxStroke fresh;
    readAndWriteBack(fresh, text);
    SxStroke sized;
    sized.referenceSize = { 800.0f, 600.0f };
    readAndWriteBack(sized, text);

    SxPropertySet stored;
    stored.setString("mLine", text);
    stored.setString("mDiameter", text);
    SxPropertySet parent;
    parent.setValue("stroke", stored.createXml().get());
    SxStroke loaded;
    loaded.load(parent, "stroke");
    SxPropertySet again;
    loaded.save(again, "stroke");
    return 0;
}
