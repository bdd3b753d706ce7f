#include "WebPicture.h"

#include <cstddef>
#include <cstdint>

// Any bytes from the server: the null image or a picture within the side
// limit, never a crash, and never a decode of a header that declares more.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const juce::Point<int> declared = WebPicture::declaredSize(data, size);
    const juce::Image picture = WebPicture::decode(data, size);
    if (picture.isNull())
        return 0;
    if (declared.x < 1 || declared.y < 1 || declared.x > WebPicture::maxSide || declared.y > WebPicture::maxSide ||
        picture.getWidth() > WebPicture::maxSide || picture.getHeight() > WebPicture::maxSide)
        __builtin_trap();
    return 0;
}
